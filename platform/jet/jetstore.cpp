#include "platform/jet/jetstore_p.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <sqlite3.h>

#include <cstring>
#include <memory>

namespace platform::jet::store {

namespace {

// How long a statement waits for another writer of the file to finish: a
// writer waits for the other's batch, a reader (the user at a search) only a
// moment, since a report writer never keeps readers out for long.
constexpr int kBusyTimeoutMs = 10000;
constexpr int kReadBusyTimeoutMs = 1000;
constexpr int kNewFilePageSize = 8192;

// Jet's types as the file declares them; the declared type is how a file
// opened later knows them again.
QString declaredType(const Field& f) {
  switch (f.type) {
    case FieldType::Integer: return QStringLiteral("INTEGER");
    case FieldType::AutoNumber: return QStringLiteral("INTEGER AUTONUMBER NOT NULL");
    case FieldType::Text: return QStringLiteral("VARCHAR(%1) COLLATE NOCASE").arg(f.size > 0 ? f.size : 255);
    case FieldType::Memo: return QStringLiteral("TEXT COLLATE NOCASE");
    case FieldType::Date: return QStringLiteral("DATETIME");
  }
  return QStringLiteral("TEXT");
}

Field fieldOf(const QString& name, const QString& declared) {
  const QString type = declared.trimmed().toUpper();
  Field f{name, FieldType::Memo, 0};
  static const QRegularExpression sized(QStringLiteral("^(VAR)?CHAR\\s*\\((\\d+)\\)"));
  if (type.contains(QLatin1String("AUTONUMBER")) || type == QLatin1String("COUNTER")) {
    f.type = FieldType::AutoNumber;
  } else if (type.contains(QLatin1String("INT"))) {
    f.type = FieldType::Integer;
  } else if (const auto m = sized.match(type); m.hasMatch()) {
    f.type = FieldType::Text;
    f.size = m.captured(2).toInt();
  } else if (type.startsWith(QLatin1String("DATE"))) {
    f.type = FieldType::Date;
  }
  return f;
}

// Texts compare without regard to case just as the engine's own NOCASE
// does (ASCII letters folded, up to the first NUL of the first text, then
// the shorter first), only eight bytes at a time where they agree: an index
// of texts is searched with many such compares, most of them between texts
// that agree for long. The file's indexes keep the engine's order, so any
// other program reads them as ever.
unsigned char folded(unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; }

int compareNoCase(void*, int size1, const void* text1, int size2, const void* text2) {
  const auto* a = static_cast<const unsigned char*>(text1);
  const auto* b = static_cast<const unsigned char*>(text2);
  const int n = std::min(size1, size2);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    quint64 x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    const bool hasNul = ((x - 0x0101010101010101ULL) & ~x & 0x8080808080808080ULL) != 0;
    if (x != y || hasNul) break;
  }
  int order = 0;
  for (; i < n; ++i) {
    if (a[i] == 0 || folded(a[i]) != folded(b[i])) {
      order = int(folded(a[i])) - int(folded(b[i]));
      break;
    }
  }
  return order != 0 ? order : size1 - size2;
}

// An index of a table is named "<table>.<index>" in the file, since the
// file's index names are one name space and each table's are its own.
QString fileIndexName(const QString& table, const QString& index) { return table + QLatin1Char('.') + index; }

// How many rows one INSERT statement takes.
constexpr size_t kRowsPerInsert = 64;
// How many INSERT statements a file keeps prepared.
constexpr size_t kInsertsKept = 32;

}  // namespace

