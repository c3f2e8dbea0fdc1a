// The world store: opening, refusing foreign files, transactions, faults and reach.
#include "platform/world/db.h"
#include "platform/world/internal.h"
#include "platform/world/unchangedcache_p.h"
#include "testsupport/testsupport.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

using namespace platform;
using namespace platform::world;

namespace {

const char* kTwoComputers = R"({
  "local": { "computer": "ADMIN01", "user": "admin", "domain": "CORP" },
  "domains": [ { "netbios": "CORP", "dns": "corp.example.test", "kind": "nt4", "controllers": ["DC1"] } ],
  "computers": [
    { "name": "DC1", "os": "4.0" },
    { "name": "OFFLINE", "reachable": false },
    { "name": "LOCKED", "accessDenied": true, "dns": "locked.corp.example.test" }
  ],
  "faults": [ { "computer": "DC1", "call": "NetUserEnum", "code": 1722, "count": 1 } ]
})";

// A directory domain with one organizational unit.
const char* kOneOrganizationalUnit = R"({
  "local": { "computer": "DC1", "domain": "CORP" },
  "domains": [ { "netbios": "CORP", "dns": "corp.example.test", "dn": "DC=corp,DC=example,DC=test", "kind": "ad",
                 "controllers": ["DC1"],
                 "directory": [ { "dn": "OU=Sales,DC=corp,DC=example,DC=test", "objectClass": ["top", "organizationalUnit"] } ] } ],
  "computers": [ { "name": "DC1" } ]
})";

qint64 messageCount(Db& d) {
  Stmt s(d, "SELECT count(*) FROM messages");
  s.step();
  return s.integer(0);
}

QByteArray readAll(const QString& path) {
  QFile f(path);
  f.open(QIODevice::ReadOnly);
  return f.readAll();
}

// The os of a computer, counting the reads of the world.
struct Oses {
  UnchangedCache<QString, QString> kept{2};
  int reads = 0;
  QString of(const QString& name) {
    return kept.get(name, [&] {
      ++reads;
      Stmt s(db(), "SELECT os FROM computers WHERE name = ?1");
      s.bind(1, name);
      return s.step() ? s.text(0) : QString();
    });
  }
};

}  // namespace

TEST(WorldStore, RefusesFilesThatAreNotWorldsAndLeavesThemUntouched) {
  QTemporaryDir dir;
  struct Case { const char* name; QByteArray content; const char* message; } cases[] = {
      {"text.db", "hello, I am not a database", "is not a Corvana world file"},
      {"empty.db", "", "is not a Corvana world file"},
  };
  for (const auto& c : cases) {
    const QString path = dir.filePath(QLatin1String(c.name));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(c.content);
    f.close();
    QString error;
    EXPECT_FALSE(open(path, &error)) << c.name;
    EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
    EXPECT_EQ(readAll(path), c.content) << c.name;
  }
  QString error;
  EXPECT_FALSE(open(dir.filePath(QStringLiteral("missing.db")), &error));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.db"))));
}

TEST(WorldStore, RefusesANewerSchema) {
  auto w = test::worldFromJson(kTwoComputers);
  close();
  {
    auto d = Db::open(w->path(), nullptr);
    ASSERT_TRUE(d);
    d->exec(QStringLiteral("PRAGMA user_version=%1").arg(Db::schemaVersion() + 1).toUtf8().constData());
  }
  QString error;
  EXPECT_FALSE(open(w->path(), &error));
  EXPECT_TRUE(error.contains(QLatin1String("newer"))) << error.toStdString();
}

TEST(WorldStore, TransactionsRollBackUnlessCommittedAndNest) {
  auto w = test::worldFromJson(kTwoComputers);
  Db& d = db();
  auto count = [&] { return messageCount(d); };
  {
    Transaction tx(d);
    d.exec("INSERT INTO messages (computerId, text) VALUES (1, 'lost')");
  }
  EXPECT_EQ(count(), 0);
  {
    Transaction outer(d);
    d.exec("INSERT INTO messages (computerId, text) VALUES (1, 'kept')");
    {
      Transaction inner(d);
      d.exec("INSERT INTO messages (computerId, text) VALUES (1, 'inner, rolled back')");
    }
    outer.commit();
  }
  EXPECT_EQ(count(), 1);
}

