// The directory's lookup table (dirlookup: the values of the attributes that
// searches look objects up by, ordered by attribute and value) written whole
// for a world built in one go with the table's triggers off: its rows are
// gathered while the directory is written, sorted and written in order,
// beside the world (sidetable_p.h) while the rest of it is filled.
#pragma once

#include "platform/private.h"

#include "platform/world/bigarray_p.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace platform::world {

class Db;
class SideTable;
struct SideCell;

// The attributes searches look objects up by: those whose values the lookup
// table holds, in the order its view (dirlookup_rows) lists them.
inline constexpr const char* kLookupAttributes[] = {"objectClass", "objectCategory", "cn", "name", "ou", "dc", "sn", "givenName",
                                                    "mail", "userPrincipalName", "flatName", "trustPartner", "dNSHostName",
                                                    "uNCName", "printerName", "serverName"};

// Texts compared as SQLite's NOCASE collation compares them: bytes, ASCII
// letters folded, a shorter text that begins a longer one first.
CORVANA_PLATFORM_INTERNAL_EXPORT int compareNoCase(QByteArrayView a, QByteArrayView b);

// The lookup rows of the directory values written so far, and the objects
// whose values they all are.
class CORVANA_PLATFORM_INTERNAL_EXPORT DirLookupRows {
public:
  DirLookupRows();
  ~DirLookupRows();

  // A value of the object's attribute: the object's values are all given
  // here, and each one of an attribute looked up by is a lookup row (values
  // that are null match no look-up).
  void add(qint64 objectId, QByteArrayView name, int ord, const SideCell& value);

  // The rows given so far, and those values still writes, are all there
  // will be: once values has written them (when it is given), they are
  // sorted and written beside the world, on threads of their own, while the
  // world's connection goes on with the rest. Throws DbError.
  void writeAhead(Db& world, SideTable* values = nullptr);

  struct Row;

private:
  friend void refillDirectoryLookup(Db& db, DirLookupRows& rows);
  void sortAndWrite();
  Row& add(qint64 objectId, QByteArrayView name, int ord, int type);
  void addBytes(Row& r, QByteArrayView bytes);
  void cover(qint64 objectId);
  bool covers(qint64 objectId) const;

  BigArray<Row> rows_;
  BigArray<char> bytes_;             // the text and blob values, one after another
  std::vector<QByteArray> names_;    // the attribute names, each kept once
  std::vector<bool> covered_;        // by object id
  // Once written ahead: where the rows go, and the thread that sorts and gives them.
  std::unique_ptr<SideTable> side_;
  std::thread ahead_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool complete_ = false;             // every row has been given
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> sealed_{false};   // no more rows are taken
  std::optional<QString> fault_;
};

// Replaces dirlookup's rows with the rows gathered and those dirlookup_rows
// selects for the objects the gathered rows do not cover. The rows gathered
// are sorted on a few threads, in the table's key order, and written in that
// order, so each lands at the end of the table (written ahead unless that
// began earlier). The world's connection must be outside a transaction.
// Throws DbError.
CORVANA_PLATFORM_INTERNAL_EXPORT void refillDirectoryLookup(Db& db, DirLookupRows& rows);

}  // namespace platform::world