// One prepared statement, finalized when it goes out of scope.
class Statement {
public:
  Statement(sqlite3* db, const QString& sql) {
    const QByteArray utf8 = sql.toUtf8();
    code_ = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  int code() const { return code_; }
  sqlite3_stmt* get() const { return stmt_; }

  void bind(int i, const QVariant& v) {
    if (!v.isValid() || v.isNull()) {
      sqlite3_bind_null(stmt_, i);
      return;
    }
    switch (v.typeId()) {
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Short:
      case QMetaType::UShort:
      case QMetaType::Bool: sqlite3_bind_int64(stmt_, i, v.toLongLong()); return;
      case QMetaType::Double: sqlite3_bind_double(stmt_, i, v.toDouble()); return;
      case QMetaType::QDateTime: bindText(i, dateText(v.toDateTime())); return;
      default: bindText(i, v.toString()); return;
    }
  }
  void bindText(int i, const QString& s) {
    // ASCII is handed over as the file stores it, without a conversion in the engine.
    if (QtPrivate::isAscii(s)) {
      const QByteArray ascii = s.toLatin1();
      sqlite3_bind_text(stmt_, i, ascii.constData(), int(ascii.size()), SQLITE_TRANSIENT);
      return;
    }
    sqlite3_bind_text16(stmt_, i, s.utf16(), int(s.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
  }
  // Binds v as bind does, but a text is only noted: bindKept binds it, as
  // long as v lives. forgetKept forgets what was noted for the next run.
  void keep(int i, const QVariant& v) {
    if (v.typeId() != QMetaType::QString) {
      bind(i, v);
      return;
    }
    const QString& s = *static_cast<const QString*>(v.constData());
    keptAt_.push_back({i, &s});
    keptChars_ += size_t(s.size());
  }
  // An ASCII text is handed over as the file stores it, from the
  // statement's own buffer, without a copy in the engine; any other text
  // as bindText hands it.
  void bindKept() {
    if (keptChars_ > keptCapacity_) {
      kept_ = std::make_unique<char[]>(keptChars_);
      keptCapacity_ = keptChars_;
    }
    char* out = kept_.get();
    for (const KeptText& k : keptAt_) {
      const char16_t* in = QStringView(*k.text).utf16();
      const qsizetype n = k.text->size();
      char16_t all = 0;
      for (qsizetype c = 0; c < n; ++c) {
        all |= in[c];
        out[c] = char(in[c]);
      }
      if (all < 0x80) {
        sqlite3_bind_text(stmt_, k.index, out, int(n), SQLITE_STATIC);
        out += n;
      } else {
        bindText(k.index, *k.text);
      }
    }
  }
  void forgetKept() {
    keptAt_.clear();
    keptChars_ = 0;
  }
  QString text(int col) const {
    switch (sqlite3_column_type(stmt_, col)) {
      case SQLITE_NULL: return {};
      case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(stmt_, col));
      case SQLITE_FLOAT: return QString::number(sqlite3_column_double(stmt_, col));
      default: {
        const auto* p = static_cast<const char16_t*>(sqlite3_column_text16(stmt_, col));
        return p ? QString::fromUtf16(p, sqlite3_column_bytes16(stmt_, col) / 2) : QString();
      }
    }
  }

private:
  struct KeptText {
    int index;
    const QString* text;
  };
  sqlite3_stmt* stmt_ = nullptr;
  int code_ = SQLITE_OK;
  std::unique_ptr<char[]> kept_;
  size_t keptCapacity_ = 0;
  size_t keptChars_ = 0;
  std::vector<KeptText> keptAt_;
};

namespace {

struct ProgressState {
  const std::function<bool(int)>* progress = nullptr;
  const std::vector<QStringList>* rows = nullptr;
  int maxRows = 0;
  int ticks = 0;
  int ticksAtFirstRow = -1;
  int percent = 0;
};

// While a statement works through its rows before the first one is ready,
// the bar creeps toward the half; from the first row on it creeps on toward
// the end, and never stays behind the share of the most rows read that have
// been read. Stopping the search interrupts it.
int onProgress(void* p) {
  auto* state = static_cast<ProgressState*>(p);
  ++state->ticks;
  if (state->rows->empty()) {
    state->percent = std::min(49, state->ticks / 4);
  } else {
    if (state->ticksAtFirstRow < 0) state->ticksAtFirstRow = state->ticks;
    const qsizetype found = qsizetype(state->rows->size());
    const int byRows = state->maxRows > 0 ? int(49 * std::min<qsizetype>(found, state->maxRows) / state->maxRows) : 0;
    state->percent = 50 + std::max(byRows, std::min(49, (state->ticks - state->ticksAtFirstRow) / 4));
  }
  return (*state->progress)(state->percent) ? 0 : 1;
}

}  // namespace

QString quoted(const QString& name) {
  QString q = name;
  q.replace(QLatin1Char('"'), QLatin1String("\"\""));
  return QLatin1Char('"') + q + QLatin1Char('"');
}

std::unique_ptr<File> File::open(const QString& path, bool readOnly, bool create, Outcome& outcome) {
  std::unique_ptr<File> f(new File);
  f->readOnly_ = readOnly;
  int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  if (create) flags |= SQLITE_OPEN_CREATE;
  const int rc = sqlite3_open_v2(path.toUtf8().constData(), &f->db_, flags | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    outcome = f->failure(rc);
    return nullptr;
  }
  sqlite3_create_collation(f->db_, "NOCASE", SQLITE_UTF8, nullptr, compareNoCase);
  sqlite3_busy_timeout(f->db_, readOnly ? kReadBusyTimeoutMs : kBusyTimeoutMs);
  sqlite3_extended_result_codes(f->db_, 1);
  // A new file takes pages larger than the engine's own: a row goes into its
  // table and every index of it, and fewer, fuller pages mean fewer levels to
  // pass and fewer pages to split and to write. It is said before the file
  // has its first page, which fixes it for good; a file opened again keeps its own.
  if (create) f->exec(QStringLiteral("PRAGMA page_size=%1").arg(kNewFilePageSize));
  // A file that is not a database shows itself at the first read.
  if (Statement probe(f->db_, QStringLiteral("SELECT count(*) FROM sqlite_master")); probe.code() != SQLITE_OK) {
    outcome = f->failure(probe.code());
    return nullptr;
  } else if (const int step = sqlite3_step(probe.get()); step != SQLITE_ROW) {
    outcome = f->failure(step);
    return nullptr;
  }
  if (!readOnly && sqlite3_db_readonly(f->db_, "main") == 1) {
    outcome = {Failure::ReadOnly, QStringLiteral("The file is read-only.")};
    return nullptr;
  }
  if (!readOnly) {
    // Rows go in one small transaction per object: the write-ahead journal
    // keeps each from waiting for the disk, and two writers take turns.
    // Two writers opening the file at once both ask for the journal; SQLite
    // refuses one of them at once rather than let it wait, so it asks again.
    QDeadlineTimer patience(kBusyTimeoutMs);
    Outcome o;
    while ((o = f->exec(QStringLiteral("PRAGMA journal_mode=WAL"))).failure == Failure::Busy && !patience.hasExpired())
      sqlite3_sleep(10);
    if (o) {
      outcome = o;
      return nullptr;
    }
    f->exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    // The journal goes back into the file once it holds 4000 pages instead
    // of 1000: the pages that many batches change (an index's last pages)
    // are copied back fewer times, and the disk is flushed less often.
    f->exec(QStringLiteral("PRAGMA wal_autocheckpoint=4000"));
    // Rows appended go into every index of their table, all over it: a
    // writer keeps 16 MB of the file's pages instead of 2.
    f->exec(QStringLiteral("PRAGMA cache_size=-16384"));
    f->wal_ = true;
  }
  return f;
}

std::unique_ptr<File> File::memory(Outcome& outcome) {
  std::unique_ptr<File> f(new File);
  const int rc = sqlite3_open_v2(":memory:", &f->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) {
    outcome = f->failure(rc);
    return nullptr;
  }
  sqlite3_create_collation(f->db_, "NOCASE", SQLITE_UTF8, nullptr, compareNoCase);
  return f;
}

File::File() = default;

File::~File() {
  inserts_.clear();
  if (!db_) return;
  // The last writer to close puts the file back on its own, journal-less; a
  // writer that still has it open keeps the journal, and so does this one then.
  if (wal_) exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
  sqlite3_close_v2(db_);
}

Outcome File::failure(int code) const {
  Outcome o;
  o.message = QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
  if (o.message.isEmpty() || o.message == QLatin1String("not an error")) o.message = QString::fromUtf8(sqlite3_errstr(code));
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT: o.failure = Failure::NotADatabase; break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: o.failure = Failure::CantOpen; break;
    case SQLITE_READONLY: o.failure = Failure::ReadOnly; break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: o.failure = Failure::Busy; break;
    case SQLITE_FULL: o.failure = Failure::Full; break;
    case SQLITE_IOERR: o.failure = Failure::DiskIo; break;
    case SQLITE_CONSTRAINT: o.failure = Failure::Constraint; break;
    case SQLITE_INTERRUPT: o.failure = Failure::Interrupted; break;
    default: o.failure = Failure::Other; break;
  }
  return o;
}

Outcome File::exec(const QString& sql) {
  const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? Outcome{} : failure(rc);
}

QStringList File::objectNames(bool views) const {
  QStringList names;
  Statement s(db_, QStringLiteral("SELECT name FROM sqlite_master WHERE type = ?1 AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
  s.bindText(1, views ? QStringLiteral("view") : QStringLiteral("table"));
  while (sqlite3_step(s.get()) == SQLITE_ROW) names << s.text(0);
  return names;
}

bool File::exists(const QString& name) const {
  Statement s(db_, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table', 'view') AND name = ?1 COLLATE NOCASE"));
  s.bindText(1, name);
  return sqlite3_step(s.get()) == SQLITE_ROW;
}

Outcome File::fields(const QString& table, std::vector<Field>& out) const {
  out.clear();
  if (auto it = fieldCache_.constFind(table.toLower()); it != fieldCache_.constEnd()) {
    out = *it;
    return {};
  }
  if (!exists(table)) return {Failure::NoSuchObject, table};
  Statement s(db_, QStringLiteral("SELECT name, type FROM pragma_table_info(?1)"));
  s.bindText(1, table);
  while (sqlite3_step(s.get()) == SQLITE_ROW) out.push_back(fieldOf(s.text(0), s.text(1)));
  fieldCache_.insert(table.toLower(), out);
  return {};
}

std::vector<IndexDef> File::indexes(const QString& table) const {
  std::vector<IndexDef> out;
  Statement list(db_, QStringLiteral("SELECT name, \"unique\", origin FROM pragma_index_list(?1) ORDER BY seq DESC"));
  list.bindText(1, table);
  const QString prefix = table + QLatin1Char('.');
  while (sqlite3_step(list.get()) == SQLITE_ROW) {
    IndexDef index;
    const QString fileName = list.text(0);
    index.unique = list.text(1) == QLatin1String("1");
    index.primaryKey = list.text(2) == QLatin1String("pk");
    if (index.primaryKey) {
      // The key keeps the name its constraint gave it in the table's statement.
      Statement def(db_, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?1"));
      def.bindText(1, table);
      static const QRegularExpression named(QStringLiteral("CONSTRAINT\\s+\"((?:[^\"]|\"\")*)\"\\s+PRIMARY KEY"));
      const auto m = sqlite3_step(def.get()) == SQLITE_ROW ? named.match(def.text(0)) : QRegularExpressionMatch();
      index.name = m.hasMatch() ? m.captured(1).replace(QLatin1String("\"\""), QLatin1String("\"")) : QStringLiteral("PrimaryKey");
    } else {
      index.name = fileName.startsWith(prefix) ? fileName.mid(prefix.size()) : fileName;
    }
    Statement cols(db_, QStringLiteral("SELECT name FROM pragma_index_info(?1) ORDER BY seqno"));
    cols.bindText(1, fileName);
    while (sqlite3_step(cols.get()) == SQLITE_ROW) index.fields << cols.text(0);
    out.push_back(index);
  }
  return out;
}

Outcome File::createTable(const TableDef& table) {
  QStringList parts;
  for (const Field& f : table.fields) parts << quoted(f.name) + QLatin1Char(' ') + declaredType(f);
  QStringList statements;
  for (const IndexDef& index : table.indexes) {
    QStringList cols;
    for (const QString& c : index.fields) cols << quoted(c);
    if (index.primaryKey) {
      parts << QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(quoted(index.name), cols.join(QStringLiteral(", ")));
    } else {
      statements << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
                             quoted(fileIndexName(table.name, index.name)), quoted(table.name),
                             cols.join(QStringLiteral(", ")));
    }
  }
  statements.prepend(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(table.name), parts.join(QStringLiteral(", "))));
  if (Outcome o = exec(QStringLiteral("BEGIN IMMEDIATE")); o) return o;
  // Asked inside the transaction: another writer of the file may have made it a moment ago.
  if (exists(table.name)) {
    exec(QStringLiteral("ROLLBACK"));
    return {Failure::ObjectExists, table.name};
  }
  for (const QString& sql : statements) {
    if (Outcome o = exec(sql); o) {
      exec(QStringLiteral("ROLLBACK"));
      return o;
    }
  }
  fieldCache_.remove(table.name.toLower());
  return exec(QStringLiteral("COMMIT"));
}

Outcome File::createView(const QString& name, const QString& sql) {
  return exec(QStringLiteral("CREATE VIEW %1 AS %2").arg(quoted(name), sql));
}

QString File::autoNumberField(const QString& table) const {
  std::vector<Field> all;
  fields(table, all);
  for (const Field& f : all)
    if (f.type == FieldType::AutoNumber) return f.name;
  return {};
}

Statement* File::insertStatement(const QString& key, const std::function<QString()>& sql, Outcome& outcome) {
  if (auto it = inserts_.find(key); it != inserts_.end()) return it->second.get();
  auto made = std::make_unique<Statement>(db_, sql());
  if (made->code() != SQLITE_OK) {
    outcome = failure(made->code());
    return nullptr;
  }
  // A writer of many kinds of rows keeps only the statements it used last.
  if (inserts_.size() >= kInsertsKept) inserts_.clear();
  return inserts_.emplace(key, std::move(made)).first->second.get();
}

namespace {

// True when every row has one and the same text for field c.
bool sameTextInEveryRow(const std::vector<QVariantList>& rows, int c) {
  if (rows.size() < 2 || c >= rows.front().size() || rows.front()[c].typeId() != QMetaType::QString) return false;
  const QString& first = *static_cast<const QString*>(rows.front()[c].constData());
  return std::all_of(rows.begin() + 1, rows.end(), [&](const QVariantList& row) {
    return c < row.size() && row[c].typeId() == QMetaType::QString && *static_cast<const QString*>(row[c].constData()) == first;
  });
}

// The most rows one statement takes for count rows still to go: a full
// statement, or else the largest power of two, so that a few statements
// serve every batch.
size_t rowsInStatement(size_t count) {
  if (count >= kRowsPerInsert) return kRowsPerInsert;
  size_t n = 1;
  while (n * 2 <= count) n *= 2;
  return n;
}

}  // namespace

// Rows go in inside the caller's transaction. An AutoNumber field that the
// caller leaves out gets the row's own number, which follows the largest so
// far: the file numbers its rows that way too, so the row's number is left
// to it and checked against the field's.
//
// Rows go in many to a statement: the statement's cursors stay where the
// last row went, so a row that follows its table's and indexes' last entries
// is appended without a search from the top of each tree. A text that every
// row of a batch has (a writer's time stamp, say) is bound once per statement.
// A refused row takes the whole transaction back with it (OR ROLLBACK), as
// every caller rolls the transaction back on a failure anyway; that spares
// the statement its own journal of the pages it changes.
Outcome File::insertRows(const QString& table, const QStringList& fields, const std::vector<QVariantList>& rows) {
  std::vector<Field> known;
  if (Outcome o = this->fields(table, known); o) return o;
  for (const QString& name : fields) {
    if (std::none_of(known.begin(), known.end(), [&](const Field& f) { return f.name.compare(name, Qt::CaseInsensitive) == 0; }))
      return {Failure::NoSuchField, name};
  }
  const QString autoField = autoNumberField(table);
  const bool numbered = !autoField.isEmpty() && !fields.contains(autoField, Qt::CaseInsensitive);
  QStringList names;
  if (numbered) names << quoted(autoField);
  for (const QString& f : fields) names << quoted(f);
  // Parameters: first the texts every row shares, then each row's own values.
  std::vector<bool> shared(size_t(fields.size()));
  QString sharedMask;
  int sharedCount = 0;
  for (int c = 0; c < fields.size(); ++c) {
    shared[size_t(c)] = sameTextInEveryRow(rows, c);
    sharedCount += shared[size_t(c)] ? 1 : 0;
    sharedMask += shared[size_t(c)] ? QLatin1Char('s') : QLatin1Char('r');
  }
  const int perRow = (numbered ? 1 : 0) + int(fields.size()) - sharedCount;
  qint64 next = 0;
  if (numbered) {
    Statement top(db_, QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM %1").arg(quoted(table)));
    if (top.code() != SQLITE_OK) return failure(top.code());
    if (const int rc = sqlite3_step(top.get()); rc != SQLITE_ROW) return failure(rc);
    next = sqlite3_column_int64(top.get(), 0);
  }
  const QString head = QStringLiteral("INSERT OR ROLLBACK INTO %1 (%2) VALUES ").arg(quoted(table), names.join(QLatin1Char(',')));
  const auto sqlOf = [&](size_t count) {
    QString sql = head;
    for (size_t r = 0; r < count; ++r) {
      int own = sharedCount + 1 + int(r) * perRow;
      int common = 1;
      QStringList marks;
      if (numbered) marks << QLatin1Char('?') + QString::number(own++);
      for (const bool s : shared) marks << QLatin1Char('?') + QString::number(s ? common++ : own++);
      sql += (r ? QStringLiteral(",(") : QStringLiteral("(")) + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return sql;
  };
  static const QVariant kNone;   // a field the row has no value for
  for (size_t first = 0; first < rows.size();) {
    const size_t count = rowsInStatement(rows.size() - first);
    Outcome made;
    Statement* insert = insertStatement(head + QLatin1Char('|') + sharedMask + QLatin1Char('|') + QString::number(count),
                                        [&] { return sqlOf(count); }, made);
    if (!insert) return made;
    insert->forgetKept();
    int common = 1;
    for (int c = 0; c < fields.size(); ++c)
      if (shared[size_t(c)]) insert->keep(common++, rows[first][c]);
    int i = sharedCount + 1;
    for (size_t r = first; r < first + count; ++r) {
      const QVariantList& row = rows[r];
      if (numbered) sqlite3_bind_int64(insert->get(), i++, ++next);
      for (int c = 0; c < fields.size(); ++c)
        if (!shared[size_t(c)]) insert->keep(i++, c < row.size() ? row[c] : kNone);
    }
    insert->bindKept();
    const int rc = sqlite3_step(insert->get());
    sqlite3_reset(insert->get());
    if (rc != SQLITE_DONE) return failure(rc);
    if (numbered && sqlite3_last_insert_rowid(db_) != next)
      return {Failure::Other, QStringLiteral("The rows of %1 are numbered out of step with the file.").arg(table)};
    first += count;
  }
  return {};
}

Outcome File::appendRows(const QString& table, const QStringList& fields, const std::vector<QVariantList>& rows) {
  if (rows.empty()) return {};
  if (Outcome o = exec(QStringLiteral("BEGIN IMMEDIATE")); o) return o;
  if (Outcome o = insertRows(table, fields, rows); o) {
    exec(QStringLiteral("ROLLBACK"));
    return o;
  }
  return exec(QStringLiteral("COMMIT"));
}

Outcome File::appendNumberedRow(const QString& table, const QStringList& fields, const QVariantList& values,
                                const QString& numberField, const std::vector<std::pair<QString, QString>>& numberedBy,
                                qint64 limit, qint64& number) {
  if (Outcome o = exec(QStringLiteral("BEGIN IMMEDIATE")); o) return o;
  const auto fail = [this](Outcome o) {
    exec(QStringLiteral("ROLLBACK"));
    return o;
  };
  qint64 top = 0;
  for (const auto& [other, field] : numberedBy) {
    if (!exists(other)) continue;
    // Rows are only ever added to these tables: the rows added since the last
    // number (by this run or another) are read, not the whole table again.
    NumberSeen& seen = numbersSeen_[other + QLatin1Char('\n') + field];
    Statement s(db_, QStringLiteral("SELECT MAX(rowid), MAX(%1) FROM %2 WHERE rowid > ?1").arg(quoted(field), quoted(other)));
    if (s.code() != SQLITE_OK) return fail(failure(s.code()));
    sqlite3_bind_int64(s.get(), 1, seen.lastRow);
    if (const int rc = sqlite3_step(s.get()); rc != SQLITE_ROW) return fail(failure(rc));
    if (sqlite3_column_type(s.get(), 0) != SQLITE_NULL) {
      seen.lastRow = std::max(seen.lastRow, sqlite3_column_int64(s.get(), 0));
      seen.highest = std::max(seen.highest, sqlite3_column_int64(s.get(), 1));
    }
    top = std::max(top, seen.highest);
  }
  if (top + 1 > limit) return fail({Failure::Constraint, QStringLiteral("Overflow")});
  number = top + 1;
  QVariantList row = values;
  row << number;
  if (Outcome o = insertRows(table, QStringList(fields) << numberField, {row}); o) return fail(o);
  return exec(QStringLiteral("COMMIT"));
}

Outcome File::distinct(const QString& table, const QString& field, const QString& whereField,
                       const QString& whereValue, QStringList& out) const {
  out.clear();
  QString sql = QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(quoted(field), quoted(table));
  if (!whereField.isEmpty()) sql += QStringLiteral(" WHERE %1 = ?1").arg(quoted(whereField));
  Statement s(db_, sql);
  if (s.code() != SQLITE_OK) return failure(s.code());
  if (!whereField.isEmpty()) s.bindText(1, whereValue);
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) out << s.text(0);
  return rc == SQLITE_DONE ? Outcome{} : failure(rc);
}

Outcome File::readRows(const QString& table, std::vector<QStringList>& out) const {
  return select(QStringLiteral("SELECT * FROM %1").arg(quoted(table)), {}, out, {});
}

qint64 File::rowCount(const QString& table) const {
  if (!exists(table)) return -1;
  Statement s(db_, QStringLiteral("SELECT count(*) FROM %1").arg(quoted(table)));
  return sqlite3_step(s.get()) == SQLITE_ROW ? sqlite3_column_int64(s.get(), 0) : -1;
}

bool File::hasRows(const QString& table) const {
  if (!exists(table)) return false;
  Statement s(db_, QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(quoted(table)));
  return sqlite3_step(s.get()) == SQLITE_ROW;
}

Outcome File::select(const QString& sql, const QVariantList& parameters, std::vector<QStringList>& rows,
                     const std::function<bool(int)>& progress, int maxRows) const {
  rows.clear();
  Statement s(db_, sql);
  if (s.code() != SQLITE_OK) return failure(s.code());
  for (int i = 0; i < parameters.size(); ++i) s.bind(i + 1, parameters[i]);
  ProgressState state{&progress, &rows, maxRows};
  if (progress) sqlite3_progress_handler(db_, 20000, onProgress, &state);
  const int columns = sqlite3_column_count(s.get());
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
    QStringList row;
    row.reserve(columns);
    for (int c = 0; c < columns; ++c) row << s.text(c);
    rows.push_back(std::move(row));
    if (rows.size() == 1 && progress && !progress(state.percent = 50)) {
      rc = SQLITE_INTERRUPT;
      break;
    }
    if (maxRows > 0 && rows.size() > size_t(maxRows)) {
      rc = SQLITE_DONE;
      break;
    }
  }
  if (progress) sqlite3_progress_handler(db_, 0, nullptr, nullptr);
  if (rc != SQLITE_DONE) {
    rows.clear();
    return failure(rc);
  }
  return {};
}

}  // namespace platform::jet::store
