#include "platform/world/sidetable_p.h"

#include "platform/world/db.h"

#include <QFile>

#include <cstring>

namespace platform::world {

namespace {

// Rows travel to the writing thread in chunks of about this many bytes, a
// few at a time, so memory stays flat however many rows there are.
constexpr size_t kChunkBytes = 1 << 20;
constexpr size_t kChunksAhead = 4;
// Rows go into the table this many per statement.
constexpr int kRows = 32;

void removeFiles(const QString& path) {
  QFile::remove(path);
  QFile::remove(path + QStringLiteral("-journal"));
}

// A text's or a blob's cell: its length, then its bytes.
void putBytes(char* at, QByteArrayView bytes) {
  const quint32 n = quint32(bytes.size());
  std::memcpy(at, &n, sizeof n);
  if (n) std::memcpy(at + sizeof n, bytes.data(), n);
}

}  // namespace

SideTable::SideTable(Db& world, const char* table, Tap tap)
    : world_(world), table_(table), tap_(std::move(tap)), path_(world.path() + QLatin1Char('-') + QLatin1String(table)) {
  removeFiles(path_);
  QString error;
  side_ = Db::scratch(path_, &error);
  if (!side_) throw DbError{error};
  try {
    Stmt s(world, "SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ?1");
    s.bind(1, QString::fromLatin1(table_));
    if (!s.step()) throw DbError{QStringLiteral("the world has no table %1").arg(QLatin1String(table_))};
    side_->exec(s.text(0).toUtf8().constData());
    // The copy moves whole records only between tables with the same indexes.
    Stmt i(world, "SELECT sql FROM main.sqlite_master WHERE type = 'index' AND tbl_name = ?1 AND sql IS NOT NULL");
    i.bind(1, QString::fromLatin1(table_));
    while (i.step()) side_->exec(i.text(0).toUtf8().constData());
    columns_ = columnsOf(world, table_);
  } catch (const DbError&) {
    side_.reset();
    removeFiles(path_);
    throw;
  }
  thread_ = std::thread([this] { writing(); });
  if (tap_) tapThread_ = std::thread([this] { tapping(); });
}

SideTable::~SideTable() {
  stop();
  side_.reset();
  if (attached_) {
    try {
      detach();
    } catch (const DbError&) {
      // The world's connection lets go of the file when it closes.
    }
  }
  removeFiles(path_);
}

void SideTable::detach() {
  world_.exec(QByteArray("DETACH DATABASE side_" + table_).constData());
  attached_ = false;
}

char* SideRows::grow(char type, qsizetype size) {
  const qsizetype at = bytes_.size();
  bytes_.resize(at + 1 + size);
  char* cell = bytes_.data() + at;
  *cell = type;
  return cell + 1;
}

qsizetype SideRows::integer(qint64 v) {
  char* at = grow(SideCell::Integer, sizeof v);
  std::memcpy(at, &v, sizeof v);
  return at - bytes_.constData();
}

void SideRows::setInteger(qsizetype at, qint64 v) { std::memcpy(bytes_.data() + at, &v, sizeof v); }

void SideRows::real(double v) { std::memcpy(grow(SideCell::Real, sizeof v), &v, sizeof v); }

void SideRows::text(QByteArrayView utf8) { putBytes(grow(SideCell::Text, qsizetype(sizeof(quint32)) + utf8.size()), utf8); }

void SideRows::blob(QByteArrayView bytes) { putBytes(grow(SideCell::Blob, qsizetype(sizeof(quint32)) + bytes.size()), bytes); }

void SideRows::null() { grow(SideCell::Null, 0); }

void SideRows::clear() {
  bytes_.resize(0);
  rows_ = 0;
}

void SideTable::add(const SideRows& rows) {
  filling_.bytes_.append(rows.bytes_);
  filling_.rows_ += rows.rows_;
  if (filling_.bytes_.size() >= qsizetype(kChunkBytes)) send();
}

void SideTable::send() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return sent_.size() < kChunksAhead || fault_; });
  if (fault_) raiseFault();
  sent_.push_back(std::move(filling_));
  filling_ = Chunk();
  if (!spare_.empty()) {
    filling_ = std::move(spare_.back());
    spare_.pop_back();
  }
  filling_.bytes_.reserve(qsizetype(kChunkBytes + kChunkBytes / 4));
  changed_.notify_all();
}

void SideTable::raiseFault() { throw DbError{*fault_, faultCode_}; }

// Reads the rows back, a row's values at a time.
template <typename F>
void SideTable::forEachRow(const Chunk& rows, int columns, F&& f) {
  const char* at = rows.bytes_.constData();
  const auto take = [&](auto& v) {
    std::memcpy(&v, at, sizeof v);
    at += sizeof v;
  };
  std::vector<SideCell> row(static_cast<size_t>(columns));
  for (qsizetype r = 0; r < rows.rows_; ++r) {
    for (SideCell& c : row) {
      c.type = SideCell::Type(*at++);
      quint32 n = 0;
      switch (c.type) {
        case SideCell::Integer: take(c.integer); break;
        case SideCell::Real: take(c.real); break;
        case SideCell::Text:
        case SideCell::Blob:
          take(n);
          c.bytes = QByteArrayView(at, n);
          at += n;
          break;
        case SideCell::Null: break;
      }
    }
    f(row.data());
  }
}

