// How the main window's commands open the windows of this folder's account
// tools and the group dialog: one opener per window kind, registered once at
// start-up (main-window/objectwindows.h).
#pragma once

namespace accounts {

void registerToolWindows();

}  // namespace accounts
