#include "platform/shell/desktop_p.h"

#include <QDesktopServices>

namespace platform::shell {
namespace {

// Loading this library lets ShellExecute open with the desktop's handlers.
const bool installed = [] {
  installDesktop(&QDesktopServices::openUrl);
  return true;
}();

}  // namespace
}  // namespace platform::shell
