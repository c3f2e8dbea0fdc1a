// A table written beside a world being built, and copied into it whole.
#include "platform/world/db.h"
#include "platform/world/internal.h"
#include "platform/world/sidetable_p.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <future>
#include <limits>
#include <optional>

using namespace platform::world;

namespace {

struct Cell {
  enum Type { Integer, Real, Text, Blob, Null } type;
  qint64 integer = 0;
  double real = 0;
  QByteArray bytes;
};

// The world's dirattrs rows as text, in key order, each value with its storage class.
QStringList rowsOf(Db& db) {
  QStringList out;
  Stmt s(db, "SELECT objectId, name, ord, typeof(value), quote(value) FROM dirattrs ORDER BY objectId, name, ord");
  while (s.step()) out << QStringLiteral("%1|%2|%3|%4|%5").arg(s.integer(0)).arg(s.text(1)).arg(s.integer(2)).arg(s.text(3), s.text(4));
  return out;
}

void give(SideRows& rows, qint64 objectId, const char* name, int ord, const Cell& value) {
  rows.integer(objectId);
  rows.text(name);
  rows.integer(ord);
  switch (value.type) {
    case Cell::Integer: rows.integer(value.integer); break;
    case Cell::Real: rows.real(value.real); break;
    case Cell::Text: rows.text(value.bytes); break;
    case Cell::Blob: rows.blob(value.bytes); break;
    case Cell::Null: rows.null(); break;
  }
  rows.endRow();
}

// The fault copying the side table into the world raises, if any.
std::optional<DbError> copyFault(SideTable& side) {
  try {
    side.copyIntoWorld();
  } catch (const DbError& e) {
    return e;
  }
  return std::nullopt;
}

struct NewWorld {
  QTemporaryDir dir;
  QString path = dir.filePath(QStringLiteral("w.db"));
  std::unique_ptr<Db> db;
  NewWorld() {
    QString error;
    db = Db::create(path, &error);
    if (db) db->exec("PRAGMA foreign_keys=OFF");
  }
  // What lies beside the world's own files.
  QStringList besides() const {
    QStringList out;
    for (const QString& f : QDir(dir.path()).entryList(QDir::Files, QDir::Name))
      if (f != QLatin1String("w.db") && f != QLatin1String("w.db-wal") && f != QLatin1String("w.db-shm")) out << f;
    return out;
  }
};

}  // namespace

// Every kind of value arrives as it was given, in chunks and beside the rows
// the world's table already held, whatever order the rows were given in.
TEST(SideTable, ItsRowsJoinTheWorldsTableAsGiven) {
  NewWorld w;
  ASSERT_TRUE(w.db);
  w.db->exec("INSERT INTO dirattrs (objectId, name, ord, value) VALUES (1, 'cn', 0, 'kept'), (900000, 'cn', 0, 'after')");
  const Cell kinds[] = {{Cell::Integer, std::numeric_limits<qint64>::min(), 0, {}},
                        {Cell::Real, 0, 2.5, {}},
                        {Cell::Text, 0, 0, QByteArray("caf\xc3\xa9 \xf0\x9f\x98\x80", 10)},
                        {Cell::Text, 0, 0, QByteArray("")},
                        {Cell::Blob, 0, 0, QByteArray("\0\x01\xff", 3)},
                        {Cell::Blob, 0, 0, QByteArray("")},
                        {Cell::Null, 0, 0, {}}};
  QStringList expected = {QStringLiteral("1|cn|0|text|'kept'")};
  {
    // The tap sees each row in order once it is written; once the rows are written, every row handed over.
    qsizetype tapped = 0;
    qint64 lastTapped = 0;
    SideTable side(*w.db, "dirattrs", [&](const SideCell* row) {
      ++tapped;
      lastTapped = row[0].integer;
    });
    // Objects 2 to 3000 with a long value each fill several chunks; they are
    // given from the last, a few at a time.
    const QByteArray big(600, 'x');
    SideRows rows;
    for (qint64 id = 3000; id >= 2; --id) {
      give(rows, id, "description", 0, {Cell::Text, 0, 0, big + QByteArray::number(id)});
      if (id % 7 == 0) {
        side.add(rows);
        rows.clear();
      }
    }
    std::promise<void> written;
    side.handOver([&] { written.set_value(); });
    written.get_future().wait();
    EXPECT_EQ(tapped, 2994);
    EXPECT_EQ(lastTapped, 7);
    // An id put in afterwards replaces the one given.
    int ord = 0;
    const qsizetype at = rows.integer(1);
    rows.text("mixed");
    rows.integer(ord++);
    rows.integer(-42);
    rows.endRow();
    rows.setInteger(at, 5000);
    for (const Cell& c : kinds) give(rows, 5000, "mixed", ord++, c);
    side.add(rows);
    side.copyIntoWorld();
    for (qint64 id = 2; id <= 3000; ++id)
      expected << QStringLiteral("%1|description|0|text|'%2'").arg(id).arg(QString::fromLatin1(big + QByteArray::number(id)));
  }
  expected << QStringLiteral("5000|mixed|0|integer|-42") << QStringLiteral("5000|mixed|1|integer|-9223372036854775808")
           << QStringLiteral("5000|mixed|2|real|2.5") << QStringLiteral("5000|mixed|3|text|'café 😀'")
           << QStringLiteral("5000|mixed|4|text|''") << QStringLiteral("5000|mixed|5|blob|X'0001FF'")
           << QStringLiteral("5000|mixed|6|blob|X''") << QStringLiteral("5000|mixed|7|null|NULL")
           << QStringLiteral("900000|cn|0|text|'after'");
  EXPECT_EQ(rowsOf(*w.db), expected);
  EXPECT_EQ(w.besides(), QStringList());
}

