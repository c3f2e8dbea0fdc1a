// What every Logsift control of a process shares: whether formatting is on,
// this computer's system root, the account cache and the message-file tables.
// Controls are used on one thread; nothing here is locked.
#pragma once

#include "logreaders/accountnames/accountnames.h"
#include "logreaders/classicmessages/classicmessages.h"

#include <QString>

class CLogsiftCtrl;

namespace logsift {

inline constexpr int kAccountCacheSize = 1000;

struct ProcessState {
  bool formattingEnabled = false;
  QString systemRootPath;
  bool systemRootPathKnown = false;
  logreaders::AccountNames accounts{kAccountCacheSize};
  // The control whose record is being formatted.
  CLogsiftCtrl* current = nullptr;
};

ProcessState& process();
// The message-file tables, formatting for process().current.
classicmessages::Formatter& formatter();

// The registry key of the sources of a log type ("...\EventLog\Application\"), empty outside 1 to 6.
QString sourcesKey(qint32 logType);
// The log name of a log type, empty outside 1 to 6.
QString logName(qint32 logType);

}  // namespace logsift