void SideTable::writing() {
  try {
    side_->exec("BEGIN");
    for (;;) {
      Chunk chunk;
      std::function<void()> then;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !sent_.empty() || finishing_ || whenWritten_; });
        if (sent_.empty() && !whenWritten_) break;
        if (sent_.empty()) {
          then = std::move(whenWritten_);
          whenWritten_ = nullptr;
        } else {
          chunk = std::move(sent_.front());
          sent_.pop_front();
        }
      }
      changed_.notify_all();
      if (!then) write(chunk);
      passOn(std::move(chunk), std::move(then));
    }
    side_->exec("COMMIT");
  } catch (const DbError& e) {
    std::lock_guard lock(mutex_);
    fault_ = e.message;
    faultCode_ = e.code;
    sent_.clear();
  }
  // Whoever waits for the rows is not kept waiting by a fault: the fault is raised where the rows go in.
  std::function<void()> then;
  {
    std::lock_guard lock(mutex_);
    then = std::move(whenWritten_);
    whenWritten_ = nullptr;
  }
  if (then) passOn(Chunk(), std::move(then));
  {
    std::lock_guard lock(mutex_);
    written_ = true;
  }
  changed_.notify_all();
}

// A written chunk, or what waits for the rows written so far (then): the
// chunk goes to the tap's thread, or back to be filled again; then is called
// once the tap has seen the rows.
void SideTable::passOn(Chunk chunk, std::function<void()> then) {
  if (!tap_) {
    if (then) return then();
    chunk.clear();
    std::lock_guard lock(mutex_);
    spare_.push_back(std::move(chunk));
    return;
  }
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return tapping_.size() < kChunksAhead; });
    tapping_.push_back({std::move(chunk), std::move(then)});
  }
  changed_.notify_all();
}

void SideTable::tapping() {
  for (;;) {
    Tapped t;
    bool faulted = false;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return !tapping_.empty() || written_; });
      if (tapping_.empty()) return;
      t = std::move(tapping_.front());
      tapping_.pop_front();
      faulted = fault_.has_value();
    }
    changed_.notify_all();
    if (t.then) {
      t.then();
      continue;
    }
    try {
      if (!faulted) forEachRow(t.chunk, columns_, tap_);
    } catch (const DbError& e) {
      std::lock_guard lock(mutex_);
      fault_ = e.message;
      faultCode_ = e.code;
    }
    t.chunk.clear();
    std::lock_guard lock(mutex_);
    spare_.push_back(std::move(t.chunk));
  }
}

int SideTable::columnsOf(Db& db, const QByteArray& table) {
  Stmt c(db, "SELECT count(*) FROM pragma_table_info(?1)");
  c.bind(1, QString::fromLatin1(table));
  return c.step() ? int(c.integer(0)) : 0;
}

// Binds the chunk's rows, kRows to a statement while as many are left.
void SideTable::write(const Chunk& chunk) {
  const QByteArray head = "INSERT INTO " + table_;
  Stmt many(*side_, rowsInsertSql(head, columns_, kRows).constData());
  Stmt one(*side_, rowsInsertSql(head, columns_, 1).constData());
  const qsizetype count = chunk.rows_;
  qsizetype done = 0;
  int inStatement = 0;
  Stmt* s = count >= kRows ? &many : &one;
  forEachRow(chunk, columns_, [&](const SideCell* row) {
    int p = inStatement * columns_ + 1;
    for (int c = 0; c < columns_; ++c, ++p) {
      const SideCell& cell = row[c];
      switch (cell.type) {
        case SideCell::Integer: s->bind(p, cell.integer); break;
        case SideCell::Real: s->bind(p, cell.real); break;
        case SideCell::Text: s->bindTextInPlace(p, cell.bytes); break;
        case SideCell::Blob: s->bindBlobInPlace(p, cell.bytes); break;
        case SideCell::Null: s->bindNull(p); break;
      }
    }
    ++done;
    if (++inStatement < (s == &many ? kRows : 1)) return;
    s->run();
    inStatement = 0;
    s = count - done >= kRows ? &many : &one;
  });
}

void SideTable::handOver(std::function<void()> whenWritten) {
  if (filling_.rows_) send();
  if (!whenWritten) return;
  {
    std::lock_guard lock(mutex_);
    whenWritten_ = std::move(whenWritten);
  }
  changed_.notify_all();
}

void SideTable::stop() {
  {
    std::lock_guard lock(mutex_);
    finishing_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (tapThread_.joinable()) tapThread_.join();
}

void SideTable::copyIntoWorld() {
  if (copied_) return;
  handOver();
  stop();
  if (fault_) raiseFault();
  side_.reset();
  // Attached only now: the world's transactions would lock the file against
  // the writing thread.
  {
    Stmt attach(world_, QByteArray("ATTACH DATABASE ?1 AS side_" + table_).constData());
    attach.bind(1, path_);
    attach.exec();
    attached_ = true;
  }
  const QByteArray main = "main." + table_, side = "side_" + table_ + '.' + table_;
  Transaction tx(world_);
  // The copy moves whole records only into an empty table: the rows the
  // world's table has wait aside meanwhile.
  bool kept = false;
  {
    Stmt any(world_, QByteArray("SELECT 1 FROM " + main + " LIMIT 1").constData());
    kept = any.step();
  }
  if (kept) world_.exec(QByteArray("CREATE TEMP TABLE side_kept AS SELECT * FROM " + main + "; DELETE FROM " + main).constData());
  world_.exec(QByteArray("INSERT INTO " + main + " SELECT * FROM " + side).constData());
  if (kept) world_.exec(QByteArray("INSERT INTO " + main + " SELECT * FROM temp.side_kept; DROP TABLE temp.side_kept").constData());
  tx.commit();
  detach();
  copied_ = true;
}

}  // namespace platform::world
