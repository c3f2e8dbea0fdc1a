/*
 * Forwards the members of the reader object to helper automation objects made once in the
 * constructor. channelMode() picks the reader from the local version flag, the remote flag and the
 * classic control's ReadingBackup, so changing one of these can send later calls to the other
 * reader. The classic control holds most settings and answers most getters, while settings that
 * both readers need are written to both. OpenLog works out the remote flag, gives the GUID cache
 * room and prepares rendering, so the server, log and backup settings belong before it.
 */
#include "logreaders/spanlog/elwrapper2.h"

#include "logreaders/logsift/registration.h"
#include "netcontrol/registration.h"
#include "platform/com/automation.h"
#include "platform/net/servers.h"
#include "platform/outside/dirbridge.h"

namespace {

namespace com = platform::com;

// Automation's true has all bits set. Flags are compared with exactly this value, so a flag
// holding 1 does not count as true.
constexpr qint16 kTrue = -1;
// Names the cache can hold before FixGUIDs first has to enlarge it.
constexpr qsizetype kGuidCacheRoom = 2000;

// The operating system's major version of the computer running this program; 0 when unknown.
int localMajorVersion() {
  platform::net::ServerInfo101 info;
  return platform::net::NetServerGetInfo(QString(), info) == platform::NERR_Success ? int(info.versionMajor) : 0;
}

// Indexed by LogType minus one: type 3 gives "Security", the name the record rewrites compare
// with.
const char* const kChannelNames[] = {"Application", "System", "Security", "DNS Server", "Directory Service", "File Replication Service"};

// Turns any nonzero number into -1, so a Qt true, which converts to 1, still compares equal to
// kTrue.
qint16 boolean(const QVariant& v) { return v.toInt() ? kTrue : 0; }

}  // namespace

// A name listed twice is a property that can be read and written; a name listed once is a method
// or a read-only property. Moving or inserting an entry shifts the position of those after it.
const char* const kELWrapper2Members[52] = {
    "VistaDetected", "VistaDetected", "RemoteMachineVista", "RemoteMachineVista", "IsEVTX", "IsEVTX",
    "TransformKeywordOpcode", "TransformKeywordOpcode", "TransformAuditSuccessFailure", "TransformAuditSuccessFailure",
    "TransformUser", "TransformUser", "SeekVista", "OpenLog", "CloseLog", "GetLogEntryTotal", "GetOldestOrdinal",
    "ViewNextLogRecordXML", "ViewNextLogRecord", "CurrentRecordNumber", "CurrentRecordNumber", "EnableOrdinalSeek",
    "EnableOrdinalSeek", "EVTFileName", "EVTFileName", "ErrorDescription", "LastError", "QueryString", "QueryString",
    "ElementArraySize", "ElementArraySize", "LogType", "LogType", "LookupDescription", "LookupDescription",
    "OrdinalRecordNumber", "OrdinalRecordNumber", "ReadingBackup", "ReadingBackup", "RecordAccountInfo", "RecordAccountInfo",
    "RemoveCRLF", "RemoveCRLF", "SeekDisabled", "SeekDisabled", "SeekMostRecent", "SeekMostRecent", "ServerName", "ServerName",
    "TotalLogEntries", "FixGUIDs", "OldestVistaOrdinal"};

// Major version 6 gives both the channel reader and the directory helper, 5 the directory helper
// alone, and an unknown version (0) neither of them.
ELWrapper2::ELWrapper2(QObject* parent) : QObject(parent) {
  const int major = localMajorVersion();
  vistaDetected_ = major >= 6 ? kTrue : 0;
  win2000_ = major >= 5;
  emptyGuidCache(0);
  if (vistaDetected_ == kTrue) channel_ = com::CreateObject(QStringLiteral("Quillon.Skeinview"));
  readChannelSettings();
  if (win2000_) dirbridge_ = platform::outside::CreateDirbridge();
  classic_ = com::CreateObjectByClsid(QString::fromLatin1(logsift::kControlClsid));
  lanbridge_ = com::CreateObjectByClsid(QString::fromLatin1(lanbridge::kControlClsid));
}

ELWrapper2::~ELWrapper2() {
  classic_.release();
  channel_.release();
  lanbridge_.release();
  dirbridge_.release();
}

// Allocates one slot more than asked, because entries start at index 1. With room 0 a single
// unusable slot remains, which FixGUIDs recognises as no log being open.
void ELWrapper2::emptyGuidCache(qsizetype room) {
  guidNames_.assign(size_t(room + 1), {});
  guidFill_ = 0;
}

