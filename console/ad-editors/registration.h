// The directory sheets, the new-object chooser and the group policy links
// window, registered with the main window's commands (objectwindows.h), so
// that every command that opens one of them opens it.
#pragma once

namespace adeditors {

void registerWindows();

}  // namespace adeditors
