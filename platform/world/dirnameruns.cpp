/*
 * Builds the whole name index in memory and writes it in one pass. Each pair of run and object is
 * packed into one number, the numbers are sorted and made unique, then unpacked and inserted
 * inside one transaction that first empties the table.
 */
#include "platform/world/dirnameruns_p.h"

#include "platform/world/db.h"
#include "platform/world/internal.h"

#include <algorithm>
#include <vector>

namespace platform::world {

namespace {

// A row of the index in one number: the run's three bytes above the
// object's id, the empty run as 0, so that numbers sort as the table's key.
constexpr int kIdBits = 40;
// The largest 40-bit id; the run's 24 bits above it fill the 64-bit number exactly.
constexpr qint64 kMaxId = (qint64(1) << kIdBits) - 1;
constexpr size_t kMaxName = 256;

}  // namespace

void refillDirectoryNameRuns(Db& db) {
  db.ensureDerivedViews();
  std::vector<quint64> rows;
  {
    Stmt s(db, "SELECT objectId, text, plain FROM dirgram_names");
    while (s.step()) {
      const qint64 id = s.integer(0);
      if (id < 0 || id > kMaxId) throw DbError{QStringLiteral("a directory object's id is too large for the name index")};
      if (s.isNull(1)) continue;
      const QByteArrayView text = s.bytesInPlace(1);
      const bool plain = s.integer(2) != 0 && size_t(text.size()) <= kMaxName &&
                         std::all_of(text.begin(), text.end(), [](char c) { return c > 0; });
      // An object whose name is not indexed by runs gets the empty run instead, which packs to the
      // bare id.
      if (!plain) {
        rows.push_back(quint64(id));
        continue;
      }
      // "abcd" gives abc and bcd, and a plain name under three bytes gives no row.
      for (qsizetype i = 0; i + 2 < text.size(); ++i)
        rows.push_back((quint64(quint8(text[i])) << 16 | quint64(quint8(text[i + 1])) << 8 | quint8(text[i + 2])) << kIdBits |
                       quint64(id));
    }
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  Transaction tx(db);
  db.exec("DELETE FROM dirgrams");
  Stmt insert(db, "INSERT INTO dirgrams (gram, objectId) VALUES (?1, ?2)");
  char run[3];
  for (const quint64 row : rows) {
    const quint64 bytes = row >> kIdBits;
    run[0] = char(bytes >> 16);
    run[1] = char(bytes >> 8);
    run[2] = char(bytes);
    insert.bindTextInPlace(1, QByteArrayView(run, bytes ? 3 : 0)).bind(2, qint64(row & quint64(kMaxId)));
    insert.run();
  }
  tx.commit();
}

}  // namespace platform::world
