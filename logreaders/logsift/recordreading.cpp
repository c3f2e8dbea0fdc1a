// ViewNextLogRecord: positioning, the read buffer and the texts of one record.
#include "logreaders/logsift/logsift.h"

#include "logreaders/logsift/processstate.h"
#include "platform/eventlog/evtqt.h"
#include "platform/runtime/codepage.h"

#include <cstring>
#include <ctime>

namespace {

namespace el = platform::eventlog;
using logsift::process;

constexpr quint32 kRefillSize = 2048;
const QString kNoSource = QStringLiteral("Event message source not available: raw insertion strings follow: ");

// "Wed Jan 02 02:03:55 1980" in this computer's local time; empty when the
// time cannot be converted. Written by hand: every record has one, and the
// locale's date formatting costs more than reading the record.
QString ctimeText(quint32 secondsUtc) {
  static const char kDays[] = "SunMonTueWedThuFriSat";
  static const char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const time_t t = time_t(secondsUtc);
  tm local{};
  // The range checks keep the offsets into the two name tables, three letters to a name, inside
  // them.
  if (!localtime_r(&t, &local) || local.tm_wday < 0 || local.tm_wday > 6 || local.tm_mon < 0 || local.tm_mon > 11) return QString();
  const int year = local.tm_year + 1900;
  if (year < 0 || year > 9999) return QString();
  // Exactly 24 characters and no terminating zero, so fromLatin1 below must be given the length.
  char text[24];
  const auto two = [&](int at, int n) {
    text[at] = char('0' + n / 10 % 10);
    text[at + 1] = char('0' + n % 10);
  };
  std::memcpy(text, kDays + 3 * local.tm_wday, 3);
  text[3] = ' ';
  std::memcpy(text + 4, kMonths + 3 * local.tm_mon, 3);
  text[7] = ' ';
  two(8, local.tm_mday);
  text[10] = ' ';
  two(11, local.tm_hour);
  text[13] = ':';
  two(14, local.tm_min);
  text[16] = ':';
  two(17, local.tm_sec);
  text[19] = ' ';
  // 1980 is written as 19 and 80; the check above holds the year to four digits.
  two(20, year / 100);
  two(22, year % 100);
  return QString::fromLatin1(text, sizeof text);
}

// Texts of the record pass through the system ANSI code page.
QString ansi(const QString& s) { return platform::runtime::roundTripAnsi(s); }

// A type that is not listed, such as 3, leaves the caller's text standing, which is why the
// present value is passed in.
QString typeText(quint16 type, const QString& unchanged) {
  switch (type) {
    case 0: case 4: return QStringLiteral("Information");
    case 1: return QStringLiteral("Error");
    case 2: return QStringLiteral("Warning");
    case 8: return QStringLiteral("Success Audit");
    case 16: return QStringLiteral("Failure Audit");
    default: return unchanged;
  }
}

}  // namespace

// Reads a fresh block at the current position or ordinal number, then moves the positions one step
// past the block's first record, which ViewNextLogRecord takes from offset 0. On failure the read
// state is discarded.
bool CLogsiftCtrl::fillBuffer() {
  if (!props_.readingBackup) {
    quint32 oldest = 0;
    // The base makes position 1 the oldest record: with 501 as the oldest it is 500, and position
    // 39 is record 539.
    readBase_ = el::GetOldestEventLogRecord(logHandle_, oldest) == platform::ERROR_SUCCESS ? oldest - 1 : 0;
  }
  bufferPosition_ = props_.readPosition;
  readBuffer_.clear();
  nextRecordOffset_ = 0;
  const bool backwards = props_.seekMostRecent;
  const quint32 flags = el::EVENTLOG_SEEK_READ | (backwards ? el::EVENTLOG_BACKWARDS_READ : el::EVENTLOG_FORWARDS_READ);
  const quint32 number = props_.enableOrdinalSeek ? quint32(props_.ordinalRecordNumber) : readBase_ + quint32(bufferPosition_);
  quint32 read = 0, needed = 0;
  platform::Status s = logHandle_ ? el::ReadEventLog(logHandle_, flags, number, readBuffer_, kRefillSize, read, needed) : platform::ERROR_INVALID_HANDLE;
  // A record larger than kRefillSize fails first and reports the size it needs; the second read
  // asks for that many bytes.
  if (s == platform::ERROR_INSUFFICIENT_BUFFER) s = el::ReadEventLog(logHandle_, flags, number, readBuffer_, needed, read, needed);
  if (s != platform::ERROR_SUCCESS) {
    discardReadState();
    return false;
  }
  bytesRead_ = read;
  const int step = backwards ? -1 : 1;
  // Added in 64 bits because the position may stand at either end of the qint32 range.
  bufferPosition_ = wrapped(qint64(bufferPosition_) + step);
  props_.readPosition = wrapped(qint64(props_.readPosition) + step);
  if (props_.enableOrdinalSeek) props_.ordinalRecordNumber = wrapped(qint64(props_.ordinalRecordNumber) + step);
  return true;
}

