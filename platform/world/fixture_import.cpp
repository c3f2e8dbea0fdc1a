/*
 * Turns a fixture's JSON into database rows inside one transaction. Fields are matched by name to
 * columns read from the schema, so the tables themselves say what an entry may hold. Domains come
 * before computers, because a controller uses its domain's account database; group members wait in
 * a list until all accounts are written. Directory entries and computers are converted on a worker
 * thread some batches ahead, while the calling thread makes the database writes in list order. An
 * error carries the place of the entry at fault and leaves the transaction uncommitted.
 */
#include "platform/world/fixture.h"

#include "platform/crypt/passwordhash.h"
#include "platform/registry/regdata.h"
#include "platform/security/wellknown.h"
#include "platform/world/accountobject.h"
#include "platform/world/accountattrs.h"
#include "platform/world/db.h"

#include <QCryptographicHash>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace platform::world {

namespace {

// A fault in the fixture, with its place in the text. Errors of the database have their own type,
// DbError, and importFixture turns both into its error text.
struct ImportError {
  QString message;
};

// Since it does not return, callers can end a branch or a whole function with it: convert's switch
// relies on this to keep one case from running into the next.
[[noreturn]] void fail(const QString& place, const QString& what) {
  throw ImportError{place.isEmpty() ? what : place + QStringLiteral(": ") + what};
}

// Browse-list type bits by role name.
struct RoleBit {
  const char* role;
  quint32 bits;
};
// Names are matched with their case. "dc" gives the same bit as "bdc": being the primary has to be
// said with "pdc" or by the domain's controller list.
constexpr RoleBit kRoles[] = {
    {"workstation", 0x1},   {"server", 0x2},          {"sql", 0x4},          {"pdc", 0x8},
    {"bdc", 0x10},          {"dc", 0x10},             {"time", 0x20},        {"member", 0x100},
    {"print", 0x200},       {"dialin", 0x400},        {"nt", 0x1000},        {"serverNT", 0x8000},
    {"browser", 0x10000},   {"backupBrowser", 0x20000}, {"masterBrowser", 0x40000},
    {"domainMaster", 0x80000}, {"win9x", 0x400000},   {"dfs", 0x800000},     {"terminal", 0x2000000},
};
// Either bit makes a computer a controller, which then shares its domain's account database.
constexpr quint32 kDcBits = 0x8 | 0x10;

// Numbers the platform keeps in 32 bits: a negative DWORD is its signed reading.
constexpr qint64 kMaxDword = 0xFFFFFFFF;
// With this lower bound -1 is accepted and the cast to quint32 stores it as 0xFFFFFFFF.
constexpr qint64 kMinDword = -0x80000000LL;
// The largest RID a domain issues.
constexpr qint64 kMaxRid = 0x7FFFFFFF;
// One bit for each hour of a week: 7 * 24 = 168 bits, or 21 bytes.
constexpr int kLogonHoursBytes = 21;

// Fields that hold names: no NUL inside.
const QSet<QString>& nameFields() {
  // Matched by field name at any depth of the fixture, whichever table the entry belongs to.
  static const QSet<QString> fields = {
      QStringLiteral("name"),     QStringLiteral("netbios"),  QStringLiteral("dns"),         QStringLiteral("dn"),
      QStringLiteral("computer"), QStringLiteral("domain"),   QStringLiteral("user"),        QStringLiteral("partner"),
      QStringLiteral("account"),  QStringLiteral("members"),  QStringLiteral("member"),      QStringLiteral("controllers"),
      QStringLiteral("server"),   QStringLiteral("alias"),    QStringLiteral("sAMAccountName")};
  return fields;
}

// Why text cannot be stored as given, or null when it can.
const char* textFault(const QString& text, bool isName) {
  // Converting a lone surrogate to UTF-8 would put a replacement character in its place, so the
  // stored text would differ from the given one.
  if (!QStringView(text).isValidUtf16()) return "text with an unpaired surrogate cannot be stored";
  if (isName && text.contains(QChar(0))) return "a name cannot hold NUL";
  return nullptr;
}

// Finds the first text of v that cannot be stored and says where; place is
// built only on the way to a fault, so sound fixtures are checked quickly.
bool findTextFault(const QJsonValue& v, bool isName, const std::function<QString()>& place, QString& out) {
  // out has to be empty on the way in, because a text in it is what tells that a fault was found.
  if (v.isString()) {
    if (const char* why = textFault(v.toString(), isName)) out = place() + QStringLiteral(": ") + QLatin1String(why);
    return !out.isEmpty();
  }
  if (v.isArray()) {
    // Elements are checked by the rule of the field that holds the list, so the strings in
    // "members" are checked as names.
    const QJsonArray a = v.toArray();
    for (qsizetype i = 0; i < a.size(); ++i)
      if (findTextFault(a[i], isName, [&] { return place() + QStringLiteral("[%1]").arg(i); }, out)) return true;
    return false;
  }
  if (!v.isObject()) return false;
  const QJsonObject o = v.toObject();
  for (auto it = o.begin(); it != o.end(); ++it) {
    // Refers to the loop's iterator and to the caller's place, so it works during this step alone.
    // At the top level the place is empty and no dot is put before the key.
    const auto field = [&] {
      const QString p = place();
      return p.isEmpty() ? it.key() : p + QLatin1Char('.') + it.key();
    };
    // Keys are held to the rule for names, wherever they stand.
    if (const char* why = textFault(it.key(), true)) {
      out = field() + QStringLiteral(": ") + QLatin1String(why);
      return true;
    }
    if (findTextFault(it.value(), nameFields().contains(it.key()), field, out)) return true;
  }
  return false;
}

// Text that cannot be stored as given is an error, never silently changed.
void checkTexts(const QJsonObject& fixture) {
  QString fault;
  if (findTextFault(fixture, false, [] { return QString(); }, fault)) throw ImportError{fault};
}

// A stable SID for a named domain or computer, so fixtures need not spell them.
QString derivedSid(const QString& name) {
  // Hashing the upper-case name gives "Corp" and "CORP" the same SID.
  const QByteArray h = QCryptographicHash::hash(name.toUpper().toUtf8(), QCryptographicHash::Sha256);
  auto part = [&](int i) { return quint32(quint8(h[i])) << 24 | quint32(quint8(h[i + 1])) << 16 |
                                  quint32(quint8(h[i + 2])) << 8 | quint32(quint8(h[i + 3])); };
  // Built from the hash's first 12 bytes, read as three big-endian numbers. The first is cut to
  // nine digits: 4294967295 % 1000000000 leaves 294967295.
  return QStringLiteral("S-1-5-21-%1-%2-%3").arg(part(0) % 1000000000u).arg(part(4)).arg(part(8));
}

// Converts the entries of a list on a worker thread, in order and a few
// batches ahead of the thread that takes them; the world's database stays on
// the taking thread. Stops the worker when dropped.
template <typename Entry>
class Pipeline {
public:
  using Prepare = std::function<void(qsizetype, Entry&)>;

  // prepare runs on the worker, so it must not touch anything that the taking thread changes
  // meanwhile.
  Pipeline(qsizetype count, Prepare prepare) : count_(count), prepare_(std::move(prepare)) {
    worker_ = std::thread([this] { work(); });
  }
  // Also reached when the taking thread leaves with an error. The worker may be waiting for room
  // then, so stop_ is set under the lock and the worker woken before the join; a batch being
  // converted is finished first.
  ~Pipeline() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    worker_.join();
  }
  Pipeline(const Pipeline&) = delete;
  Pipeline& operator=(const Pipeline&) = delete;

  // The next entry, ready to use until the following call.
  Entry& next() {
    // True at the first call too, when both are 0. Callers must not ask for more than count
    // entries: with no batch left to come, the wait would not end.
    if (pos_ == current_.size()) {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !ready_.empty(); });
      // Replaces the batch taken before, and with it the entries that earlier calls referred to.
      current_ = std::move(ready_.front());
      ready_.pop_front();
      pos_ = 0;
      lock.unlock();
      // The queue has room again, which a worker held up by a full queue is waiting for.
      changed_.notify_all();
    }
    return current_[pos_++];
  }

private:
  static constexpr qsizetype kBatch = 64;
  // Bounds the memory used when writing is slower than converting: at most 16 * 64 = 1024 entries
  // wait in the queue.
  static constexpr size_t kBatchesAhead = 16;

  void work() {
    for (qsizetype first = 0; first < count_; first += kBatch) {
      // The last batch holds what is left: 130 entries make batches of 64, 64 and 2.
      std::vector<Entry> batch(size_t(std::min(kBatch, count_ - first)));
      // Done without the lock, so both threads can work at once. prepare has to keep its errors in
      // the entry: an exception leaving a thread's function ends the program.
      for (size_t i = 0; i < batch.size(); ++i) prepare_(first + qsizetype(i), batch[i]);
      std::unique_lock lock(mutex_);
      // A full queue holds the worker here until a batch is taken or the pipeline is dropped.
      changed_.wait(lock, [&] { return stop_ || ready_.size() < kBatchesAhead; });
      if (stop_) return;
      ready_.push_back(std::move(batch));
      lock.unlock();
      changed_.notify_all();
    }
  }

  const qsizetype count_;
  const Prepare prepare_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Shared by the two threads, like stop_, and used under mutex_. current_ and pos_ belong to the
  // taking thread and need no lock.
  std::deque<std::vector<Entry>> ready_;
  bool stop_ = false;
  std::vector<Entry> current_;   // the batch being taken
  size_t pos_ = 0;
  std::thread worker_;
};

