// The windows of the log viewer and audit policy subsystem that the main
// window opens through its openers: the event log chooser (after the ping
// gate of "&Events...") and the audit policy window (its audit button).
#pragma once

namespace logsreports {

void registerWindows();

}  // namespace logsreports
