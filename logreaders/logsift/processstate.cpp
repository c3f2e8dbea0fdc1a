/*
 * Serves the message-file lookups of whichever control is formatting a record.
 * CLogsiftCtrl::fillFields puts the control in process().current and then calls the shared
 * formatter, whose host answers from that control's server name, log type and registry root. The
 * host keeps no state of its own, so one host and one set of tables serve the controls in turn.
 * The list of log names gives both the log's name and its registry path.
 */
#include "logreaders/logsift/processstate.h"

#include "logreaders/logsift/logsift.h"
#include "platform/registry/regtools.h"

namespace logsift {

namespace {

namespace reg = platform::registry;

// The order is the log type less one: DNS Server, at index 3, is type 4. A name added here also
// needs the upper bound 6 raised in sourcesKey and logName.
const char* const kLogNames[] = {"Application", "System", "Security", "DNS Server", "Directory Service", "File Replication Service"};

// The message-file lookups of the control being served: its registry (local,
// or the remote one of ServerName) and its computer's administrative shares.
class ControlHost : public classicmessages::Host {
public:
  bool enabled() override { return process().formattingEnabled; }
  bool cachesTexts() override { return remote(); }
  std::optional<QString> readValue(const QString& source, const QString& valueName) override {
    CLogsiftCtrl* c = process().current;
    const QString key = sourcesKey(c->LogType());
    if (key.isEmpty()) return std::nullopt;
    // A reference into the control, so the root connected for one value serves the control's later
    // lookups too.
    reg::HKEY& root = c->registryRoot();
    if (root == reg::HKEY_NULL) {
      if (!remote()) root = reg::HKEY_LOCAL_MACHINE;
      else if (c->registryUnreachable()) return std::nullopt;
      else if (reg::RegConnectRegistry(c->ServerName(), reg::HKEY_LOCAL_MACHINE, root) != platform::ERROR_SUCCESS) {
        root = reg::HKEY_NULL;
        c->registryUnreachable() = true;
        return std::nullopt;
      }
    }
    QString value;
    if (reg::readString(root, key + source, valueName, value) != platform::ERROR_SUCCESS || value.size() > 510) return std::nullopt;
    return value;
  }
  QString translate(const QString& name) override {
    CLogsiftCtrl* c = process().current;
    if (name.startsWith(QLatin1Char('%'))) {
      const QString rest = name.mid(classicmessages::kSystemRootVariableLength);
      if (remote()) return c->ServerName() + QStringLiteral("\\ADMIN$\\") + rest;
      return (process().systemRootPathKnown ? process().systemRootPath : QStringLiteral("C:\\WINDOWS")) + rest;
    }
    // With \\SRV1 as the server name, C:\Apps\more.dll becomes \\SRV1\C$\Apps\more.dll.
    if (remote() && !name.isEmpty()) return c->ServerName() + QLatin1Char('\\') + name.left(1) + QStringLiteral("$\\") + name.mid(3);
    return name;
  }
  bool removeCRLF() override { return process().current->removeCRLF(); }

private:
  static bool remote() {
    const CLogsiftCtrl* c = process().current;
    // Log type 3 is served from this computer's files when localMessageFiles() is set, even though
    // a server is named.
    return !c->ServerName().isEmpty() && !(c->localMessageFiles() && c->LogType() == 3);
  }
};

}  // namespace

ProcessState& process() {
  static ProcessState state;
  return state;
}

classicmessages::Formatter& formatter() {
  static ControlHost host;
  static classicmessages::Formatter f(host, classicmessages::Limits{50, true, 1000});
  return f;
}

QString sourcesKey(qint32 logType) {
  static const QStringList keys = [] {
    QStringList out;
    for (const char* name : kLogNames) out << QStringLiteral("System\\CurrentControlSet\\Services\\EventLog\\") + QLatin1String(name) + QLatin1Char('\\');
    return out;
  }();
  return logType >= 1 && logType <= 6 ? keys[logType - 1] : QString();
}

QString logName(qint32 logType) { return logType >= 1 && logType <= 6 ? QString::fromLatin1(kLogNames[logType - 1]) : QString(); }

}  // namespace logsift