TEST(WorldStore, ReachAnswersAsTheNetworkDoes) {
  auto w = test::worldFromJson(kTwoComputers);
  struct Case { QString server; Status want; const char* name; } cases[] = {
      {QStringLiteral(""), NERR_Success, "ADMIN01"},
      {QStringLiteral("\\\\DC1"), NERR_Success, "DC1"},
      {QStringLiteral("dc1"), NERR_Success, "DC1"},
      {QStringLiteral("\\\\NOWHERE"), ERROR_BAD_NETPATH, ""},
      {QStringLiteral("OFFLINE"), ERROR_BAD_NETPATH, ""},
      {QStringLiteral("\\\\LOCKED"), ERROR_ACCESS_DENIED, ""},
      {QStringLiteral("locked.corp.example.test"), ERROR_ACCESS_DENIED, ""},
      {QStringLiteral("\\\\"), ERROR_INVALID_NAME, ""},
      {QStringLiteral("\\\\a\\b"), ERROR_INVALID_NAME, ""},
      {QString(300, QLatin1Char('x')), ERROR_INVALID_NAME, ""},
  };
  for (const auto& c : cases) {
    Target t;
    EXPECT_EQ(reach(c.server, "NetShareEnum", t), c.want) << c.server.toStdString();
    if (c.want == NERR_Success) {
      EXPECT_EQ(t.name, QLatin1String(c.name));
    }
  }
  EXPECT_EQ(calls().size(), std::size(cases));
  EXPECT_EQ(calls()[1].call, QStringLiteral("NetShareEnum"));
}

TEST(WorldStore, InjectedFaultAnswersItsCodeAsOftenAsAsked) {
  auto w = test::worldFromJson(kTwoComputers);
  Target t;
  EXPECT_EQ(reach(QStringLiteral("DC1"), "NetGroupEnum", t), NERR_Success);
  EXPECT_EQ(reach(QStringLiteral("DC1"), "NetUserEnum", t), RPC_S_SERVER_UNAVAILABLE);
  EXPECT_EQ(reach(QStringLiteral("DC1"), "NetUserEnum", t), NERR_Success);
}

TEST(WorldStore, ASecondConnectionReadsWhileAnotherWrites) {
  auto w = test::worldFromJson(kTwoComputers);
  Db& d = db();
  Transaction tx(d);
  d.exec("INSERT INTO messages (computerId, text) VALUES (1, 'pending')");
  auto other = Db::open(w->path(), nullptr);
  ASSERT_TRUE(other);
  Stmt s(*other, "SELECT count(*) FROM computers");
  ASSERT_TRUE(s.step());
  EXPECT_EQ(s.integer(0), 4);
  tx.commit();
}

// Reads inside a snapshot see one state of the world; a write inside it, in
// a transaction or as a lone statement, first ends it and then runs as it
// would outside it, also after another program wrote.
TEST(WorldStore, ASnapshotSeesOneStateAndEndsBeforeAWrite) {
  auto w = test::worldFromJson(kTwoComputers);
  Db& d = db();
  auto count = [&] { return messageCount(d); };
  auto other = Db::open(w->path(), nullptr);
  ASSERT_TRUE(other);
  {
    Snapshot snapshot;
    EXPECT_EQ(count(), 0);
    other->exec("INSERT INTO messages (computerId, text) VALUES (1, 'from the other program')");
    EXPECT_EQ(count(), 0);
    Transaction tx(d);
    d.exec("INSERT INTO messages (computerId, text) VALUES (1, 'in a transaction')");
    tx.commit();
    EXPECT_EQ(count(), 2);
  }
  {
    Snapshot snapshot;
    EXPECT_EQ(count(), 2);
    other->exec("INSERT INTO messages (computerId, text) VALUES (1, 'from the other program again')");
    Stmt(d, "INSERT INTO messages (computerId, text) VALUES (1, 'a lone statement')").exec();
    EXPECT_EQ(count(), 4);
  }
  EXPECT_TRUE(sqlite3_get_autocommit(d.handle()));
  EXPECT_EQ(count(), 4);
}

