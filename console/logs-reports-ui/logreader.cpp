/*
 * Translates typed calls into calls by member name on one automation object and turns the answers
 * back into plain values. A record travels as a list of eight arguments, which argumentsOf builds
 * and readArguments takes apart. Single reads cost one call each, while the two batch methods send
 * many reads together and sort out the outcomes afterwards. The reading position lives in the
 * automation object, so what a read returns depends on the calls made before it.
 */
#include "console/logs-reports-ui/logreader.h"

#include "platform/com/automation.h"

namespace com = platform::com;

namespace {

// Automation's true is a 16-bit -1, not 1.
constexpr qint16 kTrue = -1;

// Being local to the function, the slot is built on first use, so a factory can be installed at
// any point of program start.
LogReader::Factory& factorySlot() {
  static LogReader::Factory factory;
  return factory;
}

// The order is that of the ViewNextLogRecord arguments and must match the indexes in
// readArguments.
QVariantList argumentsOf(const ReaderRecord& r) {
  return {r.DateTime, r.Source, r.TypeOfEvent, r.Category, r.EventID, r.AccountInfo, r.Computer, r.Description};
}

void readArguments(const QVariantList& args, ReaderRecord& r) {
  // A list of another length leaves the record as it was.
  if (args.size() != 8) return;
  r.DateTime = args[0].toString();
  r.Source = args[1].toString();
  r.TypeOfEvent = args[2].toString();
  r.Category = args[3].toString();
  r.EventID = args[4].toInt();
  r.AccountInfo = args[5].toString();
  r.Computer = args[6].toString();
  r.Description = args[7].toString();
}

}  // namespace

LogReader LogReader::create() {
  const Factory& factory = factorySlot();
  // The choice is made at each call, so a factory installed later affects new readers only.
  return LogReader(factory ? factory() : com::CreateObject(QStringLiteral("CVEVTFileWrapper2.ELWrapper2")));
}

void LogReader::setFactory(Factory factory) { factorySlot() = std::move(factory); }

bool LogReader::OpenLog() { return o_.call(QStringLiteral("OpenLog")).toBool(); }
bool LogReader::CloseLog() { return o_.call(QStringLiteral("CloseLog")).toBool(); }

bool LogReader::ViewNextLogRecord(ReaderRecord& r) {
  QVariantList args = argumentsOf(r);
  const bool ok = o_.call(QStringLiteral("ViewNextLogRecord"), args).toBool();
  // The call hands the fields back through args. They are copied even when the answer is false, so
  // callers must test the result before using r.
  readArguments(args, r);
  return ok;
}

LogReader::Records LogReader::ViewNextLogRecords(int count) {
  com::RepeatedCalls made = o_.callRepeated(QStringLiteral("ViewNextLogRecord"), argumentsOf(ReaderRecord{}), count);
  Records out;
  out.failure = std::move(made.failure);
  out.records.reserve(made.calls.size());
  for (const com::CallOutcome& c : made.calls) {
    // A call that answers false marks the end of the log: its fields are dropped and later
    // outcomes ignored.
    if (!c.result.toBool()) {
      out.ended = true;
      break;
    }
    readArguments(c.args, out.records.emplace_back());
  }
  return out;
}

// Plans all steps first, then matches the outcomes to the positions. With next = 5 and positions
// 5, 6, 9 the steps are read, read, set 9, read, so reads holds 0, 1, 3 and next ends at 10. If
// only the first two steps were made, two records come back and next is 7.
LogReader::Records LogReader::ViewRecordsAt(const std::vector<qint32>& positions, qint32& next) {
  std::vector<com::SequenceStep> steps;
  std::vector<size_t> reads;   // the step of each position's read
  // The planned position; next itself moves only for reads that were really made.
  qint32 at = next;
  for (const qint32 p : positions) {
    if (p != at) steps.push_back({QStringLiteral("CurrentRecordNumber"), {p}, true});
    reads.push_back(steps.size());
    steps.push_back({QStringLiteral("ViewNextLogRecord"), argumentsOf(ReaderRecord{}), false});
    at = p + 1;
  }
  com::RepeatedCalls made = o_.callSequence(steps);
  Records out;
  out.failure = std::move(made.failure);
  for (size_t i = 0; i < reads.size() && reads[i] < made.calls.size(); ++i) {
    readArguments(made.calls[reads[i]].args, out.records.emplace_back());
    next = positions[i] + 1;
  }
  return out;
}