class Importer {
public:
  explicit Importer(Db& db) : db_(db) {}

  // The steps depend on each other's results through the members, so their order is fixed and an
  // Importer serves one import.
  void run(const QJsonObject& fx) {
    static const QSet<QString> kTop = {QStringLiteral("local"), QStringLiteral("domains"), QStringLiteral("computers"),
                                       QStringLiteral("recipients"), QStringLiteral("faults")};
    // A misspelt section is an error here; otherwise its entries would be passed over in silence.
    for (auto it = fx.begin(); it != fx.end(); ++it)
      if (!kTop.contains(it.key())) fail(QString(), QStringLiteral("unknown field '%1'").arg(it.key()));
    checkTexts(fx);

    if (fx.contains(QLatin1String("local"))) insertRow("local", object(fx.value(QLatin1String("local")), QStringLiteral("local")),
                                                       QStringLiteral("local"), {{"id", 1}});
    // This fills controllers_ and domainSams_. The computers' worker reads controllers_ without a
    // lock, so that map must be complete before the computers begin.
    forEach(fx, "domains", QString(), [&](const QJsonObject& o, const QString& place) { importDomain(o, place); });
    importComputers(fx);
    forEach(fx, "recipients", QString(), [&](const QJsonObject& o, const QString& place) { insertRow("recipients", o, place); });
    forEach(fx, "faults", QString(), [&](const QJsonObject& o, const QString& place) { insertRow("faults", o, place); });

    // A world always knows the machine it is seen from.
    if (!Stmt(db_, "SELECT 1 FROM local").step()) insertRow("local", {}, QStringLiteral("local"), {{"id", 1}, {"computer", QStringLiteral("LOCALHOST")}});
    // Needs the row in local, whose computer may be one of those to add, and has to come before
    // the members, which may name an account database of such a computer.
    addMissingComputers();
    // Runs once every account is written, so a group can name an account that stands later in the
    // fixture or belongs to another domain.
    resolveMembers();
    // After the entries of the directories are in, so just the accounts that none of them covers
    // get an object here.
    for (const auto& d : directoryDomains_) linkAccountsToDirectory(d.domainId, d.samId, d.dn);
    // Last, when all RIDs in use are known.
    advanceRidCounters();
  }

private:
  using Fixed = std::vector<std::pair<const char*, QVariant>>;

  // id 0 means no database.
  struct Sam {
    qint64 id = 0;
    QString sid;
  };
  struct DirectoryDomain {
    qint64 domainId, samId;
    QString dn;
  };
  // samId is the group's own database, where a member named without a domain is looked up.
  struct PendingMembers {
    qint64 groupId, samId;
    QJsonArray names;
    QString place;
  };

  // A table's columns by name, and its insert statements by the set of columns they fill.
  enum class Affinity { Integer, Text, Blob, Any };
  // index is the column's place in the table. It also serves as its bit in a ColumnSet and, plus
  // 1, as its parameter in the insert statement.
  struct Column {
    int index;
    Affinity affinity;
  };
  using ColumnSet = quint64;
  // A ColumnSet has one bit per column, so its width is the limit.
  static constexpr int kMaxColumns = 64;
  struct Table {
    QStringList names;
    QHash<QString, Column> columns;
    // Entries that fill the same columns share one statement, and a column not in the set gets its
    // default from the database.
    std::unordered_map<ColumnSet, std::unique_ptr<Stmt>> inserts;
  };

  Db& db_;
  // The keys are views of the names passed in, which must therefore outlive the map, as literals
  // do. References to a Table stay good when others are added.
  std::unordered_map<std::string_view, Table> tables_;
  std::unordered_map<const char*, std::unique_ptr<Stmt>> statements_;   // by the address of their SQL text
  // A row of a table converted from its entry: the columns it fills and their values.
  struct Row {
    // The bits of the columns present in values, so that a column is not filled twice.
    ColumnSet set = 0;
    std::vector<std::pair<int, QVariant>> values;
  };
  Row row_;                                                             // the row insertRow is building
  struct PreparedRow {
    const char* table;
    QString place;
    Row row;
  };
  std::vector<PreparedRow>* prepared_ = nullptr;                       // the converted rows of the computer being written
  size_t preparedPos_ = 0;
  struct AttrRow {
    QString name;
    int ord;
    QVariant value;
  };
  // Limits one statement to 1 + 3 * 32 = 97 parameters.
  static constexpr int kAttrBatch = 32;
  std::vector<AttrRow> attrs_;                                         // the attributes writeAttrs inserts
  std::unique_ptr<Stmt> attrInserts_[kAttrBatch + 1];                  // by the rows they insert
  QHash<QString, std::pair<QString, bool>> controllers_;   // computer (upper) -> domain, is PDC
  QHash<QString, Sam> domainSams_;                          // domain NetBIOS (upper) -> account database
  QHash<QString, Sam> computerSams_;                        // computer (upper) -> account database
  QHash<qint64, Sam> samsById_;
  std::vector<PendingMembers> members_;
  std::vector<DirectoryDomain> directoryDomains_;
  QHash<std::pair<qint64, QString>, qint64> regKeys_;   // the computer's keys by parent and folded name
  // The last parent that was found, and its id; an id of 0 means that there is none yet.
  QString lastParentDn_;
  qint64 lastParentId_ = 0;

  // ---- generic rows ----

  // The place of a field of the entry at place.
  static QString fieldPlace(const QString& place, QStringView field) {
    return field.isEmpty() ? place : place + QLatin1Char('.') + field.toString();
  }

  static QJsonObject object(const QJsonValue& v, const QString& place) {
    if (!v.isObject()) fail(place, QStringLiteral("expected an object"));
    return v.toObject();
  }

  // v as a whole number from min to max (plain or "0x" hex); anything else is
  // an error naming place.
  static qint64 wholeNumber(const QJsonValue& v, qint64 min, qint64 max, const QString& place) {
    // The field name is left empty because place already includes it. A null converts to 0, so it
    // is tested by itself and reported as null even where 0 would be in range.
    const qint64 n = convert(v, Affinity::Integer, place, {}).toLongLong();
    if (v.isNull() || n < min || n > max)
      fail(place, QStringLiteral("%1 is out of range (%2 to %3)").arg(v.isNull() ? QStringLiteral("null") : QString::number(n)).arg(min).arg(max));
    return n;
  }

  template <typename F>
  static void forEach(const QJsonObject& parent, const char* key, const QString& parentPlace, F&& f) {
    // A key that is not there means no entries, while an explicit null is an error like any other
    // value that is not an array.
    const QJsonValue v = parent.value(QLatin1String(key));
    if (v.isUndefined()) return;
    const QString base = parentPlace.isEmpty() ? QString::fromLatin1(key) : parentPlace + QLatin1Char('.') + QLatin1String(key);
    if (!v.isArray()) fail(base, QStringLiteral("expected an array"));
    const QJsonArray a = v.toArray();
    for (qsizetype i = 0; i < a.size(); ++i) {
      // Places grow with the nesting: the entry at index 2 of "records" under "logs[0]" becomes
      // "logs[0].records[2]".
      const QString place = base + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
      f(object(a[i], place), place);
    }
  }