TEST(WorldStore, ReachSeesChangesMadeThroughAnyConnection) {
  auto w = test::worldFromJson(kTwoComputers);
  Target t;
  ASSERT_EQ(reach(QStringLiteral("DC1"), "NetUserGetInfo", t), NERR_Success);
  {
    auto other = Db::open(w->path(), nullptr);
    ASSERT_TRUE(other);
    other->exec("UPDATE computers SET reachable = 0 WHERE name = 'DC1'");
  }
  EXPECT_EQ(reach(QStringLiteral("DC1"), "NetUserGetInfo", t), ERROR_BAD_NETPATH);
  db().exec("UPDATE computers SET reachable = 1 WHERE name = 'DC1'");
  EXPECT_EQ(reach(QStringLiteral("DC1"), "NetUserGetInfo", t), NERR_Success);
  db().exec("INSERT INTO faults (computer, call, code) VALUES ('DC1', 'NetUserGetInfo', 5)");
  EXPECT_EQ(reach(QStringLiteral("DC1"), "NetUserGetInfo", t), ERROR_ACCESS_DENIED);
}

TEST(WorldStore, ReadsInsideARolledBackTransactionAreNotKept) {
  auto w = test::worldFromJson(kTwoComputers);
  Target t;
  {
    Transaction tx(db());
    db().exec("UPDATE computers SET reachable = 0 WHERE name = 'DC1'");
    EXPECT_EQ(reach(QStringLiteral("DC1"), "NetUserGetInfo", t), ERROR_BAD_NETPATH);
  }
  EXPECT_EQ(reach(QStringLiteral("DC1"), "NetUserGetInfo", t), NERR_Success);
}