// Without local support the answer is no, whatever the log. With it, a saved file or a remote
// computer of version 6 or later selects the channel reader; a live log on a 5.1 computer stays
// with the classic control.
bool ELWrapper2::channelMode() const {
  if (vistaDetected_ != kTrue) return false;
  return classic_.get(QStringLiteral("ReadingBackup")).toInt() == kTrue || remoteMachineVista_ == kTrue;
}

// The classic control is written first; if it raises an error, the channel reader keeps its former
// value.
void ELWrapper2::both(const char* property, const QVariant& value) {
  classic_.put(QString::fromLatin1(property), value);
  if (vistaDetected_ == kTrue) channel_.put(QString::fromLatin1(property), value);
}

// Keeps plain copies so that reading a record needs no extra automation calls for them. A setter
// that changes one of these three properties must call this afterwards.
void ELWrapper2::readChannelSettings() {
  if (!channel_) return;
  channelSettings_.name = channel_.get(QStringLiteral("ChannelName")).toString();
  channelSettings_.readingBackup = channel_.get(QStringLiteral("ReadingBackup")).toInt() == kTrue;
  channelSettings_.lookupDescription = channel_.get(QStringLiteral("LookupDescription")).toInt() == kTrue;
}

// Goes to the channel reader whatever channelMode() says. Position is passed by reference through
// the list, so it is read back after the call.
bool ELWrapper2::SeekVista(qint32& Position) {
  QVariantList args{Position};
  const bool ok = channel_.call(QStringLiteral("Seek"), args).toBool();
  Position = args.value(0).toInt();
  return ok;
}

bool ELWrapper2::OpenLog() {
  emptyGuidCache(kGuidCacheRoom);
  remoteMachineVista_ = 0;
  try {
    QVariantList args{classic_.get(QStringLiteral("ServerName")).toString(), qint32(0), qint32(0)};
    // The call fills the second argument with the major version: 6.1 sets the flag, 5.1 leaves it
    // 0.
    if (lanbridge_.call(QStringLiteral("GetOSVersion"), args).toBool() && args.value(1).toInt() >= 6) remoteMachineVista_ = kTrue;
  } catch (const com::Error&) {
    // A server whose version cannot be asked for counts as an older one.
    remoteMachineVista_ = 0;
  }
  // Marks live logs of newer computers. For a saved file the value derived from its name by
  // setEVTFileName stands.
  if (classic_.get(QStringLiteral("ReadingBackup")).toInt() != kTrue && remoteMachineVista_ == kTrue) isEVTX_ = kTrue;
  if (!channelMode()) return classic_.call(QStringLiteral("OpenLog")).toBool();
  // An empty query becomes "*" and is stored, so QueryString reads back what was really used.
  if (queryString_.isEmpty()) {
    queryString_ = QStringLiteral("*");
    channel_.put(QStringLiteral("QueryString"), queryString_);
  }
  // Both calls run before their results are joined, so the render context is set up even if
  // opening failed.
  const bool opened = channel_.call(QStringLiteral("OpenLog")).toBool();
  const bool context = initRenderContext();
  return opened && context;
}

// The reader is chosen at this moment, so the flags behind channelMode() should still be those
// OpenLog ended with. Emptying the cache first makes later FixGUIDs calls return their text
// unchanged.
bool ELWrapper2::CloseLog() {
  emptyGuidCache(0);
  return (channelMode() ? channel_ : classic_).call(QStringLiteral("CloseLog")).toBool();
}

// The channel reader offers the total as a property, the classic control as a method.
qint32 ELWrapper2::GetLogEntryTotal() {
  return channelMode() ? channel_.get(QStringLiteral("TotalLogEntries")).toInt() : classic_.call(QStringLiteral("GetLogEntryTotal")).toInt();
}

qint32 ELWrapper2::GetOldestOrdinal() {
  return channelMode() ? channel_.get(QStringLiteral("OldestOrdinal")).toInt() : classic_.call(QStringLiteral("GetOldestOrdinal")).toInt();
}

qint32 ELWrapper2::CurrentRecordNumber() { return (channelMode() ? channel_ : classic_).get(QStringLiteral("CurrentRecordNumber")).toInt(); }
void ELWrapper2::setCurrentRecordNumber(qint32 v) { classic_.put(QStringLiteral("CurrentRecordNumber"), v); }
qint16 ELWrapper2::EnableOrdinalSeek() const { return boolean(classic_.get(QStringLiteral("EnableOrdinalSeek"))); }
void ELWrapper2::setEnableOrdinalSeek(qint16 v) { classic_.put(QStringLiteral("EnableOrdinalSeek"), v); }
QString ELWrapper2::EVTFileName() const { return classic_.get(QStringLiteral("EVTFileName")).toString(); }

