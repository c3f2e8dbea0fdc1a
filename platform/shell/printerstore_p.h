// Private to platform/shell: the printers of the world's computers. The only
// file of the family that runs SQL.
#pragma once

#include "platform/private.h"
#include "platform/world/internal.h"

#include <QString>

namespace platform::shell::store {

// True when the computer has a printer of that name or shared under that name.
bool printerExists(const world::Target& computer, const QString& printer);

}  // namespace platform::shell::store