// A world written before directory values were kept by their key alone (a
// table with row ids and a separate key index) is brought up to date when it
// is opened: every value is kept, and the values searches look up by are in
// the lookup table.
TEST(WorldStore, AnOlderWorldKeepsItsDirectoryValuesWhenOpened) {
  auto w = test::worldFromJson(R"({
    "local": { "computer": "DC1", "domain": "CORP" },
    "domains": [ { "netbios": "CORP", "dns": "corp.example.test", "dn": "DC=corp,DC=example,DC=test", "kind": "ad",
                   "controllers": ["DC1"],
                   "directory": [
                     { "dn": "OU=Sales,DC=corp,DC=example,DC=test", "objectClass": ["top", "organizationalUnit"],
                       "description": "Sales people" },
                     { "dn": "CN=Ann,OU=Sales,DC=corp,DC=example,DC=test", "objectClass": ["top", "person", "user"],
                       "sAMAccountName": "ann", "mail": "Ann@Example.test", "otherTelephone": ["555-1", "555-2"],
                       "userAccountControl": 512 } ] } ],
    "computers": [ { "name": "DC1" } ]
  })");
  close();
  const char* kValues = "SELECT group_concat(objectId || '/' || name || '/' || ord || '/' || quote(value), ' ') "
                        "FROM (SELECT * FROM dirattrs ORDER BY objectId, name, ord)";
  QString before;
  {
    auto d = Db::open(w->path(), nullptr);
    ASSERT_TRUE(d);
    {
      Stmt v(*d, kValues);
      ASSERT_TRUE(v.step());
      before = v.text(0);
    }
    // It had neither the runs of its names nor the names of its attributes... (written as it is: a connection
    // that writes through the store makes the triggers of the tables it had not)
    ASSERT_EQ(sqlite3_exec(d->handle(), "BEGIN; DROP TABLE dirgram_positions; DROP TABLE dirgrams;"
            "DROP TABLE dirattrnames;"
            "DROP TABLE dirlookup;"
            "CREATE TABLE dirattrs_rows (objectId INTEGER NOT NULL REFERENCES dirobjects(id) ON DELETE CASCADE,"
            "  name TEXT NOT NULL COLLATE NOCASE, ord INTEGER NOT NULL DEFAULT 0, value, PRIMARY KEY (objectId, name, ord));"
            "INSERT INTO dirattrs_rows SELECT objectId, name, ord, value FROM dirattrs;"
            "DROP TABLE dirattrs; ALTER TABLE dirattrs_rows RENAME TO dirattrs;"
            "CREATE INDEX dirattrs_lookup ON dirattrs(name, value COLLATE NOCASE) WHERE name IN ('mail');"
            // Nor had it the later print-processor columns.
            "ALTER TABLE printers DROP COLUMN datatype; ALTER TABLE printers DROP COLUMN printProcessor;"
            "ALTER TABLE printers DROP COLUMN startTime; ALTER TABLE printers DROP COLUMN untilTime;"
            "ALTER TABLE computers DROP COLUMN printProcessors;"
            // Nor the address, hops and downtime of its computers.
            "ALTER TABLE computers DROP COLUMN address; ALTER TABLE computers DROP COLUMN netHops;"
            "ALTER TABLE computers DROP COLUMN downFrom; ALTER TABLE computers DROP COLUMN downUntil;"
            "PRAGMA user_version=10; COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  ASSERT_TRUE(before.contains(QLatin1String("'Ann@Example.test'"))) << before.toStdString();
  ASSERT_TRUE(open(w->path(), nullptr));
  Stmt v(db(), kValues);
  ASSERT_TRUE(v.step());
  EXPECT_EQ(v.text(0), before);
  Stmt keyed(db(), "SELECT sql FROM sqlite_schema WHERE name = 'dirattrs'");
  ASSERT_TRUE(keyed.step());
  EXPECT_TRUE(keyed.text(0).contains(QLatin1String("WITHOUT ROWID"))) << keyed.text(0).toStdString();
  Stmt found(db(), "SELECT count(*) FROM dirlookup WHERE name = 'mail' AND value = 'ann@example.TEST'");
  ASSERT_TRUE(found.step());
  EXPECT_EQ(found.integer(0), 1);
  // The names it holds get their runs, and its attributes' names are known.
  Stmt runs(db(), "SELECT (SELECT count(*) FROM dirgrams g JOIN dirobjects o ON o.id = g.objectId WHERE g.gram = 'ann' AND o.dn LIKE 'CN=Ann,%'), "
                  "(SELECT count(*) FROM dirattrnames WHERE name IN ('mail', 'otherTelephone', 'description'))");
  ASSERT_TRUE(runs.step());
  EXPECT_EQ(runs.integer(0), 1);
  EXPECT_EQ(runs.integer(1), 3);
}

// The lookup table follows every change to the directory's values: added,
// removed, changed, and removed with their object.
TEST(WorldStore, TheLookupTableFollowsTheDirectorysValues) {
  auto w = test::worldFromJson(kOneOrganizationalUnit);
  const auto count = [](const char* sql) {
    Stmt s(db(), sql);
    return s.step() ? s.integer(0) : -1;
  };
  const qint64 id = count("SELECT id FROM dirobjects WHERE dn = 'OU=Sales,DC=corp,DC=example,DC=test'");
  const struct {
    const char* sql;
    qint64 mailRows;
  } steps[] = {
      {"INSERT INTO dirattrs (objectId, name, ord, value) VALUES (?1, 'Mail', 0, 'sales@corp.test'), (?1, 'description', 0, 'x')", 1},
      {"INSERT INTO dirattrs (objectId, name, ord, value) VALUES (?1, 'mail', 1, NULL), (?1, 'mail', 2, 42), (?1, 'mail', 3, 7)", 3},
      {"UPDATE dirattrs SET value = 'team@corp.test' WHERE objectId = ?1 AND name = 'mail' AND ord = 0", 3},
      {"UPDATE dirattrs SET name = 'info' WHERE objectId = ?1 AND name = 'mail' AND ord = 2", 2},
      {"DELETE FROM dirattrs WHERE objectId = ?1 AND name = 'mail' AND ord IN (1, 3)", 1},
      {"DELETE FROM dirobjects WHERE id = ?1", 0},
  };
  for (const auto& step : steps) {
    Stmt(db(), step.sql).bind(1, id).exec();
    EXPECT_EQ(count("SELECT count(*) FROM dirlookup WHERE name = 'MAIL'"), step.mailRows) << step.sql;
    EXPECT_EQ(count("SELECT count(*) FROM dirlookup"), count("SELECT count(*) FROM dirlookup_rows")) << step.sql;
    EXPECT_EQ(count("SELECT count(*) FROM (SELECT * FROM dirlookup_rows EXCEPT SELECT * FROM dirlookup)"), 0) << step.sql;
  }
  EXPECT_GT(count("SELECT count(*) FROM dirlookup WHERE name = 'objectClass'"), 0);
}

// The triggers that keep the directory's derived tables, and the views they
// read, live on each connection that writes, never in the file: reading
// makes none, the first write makes them, and a rollback does not take away
// the ones it counts on.
TEST(WorldStore, AConnectionMakesTheDirectorysTriggersBeforeItFirstWrites) {
  auto w = test::worldFromJson(kOneOrganizationalUnit);
  auto d = Db::open(w->path(), nullptr);
  ASSERT_TRUE(d);
  const auto count = [&](const char* sql) {
    Stmt s(*d, sql);
    return s.step() ? s.integer(0) : -1;
  };
  const char* kTriggers = "SELECT count(*) FROM sqlite_temp_master WHERE type IN ('trigger', 'view')";
  const qint64 id = count("SELECT id FROM dirobjects WHERE dn = 'OU=Sales,DC=corp,DC=example,DC=test'");
  EXPECT_EQ(count(kTriggers), 0);
  const auto addMail = [&](const char* mail, int ord) {
    Stmt(*d, "INSERT INTO dirattrs (objectId, name, ord, value) VALUES (?1, 'mail', ?2, ?3)").bind(1, id).bind(2, ord).bind(3, mail).exec();
  };
  {
    Transaction rolledBack(*d);
    addMail("a@corp.test", 0);
  }
  EXPECT_EQ(count(kTriggers), 16 + 3);
  // Made inside a transaction begun by hand, they go with its rollback and are made again.
  auto other = Db::open(w->path(), nullptr);
  ASSERT_TRUE(other);
  ASSERT_EQ(sqlite3_exec(other->handle(), "BEGIN", nullptr, nullptr, nullptr), SQLITE_OK);
  Stmt(*other, "INSERT INTO dirattrs (objectId, name, ord, value) VALUES (?1, 'mail', 1, 'b@corp.test')").bind(1, id).exec();
  ASSERT_EQ(sqlite3_exec(other->handle(), "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  Stmt(*other, "INSERT INTO dirattrs (objectId, name, ord, value) VALUES (?1, 'mail', 2, 'c@corp.test')").bind(1, id).exec();
  other.reset();
  addMail("d@corp.test", 3);
  Stmt mails(*d, "SELECT group_concat(value, ' ') FROM (SELECT value FROM dirlookup WHERE name = 'mail' ORDER BY ord)");
  ASSERT_TRUE(mails.step());
  EXPECT_EQ(mails.text(0), QStringLiteral("c@corp.test d@corp.test"));
}

// Renaming an account rewrites the name runs of its own directory object
// only: the runs the account's triggers read are found through the account's
// id in every branch of the views, none of which walks the whole directory.
TEST(WorldStore, AnAccountsNameRunsAreReadByItsId) {
  auto w = test::worldFromJson(R"({
    "local": { "computer": "DC1", "domain": "CORP" },
    "domains": [ { "netbios": "CORP", "dns": "corp.example.test", "dn": "DC=corp,DC=example,DC=test", "kind": "ad",
                   "controllers": ["DC1"], "accounts": [ { "name": "ann", "fullName": "Ann Lee" } ] } ],
    "computers": [ { "name": "DC1" } ]
  })");
  db().ensureDerivedViews();
  Stmt plan(db(), "EXPLAIN QUERY PLAN SELECT DISTINCT gram, objectId FROM dirgram_rows WHERE accountId = ?1");
  QStringList scans;   // of tables; the view's own rows are read as they come
  while (plan.step())
    if (plan.text(3).startsWith(QLatin1String("SCAN")) && plan.text(3) != QLatin1String("SCAN dirgram_rows")) scans << plan.text(3);
  EXPECT_TRUE(scans.isEmpty()) << scans.join(QLatin1String("; ")).toStdString();

  Stmt(db(), "UPDATE accounts SET name = 'annlee', fullName = 'Ann Brook' WHERE name = 'ann'").exec();
  Stmt drift(db(), "SELECT (SELECT count(*) FROM (SELECT gram, objectId FROM dirgrams EXCEPT SELECT gram, objectId FROM dirgram_rows)) + "
                   "(SELECT count(*) FROM (SELECT gram, objectId FROM dirgram_rows EXCEPT SELECT gram, objectId FROM dirgrams))");
  ASSERT_TRUE(drift.step());
  EXPECT_EQ(drift.integer(0), 0);
  Stmt found(db(), "SELECT count(*) FROM dirgrams g JOIN dirobjects o ON o.id = g.objectId JOIN accounts a ON a.id = o.accountId "
                   "WHERE a.name = 'annlee' AND g.gram IN ('bro', 'lee')");
  ASSERT_TRUE(found.step());
  EXPECT_EQ(found.integer(0), 2);
}

// Answers kept while the world is unchanged are read again after any change
// (this connection's, another's, one rolled back), in another world and once
// more answers were asked for than are kept.
TEST(UnchangedCache, ReadsAgainAfterEveryChange) {
  auto w = test::worldFromJson(kTwoComputers);
  Oses oses;
  EXPECT_EQ(oses.of(QStringLiteral("DC1")), QStringLiteral("4.0"));
  EXPECT_EQ(oses.of(QStringLiteral("DC1")), QStringLiteral("4.0"));
  EXPECT_EQ(oses.of(QStringLiteral("NOSUCH")), QString());
  EXPECT_EQ(oses.reads, 2);
  // One answer more than it keeps drops those it kept.
  EXPECT_EQ(oses.of(QStringLiteral("NOSUCH2")), QString());
  EXPECT_EQ(oses.of(QStringLiteral("DC1")), QStringLiteral("4.0"));
  EXPECT_EQ(oses.reads, 4);
  db().exec("UPDATE computers SET os = '5.0' WHERE name = 'DC1'");
  EXPECT_EQ(oses.of(QStringLiteral("DC1")), QStringLiteral("5.0"));
  {
    auto other = Db::open(w->path(), nullptr);
    ASSERT_TRUE(other);
    other->exec("UPDATE computers SET os = '5.2' WHERE name = 'DC1'");
  }
  EXPECT_EQ(oses.of(QStringLiteral("DC1")), QStringLiteral("5.2"));
  {
    Transaction tx(db());
    db().exec("UPDATE computers SET os = '6.0' WHERE name = 'DC1'");
    EXPECT_EQ(oses.of(QStringLiteral("DC1")), QStringLiteral("6.0"));
  }
  EXPECT_EQ(oses.of(QStringLiteral("DC1")), QStringLiteral("5.2"));
  // A read that raises keeps nothing.
  db().exec("UPDATE computers SET os = '5.2' WHERE name = 'DC1'");
  const int before = oses.reads;
  EXPECT_THROW(oses.kept.get(QStringLiteral("DC1"), []() -> QString { throw DbError{QStringLiteral("busy")}; }), DbError);
  EXPECT_EQ(oses.of(QStringLiteral("DC1")), QStringLiteral("5.2"));
  EXPECT_EQ(oses.reads, before + 1);
  w.reset();
  auto second = test::worldFromJson(R"({ "local": { "computer": "ADMIN01" }, "computers": [ { "name": "DC1", "os": "3.51" } ] })");
  EXPECT_EQ(oses.of(QStringLiteral("DC1")), QStringLiteral("3.51"));
}