void ELWrapper2::setEVTFileName(const QString& v) {
  // Judges by the last four characters in either case: "a.evtx" gives -1, while "a.evt" yields
  // ".EVT" and gives 0.
  isEVTX_ = v.right(4).toUpper() == QLatin1String("EVTX") ? kTrue : 0;
  if (vistaDetected_ == kTrue) channel_.put(QStringLiteral("EVTFileName"), v);
  classic_.put(QStringLiteral("EVTFileName"), v);
}

QString ELWrapper2::ErrorDescription() const {
  try {
    return channel_ ? channel_.get(QStringLiteral("ErrorDescription")).toString() : QString();
  } catch (const com::Error&) {
    return QString();
  }
}

qint32 ELWrapper2::LastError() const { return classic_.get(QStringLiteral("LastError")).toInt(); }

void ELWrapper2::setQueryString(const QString& v) {
  // Stored before forwarding, so the text is kept even when the reader refuses it.
  queryString_ = v;
  try {
    if (channel_) channel_.put(QStringLiteral("QueryString"), v);
  } catch (const com::Error&) {
  }
}

qint32 ELWrapper2::ElementArraySize() const {
  try {
    return vistaDetected_ == kTrue ? channel_.get(QStringLiteral("ElementArraySize")).toInt() : 0;
  } catch (const com::Error&) {
    return 0;
  }
}

void ELWrapper2::setElementArraySize(qint32 v) {
  try {
    if (vistaDetected_ == kTrue) channel_.put(QStringLiteral("ElementArraySize"), v);
  } catch (const com::Error&) {
  }
}

qint32 ELWrapper2::LogType() const { return classic_.get(QStringLiteral("LogType")).toInt(); }

void ELWrapper2::setLogType(qint32 v) {
  // Values outside 1 to 6 reach the classic control alone and leave the channel name as it was.
  if (vistaDetected_ == kTrue && v >= 1 && v <= 6) channel_.put(QStringLiteral("ChannelName"), QString::fromLatin1(kChannelNames[v - 1]));
  classic_.put(QStringLiteral("LogType"), v);
  readChannelSettings();
}

qint16 ELWrapper2::LookupDescription() const { return boolean(classic_.get(QStringLiteral("LookupDescription"))); }
void ELWrapper2::setLookupDescription(qint16 v) {
  both("LookupDescription", v);
  readChannelSettings();
}
qint32 ELWrapper2::OrdinalRecordNumber() const { return classic_.get(QStringLiteral("OrdinalRecordNumber")).toInt(); }
void ELWrapper2::setOrdinalRecordNumber(qint32 v) { classic_.put(QStringLiteral("OrdinalRecordNumber"), v); }
qint16 ELWrapper2::ReadingBackup() const { return boolean(classic_.get(QStringLiteral("ReadingBackup"))); }
void ELWrapper2::setReadingBackup(qint16 v) {
  both("ReadingBackup", v);
  readChannelSettings();
}
qint16 ELWrapper2::RecordAccountInfo() const { return boolean(classic_.get(QStringLiteral("RecordAccountInfo"))); }
void ELWrapper2::setRecordAccountInfo(qint16 v) { both("RecordAccountInfo", v); }
qint16 ELWrapper2::RemoveCRLF() const { return boolean(classic_.get(QStringLiteral("RemoveCRLF"))); }
void ELWrapper2::setRemoveCRLF(qint16 v) { both("RemoveCRLF", v); }
qint16 ELWrapper2::SeekDisabled() const { return boolean(classic_.get(QStringLiteral("SeekDisabled"))); }
void ELWrapper2::setSeekDisabled(qint16 v) { classic_.put(QStringLiteral("SeekDisabled"), v); }
qint16 ELWrapper2::SeekMostRecent() const { return boolean(classic_.get(QStringLiteral("SeekMostRecent"))); }
void ELWrapper2::setSeekMostRecent(qint16 v) { both("SeekMostRecent", v); }
QString ELWrapper2::ServerName() const { return classic_.get(QStringLiteral("ServerName")).toString(); }
void ELWrapper2::setServerName(const QString& v) { both("ServerName", v); }

qint32 ELWrapper2::TotalLogEntries() {
  return (channelMode() ? channel_ : classic_).get(QStringLiteral("TotalLogEntries")).toInt();
}

qint32 ELWrapper2::OldestVistaOrdinal() { return channel_.get(QStringLiteral("OldestOrdinal")).toInt(); }
