// A table of a world being built, written on a thread and a connection of
// its own while the world's connection writes everything else. SQLite writes
// one connection's rows at a time: the largest tables are written beside the
// rest, each into a scratch file next to the world with the table's indexes,
// and copied into the world's table of the same name whole once the world is
// filled. That copy moves records and index entries as they are, already in
// their key order.
#pragma once

#include "platform/private.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform::world {

class Db;
struct DbError;

// A value of a side table's row, as the writing thread reads it back.
struct SideCell {
  enum Type : char { Integer, Real, Text, Blob, Null };
  Type type = Null;
  qint64 integer = 0;
  double real = 0;
  QByteArrayView bytes;   // of a text or a blob
};

// Rows as a side table takes them: each row the values of the table's
// columns in their order. Made on any thread and given to the table whole.
class CORVANA_PLATFORM_INTERNAL_EXPORT SideRows {
public:
  // Answers where the value lies, for setInteger.
  qsizetype integer(qint64 v);
  void real(double v);
  void text(QByteArrayView utf8);
  void blob(QByteArrayView bytes);
  void null();
  void endRow() { ++rows_; }
  // Changes the integer that integer() put at at.
  void setInteger(qsizetype at, qint64 v);

  qsizetype rows() const { return rows_; }
  qsizetype size() const { return bytes_.size(); }
  // Empty, keeping what it has allocated.
  void clear();

private:
  friend class SideTable;
  char* grow(char type, qsizetype size);
  QByteArray bytes_;   // cells, each a type and its bytes, one after another
  qsizetype rows_ = 0;
};

class CORVANA_PLATFORM_INTERNAL_EXPORT SideTable {
public:
  // Is shown each row once it is written, in order, on a thread of its own: its columns' values.
  using Tap = std::function<void(const SideCell* row)>;

  // Makes the scratch file beside world's, holding table as the world
  // declares it, with its indexes, and starts the writing thread. Throws
  // DbError.
  SideTable(Db& world, const char* table, Tap tap = {});
  // Stops the writing thread, detaches the scratch file and removes it.
  ~SideTable();
  SideTable(const SideTable&) = delete;
  SideTable& operator=(const SideTable&) = delete;

  const QByteArray& table() const { return table_; }

  // Adds the rows to those to write. A fault of the writing thread is
  // raised here as soon as it is known (DbError).
  void add(const SideRows& rows);

  // Hands over the rows given so far, however few, to be written now; once
  // they are (and shown to the tap), or the writing thread has stopped on a
  // fault, it calls whenWritten, when given.
  void handOver(std::function<void()> whenWritten = {});

  // Waits for the rows given to be written, then copies them into the
  // world's table beside the rows it holds, none of which may share a key
  // with them (a fault found here names no row). The world's connection
  // must be outside a transaction. Throws DbError, for a fault of the
  // writing thread as well. Once they are copied, does nothing.
  void copyIntoWorld();

private:
  using Chunk = SideRows;
  void send();
  void writing();
  void write(const Chunk& chunk);
  void passOn(Chunk chunk, std::function<void()> then);
  void tapping();
  template <typename F>
  static void forEachRow(const Chunk& rows, int columns, F&& f);
  static int columnsOf(Db& db, const QByteArray& table);
  void raiseFault();
  void stop();
  void detach();

  Db& world_;
  const QByteArray table_;
  const Tap tap_;
  const QString path_;
  std::unique_ptr<Db> side_;
  int columns_ = 0;
  bool attached_ = false;
  bool copied_ = false;

  Chunk filling_;                      // the rows given since the last chunk was sent
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Chunk> sent_;             // chunks for the writing thread, in order
  std::vector<Chunk> spare_;           // written chunks, kept to be filled again
  bool finishing_ = false;
  std::function<void()> whenWritten_;  // for the writing thread, once sent_ is written
  // Written chunks for the tap, which sees them on a thread of its own, and
  // what waits for them to be seen.
  struct Tapped {
    Chunk chunk;
    std::function<void()> then;
  };
  std::deque<Tapped> tapping_;
  bool written_ = false;               // the writing thread has passed on all it will
  std::optional<QString> fault_;       // the writing thread's or the tap's
  int faultCode_ = 0;
  std::thread thread_, tapThread_;
};

}  // namespace platform::world
