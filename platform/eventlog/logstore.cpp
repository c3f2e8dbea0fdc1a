/*
 * Reads and changes the event logs and stored files of the world's computers through SQL on
 * world::db(). A log is first looked up by computer and name, and the record functions then work
 * with its id alone. Both record readers select the same columns, turn a row into an EventRecord
 * and hand it to the callback before stepping to the next, so a long log is not held in memory as
 * a whole. Functions that change rows commit their own transaction.
 */
#include "platform/eventlog/logstore_p.h"

#include "platform/eventlog/evtqt.h"
#include "platform/runtime/clock.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace platform::eventlog::store {

namespace {

using world::Stmt;

// readRow fetches these columns by position, so their order and its indexes must change together.
// The blank at the end lets a WHERE clause follow directly.
constexpr const char* kRecordColumns =
    "SELECT recordNumber, timeGenerated, timeWritten, eventId, type, category, source, computer, userSid, strings, data "
    "FROM events ";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The common form of the strings column, a JSON array of texts that hold no
// escapes, split without the JSON parser; false for any other form.
bool splitPlainStrings(const QByteArray& json, std::vector<std::u16string>& out) {
  // Texts are appended as they are found, so a false result can leave some of them in out;
  // readStrings clears them.
  const char* p = json.constData();
  const char* const end = p + json.size();
  const auto skipBlanks = [&] { while (p < end && isBlank(*p)) ++p; };
  skipBlanks();
  if (p == end || *p++ != '[') return false;
  skipBlanks();
  // The empty array is settled here because the loop below demands a text after "[" and after each
  // comma.
  if (p < end && *p == ']') {
    ++p;
    skipBlanks();
    return p == end;
  }
  for (;;) {
    if (p == end || *p++ != '"') return false;
    const char* const start = p;
    while (p < end && *p != '"' && *p != '\\' && uchar(*p) >= 0x20) ++p;
    // The scan also stops at a backslash or a control character. Those texts need real JSON
    // decoding, so the whole array is left to the parser.
    if (p == end || *p != '"') return false;
    out.push_back(QString::fromUtf8(start, p - start).toStdU16String());
    ++p;
    skipBlanks();
    if (p == end) return false;
    const char next = *p++;
    skipBlanks();
    // Only blanks may follow the closing bracket.
    if (next == ']') return p == end;
    if (next != ',') return false;
  }
}

// Tries the cheap split first and starts over with the JSON parser when it declines. Text that is
// not a JSON array gives no strings at all.
void readStrings(const QByteArray& json, std::vector<std::u16string>& out) {
  if (splitPlainStrings(json, out)) return;
  out.clear();
  for (const QJsonValue& v : QJsonDocument::fromJson(json).array()) out.push_back(v.toString().toStdU16String());
}

EventRecord readRow(const Stmt& s) {
  EventRecord r;
  r.recordNumber = quint32(s.integer(0));
  r.timeGenerated = quint32(s.integer(1));
  r.timeWritten = quint32(s.integer(2));
  r.eventId = quint32(s.integer(3));
  r.eventType = quint16(s.integer(4));
  r.category = quint16(s.integer(5));
  r.source = s.text(6).toStdU16String();
  r.computer = s.text(7).toStdU16String();
  if (const QString sid = s.text(8); !sid.isEmpty()) r.sid = sidBytes(sid).toStdString();
  readStrings(s.blob(9), r.strings);
  r.data = s.blob(10).toStdString();
  return r;
}

}  // namespace

std::optional<qint64> findClassicLog(const world::Target& computer, const QString& name) {
  // Vista and later keep their logs as channels; the classic calls read those too.
  Stmt s(world::db(), "SELECT id FROM logs WHERE computerId = ?1 AND name = ?2");
  s.bind(1, world::rowId(computer)).bind(2, name);
  if (!s.step()) return std::nullopt;
  return s.integer(0);
}

