// Damaged worlds and full disks in words a user can act on: the world file
// named with a one-line reason (never a statement of the schema), the calls
// answering their failure and counted for the tools, and a full disk said to
// be one.
#include "platform/adsi/adsi.h"
#include "platform/com/error.h"
#include "platform/net/users.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"
#include "testsupport/testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace platform;

namespace {

constexpr const char* kNetwork = R"({
  "local": { "computer": "WS1", "domain": "CORP", "user": "ann" },
  "domains": [ { "netbios": "CORP", "dns": "corp.test", "dn": "DC=corp,DC=test", "kind": "ad", "mode": 16, "controllers": ["DC1"],
                 "directory": [ { "dn": "CN=Ann,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
                                  "sAMAccountName": "ann" } ] } ],
  "computers": [ { "name": "WS1", "os": "5.1", "domain": "CORP" }, { "name": "DC1", "os": "5.2", "domain": "CORP" } ]
})";

// One line that names the world's file and says it is damaged, and no statement.
void expectDamageNamed(const QString& message, const QString& path) {
  EXPECT_TRUE(message.startsWith(QStringLiteral("the world %1 is damaged: ").arg(path))) << message.toStdString();
  EXPECT_FALSE(message.contains(QLatin1Char('\n'))) << message.toStdString();
  for (const char* sql : {"SELECT", "INSERT", "UPDATE", "JOIN"}) EXPECT_FALSE(message.contains(QLatin1String(sql))) << message.toStdString();
}

}  // namespace

TEST(Damage, AWorldWithoutATableSaysSoAndItsCallsFail) {
  auto w = test::worldFromJson(kNetwork);
  world::db().exec("PRAGMA foreign_keys=OFF; DROP TABLE accounts; PRAGMA foreign_keys=ON");
  const quint64 before = world::storeFailures();
  std::vector<QString> users;
  quint32 total = 0, resume = 0;
  EXPECT_NE(net::NetUserEnum(QStringLiteral("\\\\DC1"), 0, 0xFFFFFFFF, users, total, resume), NERR_Success);
  EXPECT_EQ(world::storeFailures(), before + 1);
  expectDamageNamed(world::lastStoreFailure(), w->path());
  EXPECT_TRUE(world::lastStoreFailure().endsWith(QLatin1String("no such table: accounts"))) << world::lastStoreFailure().toStdString();
}

TEST(Damage, PagesThatFailTheCheckNameTheFile) {
  auto w = test::worldFromJson(kNetwork);
  QString error;
  EXPECT_TRUE(world::checkPages(&error)) << error.toStdString();
  const QString path = w->path();
  world::close();
  {
    // Garbage over every page after the first two (the file's pages are 16 KiB).
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    ASSERT_GT(size, 4 * 16384);
    f.seek(2 * 16384);
    f.write(QByteArray(size - 2 * 16384, '\x5a'));
  }
  // Opening finds the damage, or the check does.
  if (world::open(path, &error)) {
    EXPECT_FALSE(world::checkPages(&error));
  }
  expectDamageNamed(error, path);
  world::close();
}

TEST(Damage, AFullDiskIsSaidToBeFull) {
  auto w = test::worldFromJson(kNetwork);
  // The world's file may grow no further.
  world::Stmt pages(world::db(), "PRAGMA page_count");
  ASSERT_TRUE(pages.step());
  world::db().exec(QStringLiteral("PRAGMA max_page_count=%1").arg(pages.integer(0)).toUtf8().constData());
  const com::Object ann = adsi::GetObject(QStringLiteral("LDAP://DC1/CN=Ann,DC=corp,DC=test"));
  ann.call("Put", {QStringLiteral("description"), QString(200000, QLatin1Char('d'))});
  try {
    ann.call("SetInfo");
    ADD_FAILURE() << "SetInfo wrote past the disk's end";
  } catch (const com::Error& e) {
    EXPECT_EQ(e.number, HRESULT_FROM_WIN32(ERROR_DISK_FULL));
    EXPECT_EQ(e.description, QStringLiteral("There is not enough space on the disk."));
  }
  EXPECT_EQ(world::lastStoreFailure(), QStringLiteral("the disk is full"));
}