// Rows the table's key refuses fail the copy, and the world's table keeps
// what it held; nothing is left beside the world either way.
TEST(SideTable, ARefusedRowFailsTheCopyAndLeavesTheWorldAsItWas) {
  NewWorld w;
  ASSERT_TRUE(w.db);
  w.db->exec("INSERT INTO dirattrs (objectId, name, ord, value) VALUES (1, 'cn', 0, 'kept')");
  // A file left by a build that was killed is replaced.
  {
    QFile stale(w.path + QStringLiteral("-dirattrs"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("not a database");
  }
  {
    SideTable side(*w.db, "dirattrs");
    SideRows rows;
    give(rows, 7, "Name", 0, {Cell::Text, 0, 0, "a"});
    give(rows, 7, "name", 0, {Cell::Text, 0, 0, "b"});
    side.add(rows);
    const std::optional<DbError> fault = copyFault(side);
    ASSERT_TRUE(fault);
    EXPECT_TRUE(fault->message.contains(QLatin1String("UNIQUE constraint failed"))) << fault->message.toStdString();
  }
  EXPECT_EQ(rowsOf(*w.db), QStringList{QStringLiteral("1|cn|0|text|'kept'")});
  EXPECT_EQ(w.besides(), QStringList());
  // A side table given up before its copy leaves nothing behind as well.
  {
    SideTable side(*w.db, "dirattrs");
    SideRows rows;
    give(rows, 8, "cn", 0, {Cell::Text, 0, 0, "c"});
    side.add(rows);
  }
  EXPECT_EQ(rowsOf(*w.db), QStringList{QStringLiteral("1|cn|0|text|'kept'")});
  EXPECT_EQ(w.besides(), QStringList());
}

// A table with indexes of its own arrives with them: the copy moves their
// entries too, and the world looks rows up through them. A second copy does
// nothing.
TEST(SideTable, ATablesIndexesComeWithIt) {
  NewWorld w;
  ASSERT_TRUE(w.db);
  w.db->exec("INSERT INTO domains (id, netbios) VALUES (1, 'D')");
  {
    SideTable side(*w.db, "dirobjects");
    SideRows rows;
    for (qint64 id = 1; id <= 2000; ++id) {
      rows.integer(id);
      rows.integer(1);
      rows.text(QByteArray("CN=u" + QByteArray::number((id * 7919) % 2003) + ",DC=d"));
      if (id == 1) rows.null(); else rows.integer(1);
      rows.text("user");
      rows.text("");
      if (id % 2) rows.integer(id / 2); else rows.null();
      rows.integer(0);
      rows.integer(0);
      rows.endRow();
    }
    side.add(rows);
    side.copyIntoWorld();
    side.copyIntoWorld();
  }
  Stmt n(*w.db, "SELECT count(*), sum(parentId = 1), sum(accountId IS NOT NULL) FROM dirobjects");
  ASSERT_TRUE(n.step());
  EXPECT_EQ(n.integer(0), 2000);
  EXPECT_EQ(n.integer(1), 1999);
  EXPECT_EQ(n.integer(2), 1000);
  Stmt byName(*w.db, "SELECT id FROM dirobjects INDEXED BY sqlite_autoindex_dirobjects_1 WHERE dn = 'cn=U1910,dc=D'");
  ASSERT_TRUE(byName.step());
  EXPECT_EQ(byName.integer(0), 1);
  Stmt byAccount(*w.db, "SELECT id FROM dirobjects INDEXED BY dirobjects_account WHERE accountId = 500");
  ASSERT_TRUE(byAccount.step());
  EXPECT_EQ(byAccount.integer(0), 1001);
  Stmt check(*w.db, "PRAGMA integrity_check");
  ASSERT_TRUE(check.step());
  EXPECT_EQ(check.text(0), QStringLiteral("ok"));
  EXPECT_EQ(w.besides(), QStringList());
}

// A fault of the tap is raised where the rows go in, and the world's table
// is left as it was.
TEST(SideTable, AFaultOfTheTapFailsTheCopy) {
  NewWorld w;
  ASSERT_TRUE(w.db);
  {
    SideTable side(*w.db, "dirattrs", [](const SideCell* row) {
      if (row[0].integer == 40) throw DbError{QStringLiteral("the tap gave up")};
    });
    SideRows rows;
    for (qint64 id = 1; id <= 50; ++id) give(rows, id, "cn", 0, {Cell::Text, 0, 0, "x"});
    side.add(rows);
    const std::optional<DbError> fault = copyFault(side);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->message, QStringLiteral("the tap gave up"));
  }
  EXPECT_EQ(rowsOf(*w.db), QStringList());
  EXPECT_EQ(w.besides(), QStringList());
}