  Table& table(const char* name) {
    // The schema is read at the first use of a table. During the computers' import the worker
    // searches this map too, so no table may be added to it then.
    const auto it = tables_.find(name);
    if (it != tables_.end()) return it->second;
    Table& t = tables_[name];
    Stmt s(db_, QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(name)).toUtf8().constData());
    while (s.step()) {
      const QString type = s.text(2).toUpper();
      const Affinity affinity = type == QLatin1String("INTEGER") ? Affinity::Integer
                                : type == QLatin1String("TEXT")  ? Affinity::Text
                                : type == QLatin1String("BLOB")  ? Affinity::Blob
                                                                 : Affinity::Any;
      // The index is the number of names so far, so it has to be taken before the name is
      // appended.
      t.columns.insert(s.text(1), {int(t.names.size()), affinity});
      t.names << s.text(1);
    }
    // A column past the 64th would have no bit in a ColumnSet.
    if (t.names.size() > kMaxColumns) throw DbError{QStringLiteral("table %1 has too many columns").arg(QLatin1String(name))};
    return t;
  }

  // A JSON value as the column's type wants it; place and field name the value in errors.
  static QVariant convert(const QJsonValue& v, Affinity type, const QString& place, QStringView field) {
    // Null goes to the database as NULL for every kind of column, and so overrides the column's
    // default.
    if (v.isNull()) return QVariant();
    switch (type) {
      case Affinity::Integer:
        if (v.isBool()) return qint64(v.toBool());
        // 1.5 has no whole reading, so toInteger answers 0, the comparison fails and the fraction
        // is refused instead of being cut off.
        if (v.isDouble()) {
          // toInteger keeps every digit of numbers beyond a double's precision.
          if (double(v.toInteger()) != v.toDouble()) fail(fieldPlace(place, field), QStringLiteral("expected a whole number"));
          return v.toInteger();
        }
        if (v.isString()) {
          const QString s = v.toString();
          // Read as unsigned and then cast, so "0x1F" is 31 and "0xFFFFFFFFFFFFFFFF" is -1. A
          // string of decimal digits is refused.
          if (s.startsWith(QLatin1String("0x"))) {
            bool ok = false;
            const qint64 n = qint64(QStringView(s).mid(2).toULongLong(&ok, 16));
            if (ok) return n;
          }
        }
        fail(fieldPlace(place, field), QStringLiteral("expected a number"));
      case Affinity::Text:
        if (v.isString()) return v.toString();
        // A list is stored as its compact JSON text, the same form in which the exporter
        // recognises it.
        if (v.isArray()) return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
        fail(fieldPlace(place, field), QStringLiteral("expected text"));
      case Affinity::Blob: return bytes(v, place, field);
      case Affinity::Any: break;
    }
    if (v.isBool()) return qint64(v.toBool());
    // A whole number is stored as an integer, so 2.0 becomes 2 while 2.5 stays a double.
    if (v.isDouble()) return double(v.toInteger()) == v.toDouble() ? QVariant(v.toInteger()) : QVariant(v.toDouble());
    if (v.isString()) return v.toString();
    if (v.isObject()) return bytes(v, place, field);
    fail(fieldPlace(place, field), QStringLiteral("unexpected value"));
  }

  // Binary data: text (stored as UTF-8), {"base64": ...}, {"hex": ...} or an array of bytes.
  static QByteArray bytes(const QJsonValue& v, const QString& place, QStringView field = {}) {
    if (v.isString()) return v.toString().toUtf8();
    if (v.isObject()) {
      const QJsonObject o = v.toObject();
      // base64 is looked for first and wins if an object holds both spellings.
      if (o.contains(QLatin1String("base64"))) return QByteArray::fromBase64(o.value(QLatin1String("base64")).toString().toLatin1());
      if (o.contains(QLatin1String("hex"))) return QByteArray::fromHex(o.value(QLatin1String("hex")).toString().toLatin1());
    }
    if (v.isArray()) {
      QByteArray out;
      for (const QJsonValue& b : v.toArray()) {
        // toInt(-1) answers -1 for a fraction, so 1.5 is refused along with -1 and 256.
        if (!b.isDouble() || b.toInt(-1) < 0 || b.toInt(-1) > 255) fail(fieldPlace(place, field), QStringLiteral("expected bytes"));
        out.append(char(b.toInt()));
      }
      return out;
    }
    fail(fieldPlace(place, field), QStringLiteral("expected binary data"));
  }

  // The row of o in table t: the fixed values, then every field of o that is
  // not in skip. A column named twice keeps its first value. Reads nothing
  // but t, so entries can be converted away from the thread that writes them.
  static void buildRow(const Table& t, const char* tableName, const QJsonObject& o, const QString& place, const Fixed& fixed,
                       const QSet<QString>& skip, Row& row) {
    // The caller may pass a row it has used before, as insertRow does with row_.
    row.set = 0;
    row.values.clear();
    // The first value of a column stands, so a fixed value wins over a field of the entry, and an
    // earlier fixed value over a later one.
    auto add = [&](int index, QVariant value) {
      const ColumnSet bit = ColumnSet(1) << index;
      if (row.set & bit) return;
      row.set |= bit;
      row.values.emplace_back(index, std::move(value));
    };
    // Fixed values go in first and in their given order. insertRow and writeAccount rely on this
    // when they fill in ids by position.
    for (const auto& [name, value] : fixed) {
      const auto col = t.columns.constFind(QLatin1String(name));
      // These names come from the code and not from the fixture, so a mismatch is reported as a
      // database error without a place.
      if (col == t.columns.cend()) throw DbError{QStringLiteral("table %1 has no column %2").arg(QLatin1String(tableName), QLatin1String(name))};
      add(col->index, value);
    }
    for (auto it = o.begin(); it != o.end(); ++it) {
      const QString key = it.key();
      if (skip.contains(key)) continue;
      const auto col = t.columns.constFind(key);
      if (col == t.columns.cend()) fail(place, QStringLiteral("unknown field '%1'").arg(key));
      // Checked before converting, so the value of an overridden field cannot raise an error.
      if (row.set & (ColumnSet(1) << col->index)) continue;
      add(col->index, convert(it.value(), col->affinity, place, key));
    }
  }

  qint64 writeRow(const char* tableName, Table& t, const Row& row, const QString& place) {
    Stmt& s = insertStatement(tableName, t, row.set);
    // Parameter n + 1 is column n, so the values bind in any order.
    for (const auto& [index, value] : row.values) s.bind(index + 1, value);
    // A row the database refuses is reported as a fault of the entry, with its place.
    try {
      s.run();
    } catch (const DbError& e) {
      fail(place, e.message);
    }
    return db_.lastInsertId();
  }

  // Inserts one row: the fixed values, then every field of o that is not in skip.
  // A row the computer's worker converted is taken as it is, with the fixed
  // values (its owner's id) put in; the first row it could not convert ends
  // the rows taken, and the rest are converted here.
  qint64 insertRow(const char* tableName, const QJsonObject& o, const QString& place, const Fixed& fixed = {},
                   const QSet<QString>& skip = {}) {
    Table& t = table(tableName);
    // The worker recorded its rows in the order computerRows calls for them, so each call here
    // takes the next one.
    if (prepared_ && preparedPos_ < prepared_->size()) {
      PreparedRow& p = (*prepared_)[preparedPos_++];
      // The table names are compared by address, not by text. If they or the places differ, the
      // row is converted here instead.
      if (p.table == tableName && p.place == place) {
        // The worker knew no ids and put 0 for the owner. The fixed values stand first in the row,
        // so position i of one is position i of the other.
        for (size_t i = 0; i < fixed.size(); ++i) p.row.values[i].second = fixed[i].second;
        return writeRow(tableName, t, p.row, place);
      }
    }
    // From the first row not taken on, the worker's list is dropped: its later rows would no
    // longer match the calls.
    prepared_ = nullptr;
    buildRow(t, tableName, o, place, fixed, skip, row_);
    return writeRow(tableName, t, row_, place);
  }

  Stmt& insertStatement(const char* tableName, Table& t, ColumnSet set) {
    // Columns 0 and 2 make the set 5, and the statement reads (a,c) VALUES (?1,?3), a and c
    // standing for their names. Keeping the column's own number lets writeRow bind without knowing
    // the set.
    auto& slot = t.inserts[set];
    if (slot) return *slot;
    QString sql = QStringLiteral("INSERT INTO ") + QLatin1String(tableName);
    if (!set) {
      // An entry that fills no column needs this form, since SQL does not allow an empty list of
      // columns.
      sql += QStringLiteral(" DEFAULT VALUES");
    } else {
      QStringList names, marks;
      for (int i = 0; i < t.names.size(); ++i)
        if (set & (ColumnSet(1) << i)) {
          names << t.names[i];
          marks << QStringLiteral("?%1").arg(i + 1);
        }
      sql += QStringLiteral(" (%1) VALUES (%2)").arg(names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }
    slot = std::make_unique<Stmt>(db_, sql.toUtf8().constData());
    return *slot;
  }

  // A statement kept for the whole import; sql is a literal, known by its address.
  Stmt& statement(const char* sql) {
    auto& slot = statements_[sql];
    if (!slot) slot = std::make_unique<Stmt>(db_, sql);
    return *slot;
  }

  void update(const char* tableName, qint64 id, const QJsonObject& fields, const QString& place) {
    const Table& t = table(tableName);
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      const auto col = t.columns.constFind(it.key());
      // The id is refused because it ties other rows to this one. A known column's name can then
      // go into the SQL text, where names cannot be bound as parameters.
      if (col == t.columns.cend() || it.key() == QLatin1String("id")) fail(place, QStringLiteral("unknown field '%1'").arg(it.key()));
      Stmt s(db_, QStringLiteral("UPDATE %1 SET %2 = ?1 WHERE id = ?2").arg(QLatin1String(tableName), it.key()).toUtf8().constData());
      s.bind(1, convert(it.value(), col->affinity, place, it.key())).bind(2, id).exec();
    }
  }

  template <typename F>
  static void children(const QJsonObject& o, const char* key, const QString& place, F&& f) {
    forEach(o, key, place, std::forward<F>(f));
  }

  // ---- domains ----

  void importDomain(const QJsonObject& o, const QString& place) {
    const QString netbios = o.value(QLatin1String("netbios")).toString();
    if (netbios.isEmpty()) fail(place, QStringLiteral("a domain needs a 'netbios' name"));
    QString sid = o.value(QLatin1String("sid")).toString();
    // An empty sid counts as none.
    if (sid.isEmpty()) sid = derivedSid(netbios);
    const QString kind = o.value(QLatin1String("kind")).toString(QStringLiteral("ad"));
    // Lists and objects that go to tables of their own, and the sid, which is passed as a fixed
    // value so that a derived one is stored too.
    static const QSet<QString> kNotColumns = {QStringLiteral("trusts"), QStringLiteral("accounts"), QStringLiteral("directory"),
                                              QStringLiteral("policy"), QStringLiteral("controllers"), QStringLiteral("sid")};
    const qint64 domainId = insertRow("domains", o, place, {{"sid", sid}}, kNotColumns);
    if (kind == QLatin1String("workgroup")) {
      for (const char* k : {"accounts", "directory", "controllers", "policy"})
        if (o.contains(QLatin1String(k))) fail(place, QStringLiteral("a workgroup has no '%1'").arg(QLatin1String(k)));
    }
    children(o, "trusts", place, [&](const QJsonObject& t, const QString& p) { insertRow("trusts", t, p, {{"domainId", domainId}}); });

    const QJsonValue ctl = o.value(QLatin1String("controllers"));
    if (!ctl.isUndefined()) {
      if (!ctl.isArray()) fail(place + QStringLiteral(".controllers"), QStringLiteral("expected an array of names"));
      // The first name is the primary: ["DC1", "DC2"] records DC1 as primary and DC2 as backup.
      // Names are kept in upper case, the form computerEntry looks them up in.
      const QJsonArray a = ctl.toArray();
      for (qsizetype i = 0; i < a.size(); ++i)
        controllers_.insert(a[i].toString().toUpper(), {netbios, i == 0});
    }
    // A workgroup has no account database, so none of the steps below apply to it.
    if (kind == QLatin1String("workgroup")) return;

    const qint64 samId = insertRow("sams", {}, place, {{"domainId", domainId}});
    const Sam sam{samId, sid};
    // Entered before the accounts so that later lookups by domain name or by database id find it.
    domainSams_.insert(netbios.toUpper(), sam);
    samsById_.insert(samId, sam);
    if (o.contains(QLatin1String("policy")))
      update("sams", samId, object(o.value(QLatin1String("policy")), place + QStringLiteral(".policy")), place + QStringLiteral(".policy"));
    children(o, "accounts", place, [&](const QJsonObject& a, const QString& p) { importAccount(sam, a, p); });

    const QString dn = o.value(QLatin1String("dn")).toString();
    if (kind == QLatin1String("ad") && !dn.isEmpty()) {
      // The root object has to exist before the entries, since each of them looks up its parent.
      ensureDirObject(domainId, dn, QStringLiteral("domainDNS"), place);
      importDirectory(domainId, sam, o, place);
      // Kept for the end of run(), where the remaining accounts get their objects.
      directoryDomains_.push_back({domainId, samId, dn});
    } else if (o.contains(QLatin1String("directory"))) {
      fail(place, QStringLiteral("only an Active Directory domain with a 'dn' has a directory"));
    }
  }

  // ---- accounts ----

  // An account converted from its entry; its database and, when the entry
  // names none, its RID are filled in when it is written.
  struct AccountPrep {
    // 0 means not known yet; writeAccount then asks the database for one.
    qint64 rid = 0;
    bool builtin = false;
    Row row;   // the first two values are the database and the RID
    QJsonValue members, rights;
  };

  // Uses the table's columns and no database, so both the directory's worker and the importing
  // thread can call it.
  static void prepareAccount(const Table& accounts, const QJsonObject& o, const QString& place, AccountPrep& a) {
    const QString name = o.value(QLatin1String("name")).toString();
    if (name.isEmpty()) fail(place, QStringLiteral("an account needs a 'name'"));
    const QString kind = o.value(QLatin1String("kind")).toString(QStringLiteral("user"));
    // An explicit value decides. Without one, an account is builtin if its kind is "local" and its
    // name is that of a builtin alias.
    a.builtin = o.contains(QLatin1String("builtin")) ? o.value(QLatin1String("builtin")).toBool()
                                                     : (kind == QLatin1String("local") && security::builtinAliasRid(name) != 0);
    if (o.contains(QLatin1String("rid"))) a.rid = wholeNumber(o.value(QLatin1String("rid")), 1, kMaxRid, place + QStringLiteral(".rid"));
    // Well-known names get their fixed RIDs, looked up among the aliases or the domain accounts.
    // For other names this leaves 0.
    if (!a.rid) a.rid = a.builtin ? security::builtinAliasRid(name) : security::builtinDomainRid(name);

    Fixed fixed;
    // Places held for the two values known at writing. writeAccount fills them by position, so
    // they must stay first and in this order.
    fixed.emplace_back("samId", QVariant());
    fixed.emplace_back("rid", QVariant());
    fixed.emplace_back("builtin", qint64(a.builtin));
    // Accounts other than users get these flags in place of the column's default, unless the entry
    // gives its own.
    if (kind != QLatin1String("user") && !o.contains(QLatin1String("flags"))) fixed.emplace_back("flags", 7);
    // If an entry has both password and passwordHash, the plain one counts, because the first
    // value of a column stands.
    if (o.contains(QLatin1String("password")))
      fixed.emplace_back("password", crypt::passwordHash(o.value(QLatin1String("password")).toString()));
    if (o.contains(QLatin1String("passwordHash")))
      fixed.emplace_back("password", o.value(QLatin1String("passwordHash")).toString());
    if (o.contains(QLatin1String("logonHours"))) {
      // The length is checked here because a column takes bytes of any length.
      const QByteArray hours = bytes(o.value(QLatin1String("logonHours")), place + QStringLiteral(".logonHours"));
      if (hours.size() != kLogonHoursBytes)
        fail(place + QStringLiteral(".logonHours"), QStringLiteral("%1 bytes; logon hours are %2 bytes").arg(hours.size()).arg(kLogonHoursBytes));
      fixed.emplace_back("logonHours", hours);
    }

    // members and rights go to other tables, the two password fields are no column values as
    // given, and the rest are fixed values above.
    static const QSet<QString> kNotColumns = {QStringLiteral("members"), QStringLiteral("rights"), QStringLiteral("password"),
                                              QStringLiteral("passwordHash"), QStringLiteral("rid"), QStringLiteral("builtin"),
                                              QStringLiteral("logonHours")};
    buildRow(accounts, "accounts", o, place, fixed, kNotColumns, a.row);
    a.members = o.value(QLatin1String("members"));
    a.rights = o.value(QLatin1String("rights"));
  }

  qint64 writeAccount(const Sam& sam, AccountPrep& a, const QString& place) {
    // Done on the writing thread and in list order: the counter lives in the database, and the
    // accounts already written decide which RIDs are free.
    if (!a.rid) a.rid = nextRid(sam.id);
    a.row.values[0].second = sam.id;
    a.row.values[1].second = a.rid;
    const qint64 id = writeRow("accounts", table("accounts"), a.row, place);
    // Resolving the names now would fail for accounts that come later, so the list waits for
    // resolveMembers.
    if (!a.members.isUndefined()) {
      if (!a.members.isArray()) fail(place + QStringLiteral(".members"), QStringLiteral("expected an array of names"));
      members_.push_back({id, sam.id, a.members.toArray(), place + QStringLiteral(".members")});
    }
    if (!a.rights.isUndefined()) {
      // A builtin account's SID is built on the shared builtin domain, any other on the SID of its
      // database.
      const QString sid = (a.builtin ? QString::fromLatin1(security::kBuiltinDomainSid) : sam.sid) + QLatin1Char('-') + QString::number(a.rid);
      addRights(sam.id, sid, a.rights, place + QStringLiteral(".rights"));
    }
    return id;
  }

  qint64 importAccount(const Sam& sam, const QJsonObject& o, const QString& place) {
    AccountPrep a;
    prepareAccount(table("accounts"), o, place, a);
    return writeAccount(sam, a, place);
  }

  // The database's next RID that no account written so far has.
  qint64 nextRid(qint64 samId) {
    // Takes and advances the counter in one statement: with nextRid at 1000 it answers 1000 and
    // leaves 1001.
    Stmt& take = statement("UPDATE sams SET nextRid = nextRid + 1 WHERE id = ?1 RETURNING nextRid - 1");
    // Builtin accounts are not counted, as their RIDs belong to another SID prefix and cannot
    // clash with these.
    Stmt& used = statement("SELECT 1 FROM accounts WHERE samId = ?1 AND builtin = 0 AND rid = ?2");
    for (;;) {
      take.bind(1, samId);
      const qint64 rid = take.step() ? take.integer(0) : 0;
      take.reset();
      // No row was updated, so the database does not exist.
      if (!rid) return 0;
      // The fixture may have given this RID to an account explicitly; the loop then moves on to
      // the next number.
      used.bind(1, samId).bind(2, rid);
      const bool taken = used.step();
      used.reset();
      if (!taken) return rid;
    }
  }

  void addRights(qint64 samId, const QString& sid, const QJsonValue& rights, const QString& place) {
    if (!rights.isArray()) fail(place, QStringLiteral("expected an array of right names"));
    for (const QJsonValue& r : rights.toArray()) {
      if (!r.isString()) fail(place, QStringLiteral("expected an array of right names"));
      // A right listed twice is passed over where the table allows it once.
      Stmt& s = statement("INSERT OR IGNORE INTO rights (samId, sid, name) VALUES (?1, ?2, ?3)");
      s.bind(1, samId).bind(2, sid).bind(3, r.toString()).run();
    }
  }

  // "S-1-...", "DOMAIN\name", a well-known name or an account of the group's own database.
  QString resolveSid(const QString& text, qint64 samId, const QString& place) {
    // A SID is taken as given, without checking that an account has it; upper case gives every SID
    // one spelling.
    if (text.startsWith(QLatin1String("S-1-"), Qt::CaseInsensitive)) return text.toUpper();
    QString domain, name = text;
    // Split at the first backslash, so "CORP\ann" gives the domain CORP and the name ann.
    if (const qsizetype slash = text.indexOf(QLatin1Char('\\')); slash >= 0) {
      domain = text.left(slash);
      name = text.mid(slash + 1);
    }
    // Well-known names are tried first and so win over an account of the same name.
    if (const auto* w = security::wellKnownByName(domain, name)) return QString::fromLatin1(w->sid);
    Sam sam = samsById_.value(samId);
    if (!domain.isEmpty()) {
      // A name that both a domain and a computer have means the domain.
      if (domainSams_.contains(domain.toUpper())) sam = domainSams_.value(domain.toUpper());
      else if (computerSams_.contains(domain.toUpper())) sam = computerSams_.value(domain.toUpper());
      else fail(place, QStringLiteral("unknown domain '%1'").arg(domain));
    }
    // Finds just the accounts written so far, so a name must be resolved after its account is in.
    Stmt& s = statement("SELECT rid, builtin FROM accounts WHERE samId = ?1 AND name = ?2");
    s.bind(1, sam.id).bind(2, name);
    if (!s.step()) {
      // The statement is kept for later calls, so it is reset before the error leaves too.
      s.reset();
      fail(place, QStringLiteral("unknown account '%1'").arg(text));
    }
    const QString sid = (s.integer(1) ? QString::fromLatin1(security::kBuiltinDomainSid) : sam.sid) + QLatin1Char('-') + QString::number(s.integer(0));
    s.reset();
    return sid;
  }

  // New accounts take their RIDs from each database's counter: it passes every
  // RID in use, whatever the fixture said.
  void advanceRidCounters() {
    // With 1105 as the highest RID and the counter at 1000, the counter becomes 1106. A counter
    // already higher stays, and a database without accounts counts as 0.
    db_.exec("UPDATE sams SET nextRid = max(nextRid, "
             "(SELECT coalesce(max(rid), 0) + 1 FROM accounts WHERE accounts.samId = sams.id AND builtin = 0))");
  }

  void resolveMembers() {
    for (const PendingMembers& p : members_) {
      for (qsizetype i = 0; i < p.names.size(); ++i) {
        const QString place = p.place + QStringLiteral("[%1]").arg(i);
        if (!p.names[i].isString()) fail(place, QStringLiteral("expected an account name"));
        const QString sid = resolveSid(p.names[i].toString(), p.samId, place);
        // Two names can lead to one SID, such as "ann" and "CORP\ann"; the second row is then
        // passed over where the table allows one.
        Stmt& s = statement("INSERT OR IGNORE INTO members (groupId, sid) VALUES (?1, ?2)");
        s.bind(1, p.groupId).bind(2, sid).run();
      }
    }
  }

  // ---- directory ----

  qint64 dirObjectId(const QString& dn) {
    // Answers 0 when no object has this dn, which the callers read as not found.
    Stmt& s = statement("SELECT id FROM dirobjects WHERE dn = ?1");
    s.bind(1, dn);
    const qint64 id = s.step() ? s.integer(0) : 0;
    s.reset();
    return id;
  }

  // Entries of one container follow each other: the last parent found is asked for again.
  qint64 parentObjectId(const QString& dn) {
    if (lastParentId_ && dn == lastParentDn_) return lastParentId_;
    const qint64 id = dirObjectId(dn);
    // A parent not found is not remembered, because a later entry may add it.
    if (id) {
      lastParentDn_ = dn;
      lastParentId_ = id;
    }
    return id;
  }

  qint64 ensureDirObject(qint64 domainId, const QString& dn, const QString& cls, const QString& place) {
    // An object that is already there is answered as it stands, whatever its class.
    if (const qint64 id = dirObjectId(dn)) return id;
    const QString parent = parentDn(dn);
    Stmt& d = statement("SELECT dn FROM domains WHERE id = ?1");
    d.bind(1, domainId);
    const QString domainDn = d.step() ? d.text(0) : QString();
    d.reset();
    qint64 parentId = 0;
    // The domain's own dn is the root and has no parent in the table. Any other object needs one
    // already written.
    if (dn.compare(domainDn, Qt::CaseInsensitive) != 0) {
      parentId = dirObjectId(parent);
      if (!parentId) fail(place, QStringLiteral("parent '%1' of '%2' is not in the directory (list parents first)").arg(parent, dn));
    }
    Stmt& s = statement("INSERT INTO dirobjects (domainId, dn, parentId, objectClass, guid) VALUES (?1, ?2, ?3, ?4, ?5)");
    s.bind(1, domainId).bind(2, dn);
    if (parentId) s.bind(3, parentId); else s.bindNull(3);
    s.bind(4, cls).bind(5, directoryGuid(dn)).run();
    const qint64 id = db_.lastInsertId();
    // attrs_ is a buffer shared with importDirEntry, so it is emptied before this object's rows go
    // in.
    attrs_.clear();
    addAttr(QStringLiteral("objectClass"), 0, QStringLiteral("top"));
    addAttr(QStringLiteral("objectClass"), 1, cls);
    writeAttrs(id);
    return id;
  }

  // The attribute rows of one object, inserted by a few multi-row statements.
  // A failed statement fails the whole import, which is rolled back: its rows
  // need not be undone on their own, so SQLite keeps no journal for each
  // statement ("OR FAIL").
  void addAttr(const QString& name, int ord, QVariant value) { attrs_.push_back({name, ord, std::move(value)}); }

  void writeAttrs(qint64 objectId) {
    // 70 attributes go out as 32, 32 and 6 rows. With no attributes the loop does not run.
    for (size_t done = 0; done < attrs_.size();) {
      const int n = int(std::min<size_t>(kAttrBatch, attrs_.size() - done));
      Stmt& s = attrInsert(n);
      // Parameter 1 is the object's id and serves all rows of the statement.
      s.bind(1, objectId);
      for (int i = 0; i < n; ++i) {
        const AttrRow& a = attrs_[done + size_t(i)];
        // Three parameters per row after the id: row 0 uses 2 to 4 and row 1 uses 5 to 7.
        s.bind(2 + 3 * i, a.name).bind(3 + 3 * i, a.ord).bind(4 + 3 * i, a.value);
      }
      done += size_t(n);
      s.run();
    }
    attrs_.clear();
  }

  // One statement is kept per number of rows, made when first needed. For two rows the values read
  // (?1, ?2, ?3, ?4), (?1, ?5, ?6, ?7).
  Stmt& attrInsert(int rows) {
    auto& slot = attrInserts_[rows];
    if (slot) return *slot;
    QByteArray sql = "INSERT OR FAIL INTO dirattrs (objectId, name, ord, value) VALUES ";
    for (int i = 0; i < rows; ++i)
      sql += (i ? ", " : "") + QByteArray("(?1, ?") + QByteArray::number(2 + 3 * i) + ", ?" + QByteArray::number(3 + 3 * i) +
             ", ?" + QByteArray::number(4 + 3 * i) + ")";
    slot = std::make_unique<Stmt>(db_, sql.constData());
    return *slot;
  }

  // Attribute names match without case. Null means that the attribute is stored as one and not in
  // an account's column.
  static const char* accountColumnOf(const QString& attribute) {
    for (const auto& a : kAccountAttributes)
      if (attribute.compare(QLatin1String(a.attribute), Qt::CaseInsensitive) == 0) return a.column;
    return nullptr;
  }

  // A directory entry converted from its JSON. The conversion's first error is
  // kept with the step it belongs to and raised when the import reaches that
  // step, so errors of the world's own checks before it come first.
  enum DirStep { kEntryStep, kAccountStep, kAttributesStep };
  struct DirEntryPrep {
    // -1 means that the conversion succeeded, as no step has that number.
    int failedStep = -1;
    // Keeps the kind of the error, so that it is thrown again as the type it was caught as.
    bool dbError = false;
    QString error;
    QString place, dn, parent, cls, guid;
    bool isAccount = false;
    AccountPrep account;
    std::vector<AttrRow> attrs;

    // Called at the start of each step; does nothing unless the conversion failed in that very
    // step.
    void raiseAt(int step) const {
      if (step != failedStep) return;
      if (dbError) throw DbError{error};
      throw ImportError{error};
    }
  };

  static void prepareDirEntry(const Table& accounts, const QJsonValue& v, DirEntryPrep& p) {
    // Moved on as the conversion proceeds, so the handlers below know which step an error belongs
    // to.
    int step = kEntryStep;
    try {
      const QJsonObject o = object(v, p.place);
      const QString& place = p.place;
      p.dn = o.value(QLatin1String("dn")).toString();
      if (p.dn.isEmpty()) fail(place, QStringLiteral("a directory entry needs a 'dn'"));
      QStringList classes;
      const QJsonValue cv = o.value(QLatin1String("objectClass"));
      // A single name gets "top" put before it, so "user" becomes top, user. A list is taken as it
      // is and should name its own top.
      if (cv.isString()) classes << QStringLiteral("top") << cv.toString();
      else for (const QJsonValue& c : cv.toArray()) classes << c.toString();
      if (classes.isEmpty()) fail(place, QStringLiteral("a directory entry needs an 'objectClass'"));
      // The last class is the one stored with the object itself, so a list has to end with the
      // most specific class.
      p.cls = classes.last();
      p.parent = parentDn(p.dn);

      step = kAccountStep;
      // Users, computers and groups are accounts of the domain as well.
      p.isAccount = classes.contains(QLatin1String("user")) || classes.contains(QLatin1String("group")) ||
                    classes.contains(QLatin1String("computer"));
      // One pass over the fields: the account's columns, and the attributes to store.
      static const QSet<QString> kHandled = {QStringLiteral("dn"), QStringLiteral("objectClass"), QStringLiteral("objectGUID"),
                                             QStringLiteral("password"), QStringLiteral("account")};
      // Collected in the shape of an entry of "accounts", so prepareAccount serves both ways of
      // writing an account.
      QJsonObject acc;
      std::vector<std::pair<QString, QJsonValue>> fields;
      for (auto it = o.begin(); it != o.end(); ++it) {
        QString key = it.key();
        if (kHandled.contains(key)) continue;
        if (p.isAccount) {
          if (const char* col = accountColumnOf(key)) {
            acc.insert(QLatin1String(col), it.value());
            continue;
          }
          // A group's members go to the members table. An entry that is no account keeps "member"
          // as a plain attribute.
          if (key == QLatin1String("member")) continue;
        }
        fields.emplace_back(std::move(key), it.value());
      }
      if (p.isAccount) {
        if (!acc.contains(QLatin1String("name"))) fail(place, QStringLiteral("an account entry needs 'sAMAccountName'"));
        if (classes.contains(QLatin1String("group"))) {
          // Without a groupType the group is a global security group: 0x80000002, whose bits 0x4
          // and 0x1 are both clear. Bit 0x4 marks a domain local group and bit 0x1 a builtin one.
          const qint64 groupType = o.value(QLatin1String("groupType")).toInteger(qint64(qint32(0x80000002)));
          acc.insert(QStringLiteral("kind"), (groupType & 0x4) ? QStringLiteral("local") : QStringLiteral("global"));
          acc.insert(QStringLiteral("builtin"), bool(groupType & 0x1));
        } else if (!acc.contains(QLatin1String("flags"))) {
          // The usual flags of userAccountControl: 0x1000 for a workstation's account and 0x200
          // for a normal user.
          acc.insert(QStringLiteral("flags"), classes.contains(QLatin1String("computer")) ? 0x1000 : 0x200);
        }
        if (o.contains(QLatin1String("password"))) acc.insert(QStringLiteral("password"), o.value(QLatin1String("password")));
        if (o.contains(QLatin1String("member"))) acc.insert(QStringLiteral("members"), o.value(QLatin1String("member")));
        // The account's fields that no attribute mirrors (rid, kind, passwordHash, rights...).
        const QJsonObject extra = o.contains(QLatin1String("account"))
                                      ? object(o.value(QLatin1String("account")), place + QStringLiteral(".account")) : QJsonObject();
        // Added last, so a field of "account" replaces what the attributes or the class gave.
        for (auto it = extra.begin(); it != extra.end(); ++it) acc.insert(it.key(), it.value());
        prepareAccount(accounts, acc, place, p.account);
      } else if (o.contains(QLatin1String("account"))) {
        fail(place, QStringLiteral("only a user, group or computer entry has an 'account'"));
      }
      // A given GUID is kept; otherwise one is worked out from the dn.
      p.guid = o.value(QLatin1String("objectGUID")).toString(directoryGuid(p.dn));

      step = kAttributesStep;
      // The classes are stored as attribute values too, in their list order and with the "top"
      // added above.
      for (qsizetype i = 0; i < classes.size(); ++i) p.attrs.push_back({QStringLiteral("objectClass"), int(i), classes[i]});
      for (const auto& [key, value] : fields) {
        if (!value.isArray()) {
          p.attrs.push_back({key, 0, attributeValue(value, place, key)});
          continue;
        }
        const QJsonArray values = value.toArray();
        // The position in the list becomes ord, and an empty list stores nothing.
        for (qsizetype i = 0; i < values.size(); ++i) p.attrs.push_back({key, int(i), attributeValue(values[i], place, key)});
      }
    } catch (const ImportError& e) {
      // The error waits in the entry. Thrown on the worker it would end the program, and it would
      // come before the errors of entries not yet written.
      p.failedStep = step;
      p.error = e.message;
    } catch (const DbError& e) {
      p.failedStep = step;
      p.dbError = true;
      p.error = e.message;
    }
  }

  void importDirEntry(qint64 domainId, const Sam& sam, DirEntryPrep& p) {
    // A dn or class at fault is raised before the parent is looked up, since the lookup needs
    // them.
    p.raiseAt(kEntryStep);
    const QString& place = p.place;
    const qint64 parentId = parentObjectId(p.parent);
    if (!parentId) fail(place, QStringLiteral("parent '%1' is not in the directory (list parents first)").arg(p.parent));
    // Checked here to name the entry plainly, before an account is written for it.
    if (dirObjectId(p.dn)) fail(place, QStringLiteral("'%1' is listed twice").arg(p.dn));

    p.raiseAt(kAccountStep);
    // The account comes first because the object's row holds its id; 0 stands for none and is
    // stored as NULL.
    const qint64 accountId = p.isAccount ? writeAccount(sam, p.account, place) : 0;
    Stmt& s = statement("INSERT INTO dirobjects (domainId, dn, parentId, objectClass, guid, accountId) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    s.bind(1, domainId).bind(2, p.dn).bind(3, parentId).bind(4, p.cls).bind(5, p.guid);
    if (accountId) s.bind(6, accountId); else s.bindNull(6);
    s.run();
    const qint64 id = db_.lastInsertId();

    p.raiseAt(kAttributesStep);
    // The entry is not used again, so its rows are moved and not copied.
    attrs_ = std::move(p.attrs);
    writeAttrs(id);
  }

  // The entries of a domain's directory, converted on a worker thread while
  // this one writes the ones before.
  void importDirectory(qint64 domainId, const Sam& sam, const QJsonObject& o, const QString& place) {
    const QJsonValue v = o.value(QLatin1String("directory"));
    if (v.isUndefined()) return;
    const QString base = place + QStringLiteral(".directory");
    if (!v.isArray()) fail(base, QStringLiteral("expected an array"));
    const QJsonArray entries = v.toArray();
    // Loaded before the worker starts. From then on the worker reads its columns while this thread
    // adds just to its insert statements.
    const Table& accounts = table("accounts");
    // The function refers to base, entries and accounts, which are declared earlier and so outlive
    // the pipeline, also when an error ends the loop.
    Pipeline<DirEntryPrep> pipeline(entries.size(), [&](qsizetype i, DirEntryPrep& p) {
      p.place = base + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
      prepareDirEntry(accounts, entries[i], p);
    });
    for (qsizetype i = 0; i < entries.size(); ++i) importDirEntry(domainId, sam, pipeline.next());
  }

  static QVariant attributeValue(const QJsonValue& v, const QString& place, QStringView name) {
    // Directories spell booleans as these words; convert alone would store 1 or 0.
    if (v.isBool()) return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    return convert(v, Affinity::Any, place, name);
  }

  // Every account of a directory domain has its object, in the default container.
  void linkAccountsToDirectory(qint64 domainId, qint64 samId, const QString& domainDn) {
    // The accounts are gathered first, so the query is finished before objects are added to the
    // table that it tests.
    std::vector<AccountRef> rows;
    {
      Stmt s(db_, "SELECT a.id, a.name, a.kind, a.flags, a.builtin FROM accounts a "
                  "WHERE a.samId = ?1 AND NOT EXISTS (SELECT 1 FROM dirobjects d WHERE d.accountId = a.id) "
                  "ORDER BY a.kind, a.id");
      s.bind(1, samId);
      while (s.step()) rows.push_back({s.integer(0), s.text(1), s.text(2), s.integer(3), s.integer(4) != 0});
    }
    for (const AccountRef& r : rows) createAccountObject(db_, domainId, domainDn, r);
  }

  // ---- computers ----

  // A computer's entry with the fields its roles and its controller role imply.
  QJsonObject computerEntry(const QJsonObject& in, const QString& place) const {
    // Works on a copy and changes no member, because the worker calls it while the other thread
    // writes.
    QJsonObject o = in;
    const QString name = o.value(QLatin1String("name")).toString();
    if (name.isEmpty()) fail(place, QStringLiteral("a computer needs a 'name'"));

    // Without roles none of these fields are worked out, and the entry's own values or the
    // columns' defaults stand.
    if (o.contains(QLatin1String("roles"))) {
      quint32 bits = 0;
      for (const QJsonValue& r : o.value(QLatin1String("roles")).toArray()) {
        bool known = false;
        for (const auto& role : kRoles)
          if (r.toString() == QLatin1String(role.role)) {
            bits |= role.bits;
            known = true;
          }
        if (!known) fail(place + QStringLiteral(".roles"), QStringLiteral("unknown role '%1'").arg(r.toString()));
      }
      o.remove(QStringLiteral("roles"));
      // ["server"] gives 0x2, then 0x1000 and 0x1 are added: 0x1003. ["dc"] starts from 0x10 and
      // also gets the two server bits, ending at 0x9013.
      if (!(bits & 0x400000)) bits |= 0x1000;   // every non-9x machine is NT family
      bits |= 0x1;
      if (bits & (kDcBits | 0x8000)) bits |= 0x2 | 0x8000;
      // An explicit serverType wins over the roles, but productType and platformId below still
      // follow the roles' bits.
      if (!o.contains(QLatin1String("serverType"))) o.insert(QStringLiteral("serverType"), qint64(bits));
      // The product types of Windows: 1 workstation, 2 domain controller, 3 server.
      if (!o.contains(QLatin1String("productType")))
        o.insert(QStringLiteral("productType"), (bits & kDcBits) ? 2 : (bits & 0x8000) ? 3 : 1);
      if ((bits & 0x400000) && !o.contains(QLatin1String("platformId"))) o.insert(QStringLiteral("platformId"), 400);
    }
    // A domain's controller list has the last word on the type: it replaces even explicit values
    // of serverType and productType.
    const auto ctl = controllers_.constFind(name.toUpper());
    if (ctl != controllers_.constEnd()) {
      // Both controller bits are cleared so that just the listed one is set. From the base 0x1003
      // a primary becomes 0x900B and a backup 0x9013.
      const qint64 type = o.value(QLatin1String("serverType")).toInteger(0x1003) & ~qint64(kDcBits);
      o.insert(QStringLiteral("serverType"), type | 0x8000 | 0x2 | (ctl->second ? 0x8 : 0x10));
      o.insert(QStringLiteral("productType"), 2);
      if (!o.contains(QLatin1String("domain"))) o.insert(QStringLiteral("domain"), ctl->first);
    }
    // A sid that is present is kept even when empty, unlike a domain's.
    if (!o.contains(QLatin1String("sid"))) o.insert(QStringLiteral("sid"), derivedSid(name));
    return o;
  }

  // The rows of a computer and of its lists up to its logs, in the order they
  // are written: insert(table, entry, place, fixed, skip) writes one and
  // answers its id; ace(entry, place) completes a share's access entry.
  // Answers the computer's id.
  template <typename Insert, typename Ace>
  static qint64 computerRows(const QJsonObject& o, const QString& place, Insert&& insert, Ace&& ace) {
    // The worker and the writer both walk a computer through this function. That keeps their rows
    // in the same order, on which matching them up depends.
    static const QSet<QString> kChildren = {
        QStringLiteral("services"), QStringLiteral("shares"), QStringLiteral("sessions"), QStringLiteral("openFiles"),
        QStringLiteral("printers"), QStringLiteral("atJobs"), QStringLiteral("messages"), QStringLiteral("volumes"),
        QStringLiteral("files"), QStringLiteral("logs"), QStringLiteral("registry"), QStringLiteral("accounts"),
        QStringLiteral("policy"), QStringLiteral("rights")};
    static const QSet<QString> kNone;
    const qint64 id = insert("computers", o, place, Fixed{}, kChildren);
    // On the worker this id is 0 and merely holds the place; insertRow puts in the real one.
    const Fixed owner = {{"computerId", id}};
    auto owned = [&](const char* key, const char* tableName) {
      children(o, key, place, [&](const QJsonObject& c, const QString& p) { insert(tableName, c, p, owner, kNone); });
    };

    owned("services", "services");
    children(o, "shares", place, [&](const QJsonObject& c, const QString& p) {
      static const QSet<QString> kAcl = {QStringLiteral("acl")};
      const qint64 share = insert("shares", c, p, owner, kAcl);
      // Counts the entries of one list, so the order of access entries survives in the table.
      int ord = 0;
      children(c, "acl", p, [&](const QJsonObject& entry, const QString& ap) {
        // A copy, because ace may exchange the account for its SID.
        QJsonObject a = entry;
        ace(a, ap);
        insert("aces", a, ap, Fixed{{"shareId", share}, {"ord", ord++}}, kNone);
      });
    });
    owned("sessions", "sessions");
    owned("openFiles", "openfiles");
    children(o, "printers", place, [&](const QJsonObject& c, const QString& p) {
      static const QSet<QString> kJobs = {QStringLiteral("jobs")};
      const qint64 printer = insert("printers", c, p, owner, kJobs);
      children(c, "jobs", p, [&](const QJsonObject& j, const QString& jp) { insert("printjobs", j, jp, Fixed{{"printerId", printer}}, kNone); });
    });
    owned("atJobs", "atjobs");
    owned("messages", "messages");
    owned("volumes", "volumes");
    owned("files", "files");
    children(o, "logs", place, [&](const QJsonObject& c, const QString& p) {
      static const QSet<QString> kRecords = {QStringLiteral("records")};
      const qint64 log = insert("logs", c, p, owner, kRecords);
      // Numbers follow the last one used: a record numbered 5 and two without a number become 5, 6
      // and 7.
      qint64 next = 1;
      children(c, "records", p, [&](const QJsonObject& r, const QString& rp) {
        const qint64 number = r.contains(QLatin1String("recordNumber"))
                                  ? wholeNumber(r.value(QLatin1String("recordNumber")), 1, kMaxDword, rp + QStringLiteral(".recordNumber"))
                                  : next;
        // Concerns the counted numbers, which can step past the limit after a record that has the
        // largest one; given numbers are already checked.
        if (number > kMaxDword) fail(rp, QStringLiteral("record number past %1").arg(kMaxDword));
        next = number + 1;
        insert("events", r, rp, Fixed{{"logId", log}, {"recordNumber", number}}, kNone);
      });
    });
    return id;
  }

  // A computer converted on the worker: its entry, and its rows up to the
  // first one the worker cannot build (one naming an account, or in error).
  struct ComputerPrep {
    QString place;
    // False when the entry itself is at fault. importComputer then converts it again and raises
    // the error at its turn.
    bool entryReady = false;
    QJsonObject entry;
    std::vector<PreparedRow> rows;
  };
  // Thrown to leave computerRows at a row that needs the database. The rows before it stay usable.
  struct StopPreparing {};

  // Drops its errors on purpose: the writer converts the first row not prepared again and meets
  // the same error there, after all entries before it.
  void prepareComputer(const QJsonValue& v, ComputerPrep& p) const {
    try {
      p.entry = computerEntry(object(v, p.place), p.place);
      p.entryReady = true;
      computerRows(
          p.entry, p.place,
          [&](const char* tableName, const QJsonObject& e, const QString& place, const Fixed& fixed, const QSet<QString>& skip) {
            // Read without a lock, which works because importComputers loads the tables first and
            // none is added while the worker runs.
            const auto t = tables_.find(tableName);
            if (t == tables_.end()) throw StopPreparing{};
            // The row is built in place in the list. If building fails it is taken out again, so
            // the writer does not use half a row.
            PreparedRow& r = p.rows.emplace_back(PreparedRow{tableName, place, {}});
            try {
              buildRow(t->second, tableName, e, place, fixed, skip, r.row);
            } catch (...) {
              p.rows.pop_back();
              throw;
            }
            // No row exists yet, so there is no id to answer.
            return qint64(0);
          },
          [](const QJsonObject& a, const QString&) {
            // Turning an account's name into a SID takes a query, and the account may not be
            // written yet.
            if (a.contains(QLatin1String("account"))) throw StopPreparing{};
          });
    } catch (const ImportError&) {
    } catch (const DbError&) {
    } catch (const StopPreparing&) {
    }
  }

  // The computers, converted on a worker thread while this one writes the ones before.
  void importComputers(const QJsonObject& fx) {
    const QJsonValue v = fx.value(QLatin1String("computers"));
    if (v.isUndefined()) return;
    const QString base = QStringLiteral("computers");
    if (!v.isArray()) fail(base, QStringLiteral("expected an array"));
    const QJsonArray entries = v.toArray();
    // The worker reads the tables' columns only: every table a computer writes is known before it starts.
    for (const char* t : {"computers", "services", "shares", "aces", "sessions", "openfiles", "printers", "printjobs", "atjobs",
                          "messages", "volumes", "files", "logs", "events", "sams", "accounts"})
      table(t);
    Pipeline<ComputerPrep> pipeline(entries.size(), [&](qsizetype i, ComputerPrep& p) {
      p.place = base + QLatin1Char('[') + QString::number(i) + QLatin1Char(']');
      prepareComputer(entries[i], p);
    });
    // One next() for each entry, so the pipeline is not asked for more than it makes. An entry
    // that is not an object is refused here, at its turn.
    for (qsizetype i = 0; i < entries.size(); ++i) {
      ComputerPrep& p = pipeline.next();
      importComputer(object(entries[i], p.place), p.place, &p);
    }
  }

  // prep is null for a computer that the fixture does not list; its rows are then all converted
  // here.
  void importComputer(const QJsonObject& in, const QString& place, ComputerPrep* prep = nullptr) {
    const QJsonObject o = prep && prep->entryReady ? prep->entry : computerEntry(in, place);
    const QString name = o.value(QLatin1String("name")).toString();
    // From here on insertRow takes the worker's rows, beginning with the computer's own.
    prepared_ = prep ? &prep->rows : nullptr;
    preparedPos_ = 0;
    const qint64 id = computerRows(
        o, place,
        [&](const char* tableName, const QJsonObject& e, const QString& p, const Fixed& fixed, const QSet<QString>& skip) {
          return insertRow(tableName, e, p, fixed, skip);
        },
        [&](QJsonObject& a, const QString& ap) {
          if (!a.contains(QLatin1String("account"))) return;
          // The name is replaced by its SID before the row is built, because the table stores the
          // SID.
          a.insert(QStringLiteral("sid"), resolveSid(a.value(QLatin1String("account")).toString(), accountSamOf(name, o), ap));
          a.remove(QStringLiteral("account"));
        });
    // Ends the use of the worker's rows, which belong to computerRows alone; the rows below are
    // converted here.
    prepared_ = nullptr;

    // The account database: a controller shares its domain's, any other computer has its own.
    const bool dc = (o.value(QLatin1String("serverType")).toInteger(0) & kDcBits) != 0;
    Sam sam;
    if (dc) {
      sam = domainSams_.value(o.value(QLatin1String("domain")).toString().toUpper());
      // Without accounts or a policy, a controller of an unknown domain is accepted and has no
      // database.
      if (!sam.id && (o.contains(QLatin1String("accounts")) || o.contains(QLatin1String("policy"))))
        fail(place, QStringLiteral("controller of unknown domain '%1'").arg(o.value(QLatin1String("domain")).toString()));
    } else {
      const qint64 samId = insertRow("sams", {}, place, {{"computerId", id}});
      sam = {samId, o.value(QLatin1String("sid")).toString()};
      samsById_.insert(samId, sam);
    }
    // Lets "COMPUTER\name" be resolved from here on. For a controller that leads to the domain's
    // accounts.
    if (sam.id) computerSams_.insert(name.toUpper(), sam);
    if (o.contains(QLatin1String("policy")))
      update("sams", sam.id, object(o.value(QLatin1String("policy")), place + QStringLiteral(".policy")), place + QStringLiteral(".policy"));
    // On a controller these are added to the domain's database.
    children(o, "accounts", place, [&](const QJsonObject& a, const QString& p) { importAccount(sam, a, p); });
    // Comes after the accounts, so a right can be given to one of them by name.
    children(o, "rights", place, [&](const QJsonObject& r, const QString& p) {
      addRights(sam.id, resolveSid(r.value(QLatin1String("account")).toString(), sam.id, p), r.value(QLatin1String("rights")),
                p + QStringLiteral(".rights"));
    });
    if (o.contains(QLatin1String("registry"))) importRegistry(id, o.value(QLatin1String("registry")), place + QStringLiteral(".registry"));
  }

  // The database already entered for the computer, else the one of the domain its entry names,
  // else 0, in which no account is found.
  qint64 accountSamOf(const QString& computer, const QJsonObject& o) {
    const auto it = computerSams_.constFind(computer.toUpper());
    if (it != computerSams_.constEnd()) return it->id;
    return domainSams_.value(o.value(QLatin1String("domain")).toString().toUpper()).id;
  }

  // Controllers named by a domain and the local machine exist even when no computer entry lists them.
  void addMissingComputers() {
    // The keys are in upper case already, so after the local name is raised too, equal names are
    // removed as duplicates.
    QStringList names = controllers_.keys();
    Stmt l(db_, "SELECT computer FROM local WHERE id = 1");
    if (l.step()) names << l.text(0).toUpper();
    names.removeDuplicates();
    // The hash gives its keys in no fixed order; sorting makes the new computers' ids the same on
    // every import.
    names.sort();
    for (const QString& n : names) {
      Stmt s(db_, "SELECT 1 FROM computers WHERE name = ?1");
      s.bind(1, n);
      // Just the name is given: computerEntry adds the sid and, for a controller, its type and
      // domain.
      if (!s.step()) importComputer(QJsonObject{{QStringLiteral("name"), n}}, QStringLiteral("computer '%1'").arg(n));
    }
  }

  // ---- registry ----

  // The registry of a computer being imported is new: its keys are the ones
  // written so far, known by parent and by name as the world compares names
  // (ASCII letters without case).
  qint64 regKey(qint64 computerId, qint64 parentId, const QString& name) {
    // The folded name is for the lookup alone. "Software" and "SOFTWARE" are one key, stored in
    // the spelling that came first.
    QString folded = name;
    for (QChar& c : folded)
      if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
    // A new element starts at 0, which stands for a key not yet written. The reference is filled
    // in below, so nothing may be added to the hash before that.
    qint64& id = regKeys_[{parentId, folded}];
    if (id) return id;
    Stmt& ins = statement("INSERT INTO regkeys (computerId, parentId, name) VALUES (?1, ?2, ?3)");
    ins.bind(1, computerId);
    // Roots have parent 0 here and NULL in the table, which is how the exporter tells them.
    if (parentId) ins.bind(2, parentId); else ins.bindNull(2);
    ins.bind(3, name).run();
    id = db_.lastInsertId();
    return id;
  }

  static QString canonicalRoot(const QString& root, const QString& place, QString& prefix) {
    static const QHash<QString, QString> kRoots = {
        {QStringLiteral("HKLM"), QStringLiteral("HKEY_LOCAL_MACHINE")}, {QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("HKEY_LOCAL_MACHINE")},
        {QStringLiteral("HKU"), QStringLiteral("HKEY_USERS")},          {QStringLiteral("HKEY_USERS"), QStringLiteral("HKEY_USERS")},
        {QStringLiteral("HKCU"), QStringLiteral("HKEY_CURRENT_USER")},  {QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("HKEY_CURRENT_USER")},
        {QStringLiteral("HKCR"), QStringLiteral("HKEY_LOCAL_MACHINE")}, {QStringLiteral("HKEY_CLASSES_ROOT"), QStringLiteral("HKEY_LOCAL_MACHINE")},
    };
    // Root names are accepted in any case; the keys below them are left as written.
    const QString upper = root.toUpper();
    if (!kRoots.contains(upper)) fail(place, QStringLiteral("unknown registry root '%1'").arg(root));
    // The classes root is a view of HKLM\SOFTWARE\Classes.
    prefix = (upper == QLatin1String("HKCR") || upper == QLatin1String("HKEY_CLASSES_ROOT")) ? QStringLiteral("SOFTWARE\\Classes") : QString();
    return kRoots.value(upper);
  }

  void importRegistry(qint64 computerId, const QJsonValue& v, const QString& place) {
    // Roots are filed under parent 0 for each computer, so an entry left from the one before would
    // tie this computer's keys to that one's.
    regKeys_.clear();
    if (!v.isObject()) fail(place, QStringLiteral("expected an object of key paths"));
    const QJsonObject keys = v.toObject();
    for (auto it = keys.begin(); it != keys.end(); ++it) {
      const QString kp = place + QStringLiteral("[\"") + it.key() + QStringLiteral("\"]");
      // Empty parts are skipped, so a doubled or closing backslash makes no key.
      QStringList parts = it.key().split(QLatin1Char('\\'), Qt::SkipEmptyParts);
      if (parts.isEmpty()) fail(kp, QStringLiteral("empty key path"));
      QString prefix;
      const QString root = canonicalRoot(parts.takeFirst(), kp, prefix);
      // HKCR\.txt becomes SOFTWARE\Classes\.txt below HKEY_LOCAL_MACHINE.
      if (!prefix.isEmpty()) parts = prefix.split(QLatin1Char('\\')) + parts;
      qint64 key = regKey(computerId, 0, root);
      // Writes each key along the path unless an earlier path has done so, and ends with the id of
      // the last one, which takes the values.
      for (const QString& part : parts) key = regKey(computerId, key, part);
      if (!it.value().isObject()) fail(kp, QStringLiteral("expected an object of values"));
      const QJsonObject values = it.value().toObject();
      // Values are numbered as QJsonObject hands them out, which is by name and not by their order
      // in the document.
      int ord = 0;
      for (auto val = values.begin(); val != values.end(); ++val) {
        quint32 type = 0;
        const QByteArray data = registryValue(val.value(), kp + QLatin1Char('.') + val.key(), type);
        Stmt& s = statement("INSERT OR REPLACE INTO regvalues (keyId, name, type, data, ord) VALUES (?1, ?2, ?3, ?4, ?5)");
        // A null array is exchanged for an empty one, so a value without data is bound as empty
        // bytes.
        s.bind(1, key).bind(2, val.key()).bind(3, qint64(type)).bind(4, data.isNull() ? QByteArray("") : data).bind(5, ord++).run();
      }
    }
  }

  // A string is REG_SZ, a number REG_DWORD; {"type": "REG_...", "value": ...} spells any type.
  static QByteArray registryValue(const QJsonValue& v, const QString& place, quint32& type) {
    using namespace platform::registry;
    if (v.isString()) {
      type = REG_SZ;
      return encodeString(v.toString());
    }
    if (v.isDouble()) {
      type = REG_DWORD;
      // Signed and unsigned spellings meet in the cast: -1 and 4294967295 store the same four
      // bytes.
      return encodeDword(quint32(wholeNumber(v, kMinDword, kMaxDword, place)));
    }
    if (!v.isObject()) fail(place, QStringLiteral("expected a registry value"));
    const QJsonObject o = v.toObject();
    bool ok = false;
    type = typeFromName(o.value(QLatin1String("type")).toString(), &ok);
    if (!ok) fail(place, QStringLiteral("unknown registry type '%1'").arg(o.value(QLatin1String("type")).toString()));
    const QJsonValue value = o.value(QLatin1String("value"));
    switch (type) {
      case REG_SZ: case REG_EXPAND_SZ: return encodeString(value.toString());
      case REG_DWORD: return encodeDword(quint32(wholeNumber(value, kMinDword, kMaxDword, place + QStringLiteral(".value"))));
      case REG_QWORD:
        // The whole signed range is allowed. Numbers above it can be given in hex, which convert
        // reads as unsigned, or as the negative number with the same bits.
        return encodeQword(quint64(wholeNumber(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max(),
                                               place + QStringLiteral(".value"))));
      case REG_MULTI_SZ: {
        QStringList strings;
        for (const QJsonValue& s : value.toArray()) strings << s.toString();
        return encodeMultiString(strings);
      }
      // The remaining types hold raw bytes, in any form that bytes() reads, among them the base64
      // object that the exporter writes.
      default: return bytes(value, place);
    }
  }
};

}  // namespace

bool importFixture(Db& db, const QJsonObject& fixture, QString* error) {
  try {
    // Declared inside the try block, so an error destroys it uncommitted before a handler runs;
    // the rows written so far are then undone.
    Transaction tx(db);
    Importer(db).run(fixture);
    tx.commit();
    return true;
  } catch (const ImportError& e) {
    // error may be null, and the caller then learns of the failure by the answer alone.
    if (error) *error = e.message;
  } catch (const DbError& e) {
    if (error) *error = e.message;
  }
  return false;
}

}  // namespace platform::world
