// Answers kept while the world is unchanged: read once, read again after any
// change (this connection's, another's, one rolled back) and in another world.
#include "platform/world/db.h"
#include "platform/world/internal.h"
#include "platform/world/unchangedcache_p.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::world;

namespace {

// Runs one counting reader through a chain of writes to a small world and checks that each answer
// matches the row as it stands. Each step starts from the os the step before left behind, so their
// order matters. The SQL runs only when the cache calls its reader, so the count tells a kept
// answer from a fresh one.
const char* kWorld = R"({
  "local": { "computer": "ADMIN01", "user": "admin", "domain": "CORP" },
  "domains": [ { "netbios": "CORP", "dns": "corp.example.test", "kind": "nt4", "controllers": ["DC1"] } ],
  "computers": [ { "name": "DC1", "os": "4.0" } ]
})";

// The os of a computer, counting the reads of the world.
struct Oses {
  UnchangedCache<QString, QString> kept;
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

TEST(UnchangedCache, ReadsAgainAfterEveryChange) {
  auto w = test::worldFromJson(kWorld);
  Oses oses;
  EXPECT_EQ(oses.of(QStringLiteral("DC1")), QStringLiteral("4.0"));
  EXPECT_EQ(oses.of(QStringLiteral("DC1")), QStringLiteral("4.0"));
  EXPECT_EQ(oses.of(QStringLiteral("NOSUCH")), QString());
  // Three calls, two reads: the second DC1 is a kept answer, and NOSUCH costs one read though it
  // finds no row.
  EXPECT_EQ(oses.reads, 2);
  db().exec("UPDATE computers SET os = '5.0' WHERE name = 'DC1'");
  EXPECT_EQ(oses.of(QStringLiteral("DC1")), QStringLiteral("5.0"));
  {
    auto other = Db::open(w->path(), nullptr);
    ASSERT_TRUE(other);
    other->exec("UPDATE computers SET os = '5.2' WHERE name = 'DC1'");
  }
  EXPECT_EQ(oses.of(QStringLiteral("DC1")), QStringLiteral("5.2"));
  {
    // Never committed, so 6.0 is seen only inside this block; the answer kept there must not
    // outlive the rollback.
    Transaction tx(db());
    db().exec("UPDATE computers SET os = '6.0' WHERE name = 'DC1'");
    EXPECT_EQ(oses.of(QStringLiteral("DC1")), QStringLiteral("6.0"));
  }
  EXPECT_EQ(oses.of(QStringLiteral("DC1")), QStringLiteral("5.2"));
  // A read that raises keeps nothing.
  db().exec("UPDATE computers SET os = '5.2' WHERE name = 'DC1'");
  // The update above writes the same value, yet it moves the change counter. Without that, DC1
  // would still be kept and the throwing reader never called.
  const int before = oses.reads;
  EXPECT_THROW(oses.kept.get(QStringLiteral("DC1"), []() -> QString { throw DbError{QStringLiteral("busy")}; }), DbError);
  EXPECT_EQ(oses.of(QStringLiteral("DC1")), QStringLiteral("5.2"));
  EXPECT_EQ(oses.reads, before + 1);
  w.reset();
  auto second = test::worldFromJson(R"({ "local": { "computer": "ADMIN01" }, "computers": [ { "name": "DC1", "os": "3.51" } ] })");
  // The cache still holds 5.2 for DC1 from the first world, so the counter must differ between
  // worlds as well.
  EXPECT_EQ(oses.of(QStringLiteral("DC1")), QStringLiteral("3.51"));
}