bool LogReader::SeekVista(qint32 position) {
  QVariantList args{position};
  return o_.call(QStringLiteral("SeekVista"), args).toBool();
}

qint32 LogReader::TotalLogEntries() const { return o_.get(QStringLiteral("TotalLogEntries")).toInt(); }
qint32 LogReader::CurrentRecordNumber() const { return o_.get(QStringLiteral("CurrentRecordNumber")).toInt(); }
void LogReader::setCurrentRecordNumber(qint32 v) { o_.put(QStringLiteral("CurrentRecordNumber"), v); }

// Compares with -1 exactly, so a property that answers 1 counts as false.
bool LogReader::flag(const char* property) const { return o_.get(QString::fromLatin1(property)).toInt() == kTrue; }
void LogReader::setFlag(const char* property, bool v) { o_.put(QString::fromLatin1(property), qint16(v ? kTrue : 0)); }

bool LogReader::VistaDetected() const { return flag("VistaDetected"); }
bool LogReader::RemoteMachineVista() const { return flag("RemoteMachineVista"); }
bool LogReader::IsEVTX() const { return flag("IsEVTX"); }
bool LogReader::ReadingBackup() const { return flag("ReadingBackup"); }
bool LogReader::SeekMostRecent() const { return flag("SeekMostRecent"); }
bool LogReader::RemoveCRLF() const { return flag("RemoveCRLF"); }
bool LogReader::TransformAuditSuccessFailure() const { return flag("TransformAuditSuccessFailure"); }
bool LogReader::TransformUser() const { return flag("TransformUser"); }
bool LogReader::TransformKeywordOpcode() const { return flag("TransformKeywordOpcode"); }
qint32 LogReader::LogType() const { return o_.get(QStringLiteral("LogType")).toInt(); }
QString LogReader::ServerName() const { return o_.get(QStringLiteral("ServerName")).toString(); }
QString LogReader::EVTFileName() const { return o_.get(QStringLiteral("EVTFileName")).toString(); }

void LogReader::setLogType(qint32 v) { o_.put(QStringLiteral("LogType"), v); }
void LogReader::setLookupDescription(bool v) { setFlag("LookupDescription", v); }
void LogReader::setElementArraySize(qint32 v) { o_.put(QStringLiteral("ElementArraySize"), v); }
void LogReader::setSeekMostRecent(bool v) { setFlag("SeekMostRecent", v); }
void LogReader::setRemoveCRLF(bool v) { setFlag("RemoveCRLF", v); }
void LogReader::setRecordAccountInfo(bool v) { setFlag("RecordAccountInfo", v); }
void LogReader::setReadingBackup(bool v) { setFlag("ReadingBackup", v); }
void LogReader::setServerName(const QString& v) { o_.put(QStringLiteral("ServerName"), v); }
void LogReader::setEVTFileName(const QString& v) { o_.put(QStringLiteral("EVTFileName"), v); }
void LogReader::setQueryString(const QString& v) { o_.put(QStringLiteral("QueryString"), v); }
void LogReader::setTransformAuditSuccessFailure(bool v) { setFlag("TransformAuditSuccessFailure", v); }
void LogReader::setTransformUser(bool v) { setFlag("TransformUser", v); }
void LogReader::setTransformKeywordOpcode(bool v) { setFlag("TransformKeywordOpcode", v); }