// Delivers one record and steps on. It works through the buffered block and calls fillBuffer when
// a seek is pending, the block is used up or the position was changed since the last read. False
// means the end of the log or a failed read.
bool CLogsiftCtrl::ViewNextLogRecord(QString& DateTime, QString& Source, QString& TypeOfEvent, QString& Category, qint32& EventID,
                                     QString& AccountInfo, QString& Computer, QString& Description) {
  const int step = props_.seekMostRecent ? -1 : 1;
  bool refill = seekPending_;
  seekPending_ = false;
  if (!refill) {
    // Tested only when no seek is pending; after a seek, ReadEventLog decides whether the record
    // exists. Passing the end puts all the positions back to 1.
    if ((!props_.seekMostRecent && props_.readPosition > totalLogEntries_) || (props_.seekMostRecent && props_.readPosition < 1)) {
      discardReadState();
      props_.readPosition = props_.ordinalRecordNumber = bufferPosition_ = 1;
      return false;
    }
    // bufferPosition_ follows the buffered records, so a differing readPosition means that the
    // rest of the block is not what the caller wants.
    if (nextRecordOffset_ < bytesRead_ && props_.readPosition == bufferPosition_) {
      bufferPosition_ = wrapped(qint64(bufferPosition_) + step);
      if (props_.enableOrdinalSeek) props_.ordinalRecordNumber = wrapped(qint64(props_.ordinalRecordNumber) + step);
      props_.readPosition = bufferPosition_;
    } else {
      refill = true;
    }
  }
  if (refill && !fillBuffer()) return false;
  const char* record = readBuffer_.constData() + nextRecordOffset_;
  const qsizetype size = qsizetype(bytesRead_) - nextRecordOffset_;
  const quint32 length = el::recordLength(record, size);
  fillFields(record, size, DateTime, Source, TypeOfEvent, Category, EventID, AccountInfo, Computer, Description);
  // A length of 0 would hand out the same bytes again and again, so the whole block counts as used
  // up and the next call refills.
  nextRecordOffset_ = length ? nextRecordOffset_ + length : bytesRead_;
  return true;
}

QString CLogsiftCtrl::accountOf(const QByteArray& sid, const QString& computer) const {
  const QString text = el::sidText(sid);
  if (!props_.recordAccountInfo) return text;
  return process().accounts.of(text, computer);
}

void CLogsiftCtrl::fillFields(const char* bytes, qsizetype size, QString& DateTime, QString& Source, QString& TypeOfEvent, QString& Category,
                              qint32& EventID, QString& AccountInfo, QString& Computer, QString& Description) {
  el::EventRecord r;
  if (!el::parseRecord(bytes, size_t(size), r)) return;   // the platform hands out sound records only
  QStringList strings = el::recordStrings(r);
  for (QString& s : strings) s = ansi(s);
  const QString source = ansi(QString::fromStdU16String(r.source));
  const QString computer = ansi(QString::fromStdU16String(r.computer));
  // Must be set before the first format call, because ControlHost takes the server name, log type
  // and registry root from it.
  process().current = this;
  classicmessages::Formatter& f = logsift::formatter();
  DateTime = ctimeText(r.timeWritten);
  Source = source;
  TypeOfEvent = typeText(r.eventType, TypeOfEvent);
  Category = f.format(source, {}, r.category, classicmessages::Kind::Category).value_or(QStringLiteral("None"));
  // Only the low 16 bits are reported, 0x40000064 as 0x64, while the description lookup below
  // takes the full id.
  EventID = qint32(r.eventId & 0xFFFF);
  AccountInfo = r.sid.empty() ? QStringLiteral("None") : accountOf(QByteArray::fromStdString(r.sid), computer);
  Computer = computer;
  std::optional<QString> d;
  if (props_.lookupDescription) d = f.format(source, strings, r.eventId, classicmessages::Kind::Description);
  if (d) {
    Description = *d;
    return;
  }
  // Reached when no template served or lookups are off. Only the first case gets the notice in
  // front of the strings.
  QString raw = props_.lookupDescription ? kNoSource : QString();
  qsizetype length = raw.size();
  for (const QString& s : strings) length += s.size() + 2;
  raw.reserve(length);
  for (const QString& s : strings) {
    // Marks where this string starts, so that only its own breaks are replaced. CR and LF become a
    // space each, so a pair leaves two.
    const qsizetype from = raw.size();
    raw += s;
    if (props_.lookupDescription && props_.removeCRLF)
      for (qsizetype i = from; i < raw.size(); ++i)
        if (raw[i] == QLatin1Char('\r') || raw[i] == QLatin1Char('\n')) raw[i] = QLatin1Char(' ');
    raw += QLatin1String("; ");
  }
  Description = raw;
}
