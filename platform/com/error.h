// The error an automation call raises: the platform's number, the component
// that raised it and a readable description.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>

namespace platform::com {

struct CORVANA_PLATFORM_EXPORT Error {
  HRESULT number = E_FAIL;
  QString source;
  QString description;

  // An error with the platform's standard description of number.
  static Error of(HRESULT number, const QString& source = QString());
  // An error with its own description.
  static Error with(HRESULT number, const QString& description, const QString& source = QString());
};

// The standard text of an automation or class-registry error number; empty
// for numbers this layer does not describe.
CORVANA_PLATFORM_EXPORT QString describe(HRESULT number);

}  // namespace platform::com
