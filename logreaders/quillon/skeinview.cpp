/*
 * Opens, positions and closes the query behind a Skeinview and supplies the helpers its record
 * readers share. OpenLog turns the server, the channel or file, and the query settings into a
 * session and a result set, from which batches of events are then drawn. InitRC has to follow each
 * OpenLog, because opening and closing both drop the render context. Lookups fill tables that last
 * until resetTables runs, on the next open or close. ClassicHost serves the classic message
 * formatter with registry values and share paths of the configured server.
 */
#include "logreaders/quillon/skeinview.h"

#include "logreaders/quillon/errortexts.h"
#include "platform/eventlog/evtqt.h"
#include "platform/net/servers.h"
#include "platform/registry/regtools.h"

namespace {

namespace wevt = platform::wevt;
using namespace quillon;
namespace reg = platform::registry;

constexpr int kTableSize = 1000;
// Compared with the XML from its EventData element to the end, not with the finished fragment.
constexpr qsizetype kMaxFragment = 4900;

}  // namespace

// Message files of ServerName's registry, reached through its administrative shares.
class Skeinview::ClassicHost : public classicmessages::Host {
public:
  // The Skeinview owns this host, so the reference lasts as long as the host does.
  explicit ClassicHost(Skeinview& s) : s_(s) {}
  bool enabled() override { return s_.classicPathOn_ && !s_.serverName_.isEmpty(); }
  bool cachesTexts() override { return true; }
  std::optional<QString> readValue(const QString& source, const QString& valueName) override {
    // Connects on the first lookup and keeps the key until resetTables.
    if (s_.registry_ == reg::HKEY_NULL && reg::RegConnectRegistry(s_.serverName_, reg::HKEY_LOCAL_MACHINE, s_.registry_) != platform::ERROR_SUCCESS) {
      s_.registry_ = reg::HKEY_NULL;
      // One failed connection turns classic lookups off, so later records do not wait for the
      // network again. resetTables turns them back on.
      s_.classicPathOn_ = false;
      return std::nullopt;
    }
    QString value;
    const QString key = QStringLiteral("System\\CurrentControlSet\\Services\\EventLog\\") + s_.channelName_ + QLatin1Char('\\') + source;
    if (reg::readString(s_.registry_, key, valueName, value) != platform::ERROR_SUCCESS) return std::nullopt;
    // A longer value counts as missing; a shortened path would name the wrong file.
    if (value.size() > (valueName == QLatin1String("ParameterMessageFile") ? 254 : 510)) return std::nullopt;
    return value;
  }
  QString translate(const QString& name) override {
    const QString server = QStringLiteral("\\\\") + s_.serverName_;
    if (name.startsWith(QLatin1Char('%'))) return server + QStringLiteral("\\ADMIN$\\") + name.mid(13);
    if (name.contains(QLatin1String("\\\\"))) return name;
    // The drive letter becomes its administrative share: "C:\App\m.dll" on SRV gives
    // "\\SRV\C$\App\m.dll".
    return server + QLatin1Char('\\') + name.left(1) + QStringLiteral("$\\") + name.mid(3);
  }
  bool removeCRLF() override { return s_.removeCRLF_; }

private:
  Skeinview& s_;
};

// The formatter is built from the host, so classicHost_ must be declared before classic_; members
// are initialized in declaration order.
Skeinview::Skeinview(QObject* parent)
    : QObject(parent), accounts_(kTableSize), classicHost_(std::make_unique<ClassicHost>(*this)),
      classic_(std::make_unique<classicmessages::Formatter>(*classicHost_, classicmessages::Limits{200, false, kTableSize})) {}

// Defined here, where ClassicHost is complete, as its unique_ptr needs for deletion.
Skeinview::~Skeinview() = default;

// Stores the bare name, "SRV" for "\\SRV", because ClassicHost puts the backslashes in front
// itself.
void Skeinview::setServerName(const QString& v) {
  const qsizetype at = v.indexOf(QLatin1String("\\\\"));
  serverName_ = at >= 0 ? v.mid(at + 2) : v;
}

