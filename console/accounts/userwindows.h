// Registers the user account dialog with the main window's commands
// (main-window/objectwindows.h): adding a user opens a new frmUser modal,
// editing the selected user opens one modeless.
#pragma once

namespace accounts {

void registerUserWindows();

}  // namespace accounts
