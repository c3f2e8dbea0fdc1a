// Private to the LSA family: the names of the platform's privileges and logon rights.
#pragma once

#include "platform/private.h"

#include <QString>

namespace platform::lsa {

struct CORVANA_PLATFORM_INTERNAL_EXPORT RightName {
  const char* name;
  const char* display;   // nullptr for a logon right
};

// The right or privilege of that name in any letter case; nullptr for none.
CORVANA_PLATFORM_INTERNAL_EXPORT const RightName* findRight(const QString& name);

}  // namespace platform::lsa