// Each character is replaced singly, so a CR LF pair leaves two spaces.
QString Skeinview::withoutLineBreaks(QString s) {
  return s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// The three members change together. batchHeld_ tells a used-up batch from none at all, which
// decides whether a short batch means the end of the log.
void Skeinview::discardBatch() {
  batch_.clear();
  batchIndex_ = 0;
  batchHeld_ = false;
}

void Skeinview::resetTables() {
  closePublishers();
  classic_->clear();
  classicPathOn_ = true;
  if (registry_ != reg::HKEY_NULL) reg::RegCloseKey(registry_);
  registry_ = reg::HKEY_NULL;
}

// Drops everything left from an earlier log before opening, so no table or record number carries
// over.
bool Skeinview::OpenLog() {
  if (wevt::isValid(resultSet_)) {
    errorDescription_ = kAlreadyOpen;
    return false;
  }
  currentRecordNumber_ = 0;
  resetTables();
  wevt::EvtClose(renderContext_);
  discardBatch();
  session_.reset();
  // A session is opened only for a channel on a named server; a file is queried without one, even
  // if ServerName is set.
  if (!serverName_.isEmpty() && evtFileName_.isEmpty() && wevt::EvtOpenSession(serverName_, session_) != platform::ERROR_SUCCESS) {
    errorDescription_ = kNoSession;
    return false;
  }
  quint32 flags = 0x1000 | (seekMostRecent_ ? wevt::EvtQueryReverseDirection : wevt::EvtQueryForwardDirection);
  QString path;
  if (!evtFileName_.isEmpty()) {
    const qsizetype dot = evtFileName_.lastIndexOf(QLatin1Char('.'));
    // A three-character extension marks a classic file: "app.evt" gives 7 - 3 - 1 = 3, while
    // "app.evtx" gives 4.
    classicFile_ = dot >= 0 && evtFileName_.size() - dot - 1 == 3;
    path = evtFileName_;
    flags |= wevt::EvtQueryFilePath;
  } else {
    classicFile_ = false;
    path = channelName_;
    flags |= wevt::EvtQueryChannelPath;
  }
  if (wevt::EvtQuery(session_, path, queryString_, flags, resultSet_) != platform::ERROR_SUCCESS) {
    // Leaves no result set behind, so OpenLog can be tried again without kAlreadyOpen.
    resultSet_.reset();
    errorDescription_ = kNoQuery;
    return false;
  }
  return true;
}

bool Skeinview::CloseLog() {
  currentRecordNumber_ = 0;
  wevt::EvtClose(renderContext_);
  // Publisher handles and events are let go before the result set and session they were obtained
  // from.
  resetTables();
  discardBatch();
  wevt::EvtClose(resultSet_);
  wevt::EvtClose(session_);
  return true;
}

// Starts over at the beginning of the query with the current settings. InitRC must be called again
// before the next record is read.
bool Skeinview::ReQuery() {
  CloseLog();
  if (OpenLog()) return true;
  errorDescription_ = kNoRequery;
  return false;
}

bool Skeinview::Seek(qint32 Offset) {
  if (wevt::EvtSeek(resultSet_, qint64(Offset), wevt::EvtSeekRelativeToFirst) != platform::ERROR_SUCCESS) return false;
  // The held events belong to the old position. After a failed seek they are kept, and reading
  // goes on where it was.
  discardBatch();
  return true;
}

// Opens the log anew on each call, so the figure is current. The result 0 also stands for failure
// or a value that is not an integer.
quint64 Skeinview::logInfo(quint32 property) const {
  wevt::EVT_HANDLE log;
  const bool file = !evtFileName_.isEmpty();
  if (wevt::EvtOpenLog(session_, file ? evtFileName_ : channelName_, file ? wevt::EvtOpenFilePath : wevt::EvtOpenChannelPath, log) != platform::ERROR_SUCCESS)
    return 0;
  wevt::Value v;
  if (wevt::EvtGetLogInfo(log, property, v) != platform::ERROR_SUCCESS) return 0;
  return v.type == wevt::EvtVarTypeUInt32 || v.type == wevt::EvtVarTypeUInt64 ? v.integer() : 0;
}

bool Skeinview::InitRC(const QString& Param1, const QString& Param2, const QString& Param3, const QString& Param4, const QString& Param5,
                       const QString& Param6, const QString& Param7, const QString& Param8, const QString& Param9, const QString& Param10) {
  // The old context goes first, so after a failure there is none and ViewNextLogRecordXML refuses.
  wevt::EvtClose(renderContext_);
  const QStringList paths = {Param1, Param2, Param3, Param4, Param5, Param6, Param7, Param8, Param9, Param10};
  if (wevt::EvtCreateRenderContext(paths, wevt::EvtRenderContextValues, renderContext_) != platform::ERROR_SUCCESS) {
    renderContext_.reset();
    errorDescription_ = kNoContext;
    return false;
  }
  return true;
}

bool Skeinview::IsVista(const QString& ServerName) {
  platform::net::ServerInfo101 info;
  // A server that cannot be asked is taken to be version 6 or later.
  if (platform::net::NetServerGetInfo(ServerName, info) != platform::NERR_Success) return true;
  return info.versionMajor >= 6;
}

// Gives "None" for a missing or unreadable SID, the SID's own text if account lookup is off, and
// otherwise what accounts_ finds for that computer.
QString Skeinview::ResolveAccountName(const QByteArray& sid, const QString& computer) {
  if (sid.isEmpty()) return QStringLiteral("None");
  const QString text = platform::eventlog::sidText(sid);
  if (text.isEmpty()) return QStringLiteral("None");
  if (!recordAccountInfo_) return text;
  return accounts_.of(text, computer);
}

QString Skeinview::fragment(const QString& xml, bool heading) const {
  const QString prefix = heading ? QStringLiteral("Event metadata not available: XML EventData fragment follows: ") : QString();
  QString f = prefix + QStringLiteral("<Event><EventData></EventData></Event>");
  const qsizetype at = xml.indexOf(QLatin1String("<EventData>"));
  // The tail already ends with the closing Event tag, so only the opening one is added. A tail of
  // 4899 characters is kept; at 4900, or without an EventData element, the empty pair above stays.
  if (at >= 0 && xml.size() - at < kMaxFragment) f = prefix + QStringLiteral("<Event>") + xml.mid(at);
  return removeCRLF_ ? withoutLineBreaks(f) : f;
}