quint32 recordCount(qint64 logId) {
  Stmt s(world::db(), "SELECT count(*) FROM events WHERE logId = ?1");
  s.bind(1, logId);
  return s.step() ? quint32(s.integer(0)) : 0;
}

quint32 oldestRecord(qint64 logId) {
  Stmt s(world::db(), "SELECT min(recordNumber) FROM events WHERE logId = ?1");
  s.bind(1, logId);
  // min() over no rows still yields one row, holding NULL, so a successful step alone does not
  // show that the log has records.
  return s.step() && !s.isNull(0) ? quint32(s.integer(0)) : 0;
}

// number need not exist itself: the read starts at the nearest record on the side it runs towards.
// With records 501 to 540, going backwards from 600 starts at 540.
void readRecords(qint64 logId, quint32 number, bool forwards, int limit, const std::function<bool(const EventRecord&)>& take) {
  Stmt s(world::db(), forwards ? (QByteArray(kRecordColumns) + "WHERE logId = ?1 AND recordNumber >= ?2 ORDER BY recordNumber LIMIT ?3").constData()
                               : (QByteArray(kRecordColumns) + "WHERE logId = ?1 AND recordNumber <= ?2 ORDER BY recordNumber DESC LIMIT ?3").constData());
  s.bind(1, logId).bind(2, qint64(number)).bind(3, limit);
  while (s.step())
    if (!take(readRow(s))) return;
}

void eachRecord(qint64 logId, const std::function<void(const EventRecord&)>& take) {
  Stmt s(world::db(), (QByteArray(kRecordColumns) + "WHERE logId = ?1 ORDER BY recordNumber").constData());
  s.bind(1, logId);
  while (s.step()) take(readRow(s));
}

// Only the events go; the row in logs stays, so the name still leads to the same, now empty, log.
void clearRecords(qint64 logId) {
  world::Transaction tx(world::db());
  Stmt(world::db(), "DELETE FROM events WHERE logId = ?1").bind(1, logId).exec();
  tx.commit();
}

QString systemRoot(const world::Target& computer) {
  Stmt s(world::db(), "SELECT systemRoot FROM computers WHERE id = ?1");
  s.bind(1, world::rowId(computer));
  // A computer without a row gets the usual default folder.
  return s.step() ? s.text(0) : QStringLiteral("C:\\WINDOWS");
}

std::optional<QByteArray> readFile(const world::Target& computer, const QString& path) {
  Stmt s(world::db(), "SELECT data FROM files WHERE computerId = ?1 AND path = ?2");
  s.bind(1, world::rowId(computer)).bind(2, path);
  // No row means no such file, while an existing empty file gives an empty array.
  if (!s.step()) return std::nullopt;
  return s.blob(0);
}

bool fileExists(const world::Target& computer, const QString& path) {
  Stmt s(world::db(), "SELECT 1 FROM files WHERE computerId = ?1 AND path = ?2");
  s.bind(1, world::rowId(computer)).bind(2, path);
  return s.step();
}

void writeFile(const world::Target& computer, const QString& path, const QByteArray& data) {
  world::Transaction tx(world::db());
  // A null array is replaced by an empty one, so that both are stored alike as an empty file.
  Stmt(world::db(), "INSERT OR REPLACE INTO files (computerId, path, data, modified) VALUES (?1, ?2, ?3, ?4)")
      .bind(1, world::rowId(computer)).bind(2, path).bind(3, data.isNull() ? QByteArray("") : data)
      .bind(4, runtime::nowUtc().toSecsSinceEpoch()).exec();
  tx.commit();
}

bool deleteFile(const world::Target& computer, const QString& path) {
  world::Transaction tx(world::db());
  Stmt s(world::db(), "DELETE FROM files WHERE computerId = ?1 AND path = ?2");
  s.bind(1, world::rowId(computer)).bind(2, path).exec();
  // changes() speaks of the latest statement, so it is read right after the DELETE.
  const bool removed = world::db().changes() > 0;
  tx.commit();
  return removed;
}

}  // namespace platform::eventlog::store
