// The computer properties, printers and scheduled-jobs windows, registered
// with the ping gate (main-window/computerwindows.h) under their pending
// computer operations: 16 computer properties, 1024 printers, 8192
// scheduled jobs.
#pragma once

namespace computeradmin {

void registerInventoryWindows();

}  // namespace computeradmin
