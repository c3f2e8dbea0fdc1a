// Fixture export: a world written out imports back to the same world.
#include "platform/world/db.h"
#include "platform/world/fixture.h"
#include "platform/world/world.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::world;

namespace {

// Columns that only link rows to their parents: their numbers may differ
// between two imports of the same network.
bool isRowLink(const QString& column) {
  // The match is by exact name in whatever table the column stands, so a new link column has to be
  // added here before its table can compare equal after a reimport. Rows hung on the wrong parent
  // look the same without these columns; the comparison of the exported documents covers the
  // nesting.
  static const QStringList kLinks = {"id", "domainId", "computerId", "samId", "groupId", "parentId",
                                     "accountId", "objectId", "shareId", "printerId", "logId", "keyId"};
  return kLinks.contains(column);
}

// Every table's rows without their link columns, sorted: equal dumps mean equal worlds.
std::map<QString, QStringList> dump() {
  std::map<QString, QStringList> out;
  QStringList tables;
  {
    // SQLite keeps tables of its own, such as sqlite_sequence, under names that begin with sqlite;
    // their rows are bookkeeping and not part of the network.
    Stmt t(db(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'");
    while (t.step()) tables << t.text(0);
  }
  for (const QString& table : tables) {
    Stmt s(db(), ("SELECT * FROM " + table).toUtf8().constData());
    // Taking the reference before the first row gives an empty table its entry too, so the later
    // lookup by table name finds it.
    QStringList& rows = out[table];
    while (s.step()) {
      // A cell is the column's name, the value's type and its bytes in hex. The integer 1 and the
      // text 1 both have the bytes 31, and the type name tells them apart; hex also keeps spaces
      // inside a value from blurring the joined cells.
      QStringList cells;
      for (int i = 0; i < s.columnCount(); ++i)
        if (!isRowLink(s.columnName(i)))
          cells << s.columnName(i) + "=" + QString::fromLatin1(s.value(i).typeName()) + ":" +
                       QString::fromLatin1(s.value(i).toByteArray().toHex());
      rows << cells.join(QLatin1Char(' '));
    }
    // The SELECT states no order, and rows may be numbered differently after a reimport, so
    // position must not count.
    rows.sort();
  }
  return out;
}

// QJsonObject keeps its keys sorted, so equal objects give equal text. The indented form puts a
// space after each key's colon, which the search for passwordHash relies on.
QByteArray jsonText(const QJsonObject& o) { return QJsonDocument(o).toJson(QJsonDocument::Indented); }

}  // namespace

TEST(FixtureExport, RoundTripKeepsEveryRowOfARichWorld) {
  QJsonObject first;
  std::map<QString, QStringList> original;
  {
    auto w = test::worldFrom(QStringLiteral("rich.json"));
    original = dump();
    first = exportWorld();
  }
  test::World again(first);
  const auto reimported = dump();
  // A table missing from the reimported world makes at() throw, which fails the test as well.
  for (const auto& [table, rows] : original) EXPECT_EQ(reimported.at(table), rows) << table.toStdString();
  EXPECT_EQ(jsonText(exportWorld()), jsonText(first));

  // Passwords travel only as their hashes.
  const QByteArray text = jsonText(first);
  // The first needle has its closing quote, so the field passwordHash does not match it.
  for (const char* secret : {"\"password\"", "secret", "Pa55word", "nt-admin"}) EXPECT_FALSE(text.contains(secret)) << secret;
  EXPECT_TRUE(text.contains("\"passwordHash\": \"b2$"));
}

TEST(FixtureExport, SmallWorldMatchesItsGoldenDocument) {
  auto w = test::worldFromJson(R"({
    "local": { "computer": "ADMIN01", "domain": "CORP" },
    "domains": [
      { "netbios": "CORP", "dns": "corp.test", "dn": "DC=corp,DC=test", "sid": "S-1-5-21-1-2-3", "mode": 16, "controllers": ["DC1"],
        "accounts": [ { "name": "Administrator", "passwordHash": "b2$00$11", "rights": ["SeBatchLogonRight"] } ],
        "directory": [
          { "dn": "OU=Staff,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"] },
          { "dn": "CN=Ann,OU=Staff,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
            "sAMAccountName": "ann", "displayName": "Ann", "logonHours": { "hex": "ff00ff000000000000000000000000000000000000" }, "mail": "ann@corp.test",
            "otherTelephone": ["1", "2"] },
          { "dn": "CN=Staff,OU=Staff,DC=corp,DC=test", "objectClass": ["top", "group"], "sAMAccountName": "Staff",
            "groupType": -2147483644, "member": ["ann", "Everyone"] } ] },
      { "netbios": "HOME", "kind": "workgroup" } ],
    "computers": [
      { "name": "DC1", "os": "5.2", "rights": [ { "account": "Everyone", "rights": ["SeNetworkLogonRight"] } ],
        "shares": [ { "name": "C$", "type": 2147483648, "path": "C:\\", "acl": [ { "account": "CORP\\ann", "mask": 1179817 } ] } ],
        "services": [ { "name": "Spooler", "dependencies": ["RPCSS"], "state": 4 } ],
        "logs": [ { "name": "System", "records": [ { "eventId": 6005, "strings": ["x"], "data": { "hex": "00" } } ] } ],
        "registry": { "HKLM\\SOFTWARE\\A": { "S": "text", "D": 7, "M": { "type": "REG_MULTI_SZ", "value": ["a", "b"] } },
                      "HKCR\\Thing": {} } } ]
  })");
  const QString path = QDir(test::sourceDir()).filePath(QStringLiteral("platform/world/tests/golden/export-small.json"));
  const QByteArray actual = jsonText(exportWorld());
  // With the variable set, even to nothing, the golden file is rewritten first and the comparison
  // below then reads what was just written. The block closes the output file before it is opened
  // for reading.
  if (qEnvironmentVariableIsSet("CORVANA_UPDATE_GOLDEN")) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(actual);
  }
  QFile golden(path);
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << path.toStdString();
  EXPECT_EQ(golden.readAll().toStdString(), actual.toStdString());
}

TEST(FixtureImport, DirectoryEntryAccountFieldsBelongToAccountEntriesOnly) {
  QString error;
  QTemporaryDir dir;
  const char* json = R"({ "domains": [ { "netbios": "D", "dn": "DC=d", "directory": [
      { "dn": "OU=x,DC=d", "objectClass": "organizationalUnit", "account": { "rid": 1200 } } ] } ] })";
  // The entry is an organizational unit carrying an account object. The refusal has to come from
  // the import with the entry's place, so the message is checked from domains[0] on.
  EXPECT_FALSE(createFromFixture(dir.filePath(QStringLiteral("w.db")), QJsonDocument::fromJson(json).object(), &error));
  EXPECT_TRUE(error.contains(QLatin1String("domains[0].directory[0]: only a user, group or computer entry has an 'account'")))
      << error.toStdString();
}
