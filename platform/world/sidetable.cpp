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
    Stmt c(world, "SELECT count(*) FROM pragma_table_info(?1)");
    c.bind(1, QString::fromLatin1(table_));
    columns_ = c.step() ? int(c.integer(0)) : 0;
  } catch (const DbError&) {
    side_.reset();
    removeFiles(path_);
    throw;
  }
  thread_ = std::thread([this] { writing(); });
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

void SideTable::writing() {
  // What to do once the rows handed over are written: taken under the lock,
  // run outside it.
  const auto written = [&](std::unique_lock<std::mutex>& lock) {
    std::function<void()> f = std::move(whenWritten_);
    whenWritten_ = nullptr;
    lock.unlock();
    f();
    lock.lock();
  };
  try {
    side_->exec("BEGIN");
    for (;;) {
      Chunk chunk;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return !sent_.empty() || finishing_ || whenWritten_; });
        if (sent_.empty() && whenWritten_) {
          written(lock);
          continue;
        }
        if (sent_.empty()) break;
        chunk = std::move(sent_.front());
        sent_.pop_front();
      }
      changed_.notify_all();
      write(chunk);
      chunk.clear();
      std::lock_guard lock(mutex_);
      spare_.push_back(std::move(chunk));
    }
    side_->exec("COMMIT");
  } catch (const DbError& e) {
    std::lock_guard lock(mutex_);
    fault_ = e.message;
    faultCode_ = e.code;
    sent_.clear();
  }
  changed_.notify_all();
  // Whoever waits for the rows is not kept waiting by a fault: the fault is raised where the rows go in.
  std::unique_lock lock(mutex_);
  if (whenWritten_) written(lock);
}

// Binds the chunk's rows, kRows to a statement while as many are left.
void SideTable::write(const Chunk& chunk) {
  const QByteArray head = "INSERT INTO " + table_;
  Stmt many(*side_, rowsInsertSql(head, columns_, kRows).constData());
  Stmt one(*side_, rowsInsertSql(head, columns_, 1).constData());
  const char* at = chunk.bytes_.constData();
  const auto take = [&](auto& v) {
    std::memcpy(&v, at, sizeof v);
    at += sizeof v;
  };
  // Each row's values are read back, bound, and shown to the tap.
  std::vector<SideCell> row(static_cast<size_t>(columns_));
  const auto readRow = [&] {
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
  };
  const auto bindRow = [&](Stmt& s, int p) {
    for (const SideCell& c : row) {
      switch (c.type) {
        case SideCell::Integer: s.bind(p, c.integer); break;
        case SideCell::Real: s.bind(p, c.real); break;
        case SideCell::Text: s.bindTextInPlace(p, c.bytes); break;
        case SideCell::Blob: s.bindBlobInPlace(p, c.bytes); break;
        case SideCell::Null: s.bindNull(p); break;
      }
      ++p;
    }
    if (tap_) tap_(row.data());
  };
  const size_t count = size_t(chunk.rows_);
  for (size_t done = 0; done < count;) {
    const bool full = count - done >= size_t(kRows);
    Stmt& s = full ? many : one;
    const int n = full ? kRows : 1;
    for (int r = 0; r < n; ++r) {
      readRow();
      bindRow(s, r * columns_ + 1);
    }
    s.run();
    done += size_t(n);
  }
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
}

void SideTable::copyIntoWorld() {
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
}

}  // namespace platform::world
