// Fixtures: what import builds from them, and how it refuses bad ones.
#include "platform/world/db.h"
#include "platform/world/world.h"
#include "testsupport/testsupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::world;

namespace {

// The first column of the first row. No row gives -1, which no count(*) can be, so a missing row
// is not mistaken for a zero.
qint64 scalar(const char* sql) {
  Stmt s(db(), sql);
  return s.step() ? s.integer(0) : -1;
}

// No row gives a null string, which QString compares equal to an empty one.
QString text(const char* sql) {
  Stmt s(db(), sql);
  return s.step() ? s.text(0) : QString();
}

}  // namespace

TEST(Fixture, BuildsDomainsAccountsMembersAndDirectory) {
  // DC1, DC2 and ADMIN01 have no entry under computers, and alice has none under accounts: the
  // import makes them from the places that mention them. The unnamed value of Thing.1 is 7
  // characters and a NUL, 8 UTF-16 units of two bytes each, hence the length of 16 checked below.
  auto w = test::worldFromJson(R"({
    "local": { "computer": "ADMIN01", "domain": "CORP" },
    "domains": [ { "netbios": "CORP", "dns": "corp.test", "dn": "DC=corp,DC=test", "sid": "S-1-5-21-1-2-3",
                   "kind": "ad", "mode": 16, "controllers": ["DC1", "DC2"],
                   "accounts": [ { "name": "Administrator", "password": "secret" },
                                 { "name": "Domain Users", "kind": "global", "members": ["Administrator", "CORP\\alice"] },
                                 { "name": "Administrators", "kind": "local", "members": ["Domain Users", "Everyone"] } ],
                   "directory": [ { "dn": "OU=Sales,DC=corp,DC=test", "objectClass": ["top", "organizationalUnit"] },
                                  { "dn": "CN=Alice,OU=Sales,DC=corp,DC=test", "objectClass": ["top", "person", "organizationalPerson", "user"],
                                    "sAMAccountName": "alice", "userAccountControl": 514, "mail": "alice@corp.test",
                                    "otherTelephone": ["1", "2"] } ] } ],
    "computers": [ { "name": "WS1", "roles": ["workstation"], "domain": "CORP",
                     "registry": { "HKLM\\SOFTWARE\\Test": { "Name": "text", "Count": 5 },
                                   "HKCR\\Thing.1": { "": "A thing" } } } ]
  })");
  // The fixture gives no rid here; the well-known names get their fixed Windows RIDs, 500 for
  // Administrator and 544 for Administrators.
  EXPECT_EQ(scalar("SELECT rid FROM accounts WHERE name = 'Administrator'"), 500);
  EXPECT_EQ(scalar("SELECT rid FROM accounts WHERE name = 'Administrators'"), 544);
  EXPECT_EQ(scalar("SELECT builtin FROM accounts WHERE name = 'Administrators'"), 1);
  // The account is made from alice's directory entry, and its flags are that entry's
  // userAccountControl.
  EXPECT_EQ(scalar("SELECT flags FROM accounts WHERE name = 'alice'"), 514);
  EXPECT_NE(text("SELECT password FROM accounts WHERE name = 'Administrator'"), QStringLiteral("secret"));
  // One member is given by its plain name and the other as CORP\alice, an account that comes from
  // the directory listed after the groups. Both must resolve, so members cannot be looked up
  // before the directory's accounts are known.
  EXPECT_EQ(scalar("SELECT count(*) FROM members m JOIN accounts g ON g.id = m.groupId WHERE g.name = 'Domain Users'"), 2);
  // Everyone is no account of the domain, so the membership is found by its well-known SID rather
  // than by a join to accounts.
  EXPECT_EQ(scalar("SELECT count(*) FROM members WHERE sid = 'S-1-1-0'"), 1);
  // The order of the controllers list matters: the first one gets bit 8 in serverType, and the one
  // after it gets bit 16.
  EXPECT_EQ(scalar("SELECT serverType & 8 FROM computers WHERE name = 'DC1'"), 8);
  EXPECT_EQ(scalar("SELECT serverType & 16 FROM computers WHERE name = 'DC2'"), 16);
  EXPECT_EQ(scalar("SELECT productType FROM computers WHERE name = 'DC2'"), 2);
  EXPECT_EQ(scalar("SELECT count(*) FROM computers WHERE name = 'ADMIN01'"), 1);
  // Every account of the directory domain has its object; alice keeps hers in Sales.
  EXPECT_EQ(scalar("SELECT count(*) FROM accounts a JOIN sams s ON s.id = a.samId "
                   "WHERE s.domainId IS NOT NULL AND NOT EXISTS (SELECT 1 FROM dirobjects d WHERE d.accountId = a.id)"), 0);
  EXPECT_EQ(text("SELECT d.dn FROM dirobjects d JOIN accounts a ON a.id = d.accountId WHERE a.name = 'alice'"),
            QStringLiteral("CN=Alice,OU=Sales,DC=corp,DC=test"));
  // An attribute with several values takes one row for each.
  EXPECT_EQ(scalar("SELECT count(*) FROM dirattrs WHERE name = 'otherTelephone'"), 2);
  // The logon name lives in the account's row; a second copy among the attributes could drift from
  // it.
  EXPECT_EQ(scalar("SELECT count(*) FROM dirattrs WHERE name = 'sAMAccountName'"), 0);
  // HKCR is a view of HKLM\SOFTWARE\Classes; REG_SZ keeps its trailing NUL.
  EXPECT_EQ(scalar("SELECT length(v.data) FROM regvalues v JOIN regkeys k ON k.id = v.keyId WHERE k.name = 'Thing.1'"), 16);
  // The fixture wrote the key under HKCR, yet its parent is the Classes key, so both spellings of
  // the path reach the same row.
  EXPECT_EQ(text("SELECT p.name FROM regkeys k JOIN regkeys p ON p.id = k.parentId WHERE k.name = 'Thing.1'"),
            QStringLiteral("Classes"));
}

TEST(Fixture, BadFixturesNameThePlaceAndLeaveNoFile) {
  // Each message is looked for as a part of the error, so a case may give just the piece that
  // matters. The computers A and a collide because names are unique without regard to case.
  struct Case { const char* json; const char* message; } cases[] = {
      {R"({"computers": [ {"name": "A", "services": [ {"name": "x", "state": "running"} ] } ]})",
       "computers[0].services[0].state: expected a number"},
      {R"({"computers": [ {"name": "A", "colour": "blue"} ]})", "computers[0]: unknown field 'colour'"},
      {R"({"domains": [ {"netbios": "D", "accounts": [ {"name": "g", "kind": "global", "members": ["ghost"]} ] } ]})",
       "domains[0].accounts[0].members[0]: unknown account 'ghost'"},
      {R"({"domains": [ {"netbios": "D", "dn": "DC=d", "directory": [ {"dn": "CN=x,OU=none,DC=d", "objectClass": "user", "sAMAccountName": "x"} ] } ]})",
       "parent 'OU=none,DC=d' is not in the directory"},
      {R"({"computers": [ {"name": "A"}, {"name": "a"} ]})", "computers[1]: UNIQUE constraint failed"},
      {R"({"planets": []})", "unknown field 'planets'"},
  };
  for (const auto& c : cases) {
    // A fresh directory for each case keeps a file left behind by one from being seen by the next.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.db"));
    QString error;
    EXPECT_FALSE(createFromFixture(path, QJsonDocument::fromJson(c.json).object(), &error)) << c.json;
    EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
    // The import must not leave its unfinished file behind under this suffix either.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".building")));
  }
}

// Directory entries are converted ahead of the writing: a conversion error
// still comes after the errors of the entries and checks before it.
TEST(Fixture, DirectoryErrorsComeInTheOrderOfTheEntries) {
  QString many;
  // Entry 150 alone has the value that cannot be converted, with 150 good entries before it and 49
  // after. The error must carry that index however the conversion was divided up.
  for (int i = 0; i < 200; ++i)
    many += QStringLiteral(R"({"dn": "OU=o%1,DC=d", "objectClass": "organizationalUnit"%2},)")
                .arg(i).arg(i == 150 ? QStringLiteral(R"(, "x": {"a": 1})") : QString());
  // Each entry was added with a comma after it, and JSON allows none after the last.
  many.chop(1);
  const QString ou = QStringLiteral(R"("objectClass": "organizationalUnit")");
  // An object in an attribute's place is read as binary data, as {"hex": ...} is; this one has no
  // such field, so it fails in the conversion and not in a check made while writing.
  const QString bad = QStringLiteral(R"("x": {"a": 1})");
  // The first four cases hold two faults each, and the conversion error has to lose: to a missing
  // parent in an earlier entry, to a missing parent in the same entry, to a DN that repeats
  // another in different case, and to an account name the table refuses as a duplicate. The fifth
  // has the conversion error alone and shows that it is reported when nothing comes before it.
  struct Case { QString directory; const char* message; } cases[] = {
      {QStringLiteral(R"({"dn": "OU=a,OU=none,DC=d", %1}, {"dn": "OU=b,DC=d", %1, %2})").arg(ou, bad),
       "domains[0].directory[0]: parent 'OU=none,DC=d' is not in the directory"},
      {QStringLiteral(R"({"dn": "OU=a,OU=none,DC=d", %1, %2})").arg(ou, bad),
       "domains[0].directory[0]: parent 'OU=none,DC=d' is not in the directory"},
      {QStringLiteral(R"({"dn": "OU=a,DC=d", %1}, {"dn": "ou=A,DC=d", %1, %2})").arg(ou, bad),
       "domains[0].directory[1]: 'ou=A,DC=d' is listed twice"},
      {QStringLiteral(R"({"dn": "CN=u,DC=d", "objectClass": "user", "sAMAccountName": "u"},
                         {"dn": "CN=v,DC=d", "objectClass": "user", "sAMAccountName": "U", %1})").arg(bad),
       "domains[0].directory[1]: UNIQUE constraint failed: accounts.samId, accounts.name"},
      {QStringLiteral(R"({"dn": "OU=a,DC=d", %1, %2})").arg(ou, bad), "domains[0].directory[0].x: expected binary data"},
      {QStringLiteral("5"), "domains[0].directory[0]: expected an object"},
      {many, "domains[0].directory[150].x: expected binary data"},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.db"));
    const QString json = QStringLiteral(R"({"domains": [ {"netbios": "D", "dn": "DC=d", "directory": [ %1 ] } ]})").arg(c.directory);
    QString error;
    EXPECT_FALSE(createFromFixture(path, QJsonDocument::fromJson(json.toUtf8()).object(), &error)) << json.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
  }
}

// Computers are converted ahead of the writing as well: each child row
// belongs to the row written just before it, whichever thread converted it.
TEST(Fixture, ComputerChildRowsBelongToTheirOwners) {
  // The masks 1, 2 and 3 are distinct, so each access entry can be traced to its share. Computers
  // A and B both have a log named System, which tells apart rows that were attached by name from
  // rows attached to the right owner.
  auto w = test::worldFromJson(R"({
    "domains": [ { "netbios": "CORP", "kind": "nt4", "accounts": [ { "name": "ops", "kind": "global" } ] } ],
    "computers": [
      { "name": "A", "domain": "CORP", "shares": [ { "name": "S1", "path": "C:\\s1", "acl": [ { "sid": "S-1-1-0", "mask": 1 } ] },
                                                   { "name": "S2", "path": "C:\\s2", "acl": [ { "account": "CORP\\ops", "mask": 2 },
                                                                                              { "sid": "S-1-5-32-544", "mask": 3 } ] } ],
        "printers": [ { "name": "P", "jobs": [ { "jobId": 7 } ] } ],
        "volumes": [ { "root": "C:\\" } ],
        "logs": [ { "name": "System", "records": [ { "recordNumber": 10 }, {} ] } ] },
      { "name": "B", "logs": [ { "name": "System", "records": [ {} ] } ], "volumes": [ { "root": "D:\\" } ] } ]
  })");
  // The position starts again at 0 in each share: S1 has one entry with mask 1, S2 has mask 2 at 0
  // and mask 3 at 1. Numbering carried over from S1 would give S2:1:2 instead.
  EXPECT_EQ(text("SELECT group_concat(x, ' ') FROM (SELECT s.name || ':' || a.ord || ':' || a.mask AS x "
                 "FROM aces a JOIN shares s ON s.id = a.shareId ORDER BY s.name, a.ord)"),
            QStringLiteral("S1:0:1 S2:0:2 S2:1:3"));
  // The fixture gives CORP no SID, so the test can rely on the usual domain prefix but not on the
  // numbers after it.
  EXPECT_TRUE(text("SELECT a.sid FROM aces a JOIN shares s ON s.id = a.shareId WHERE s.name = 'S2' AND a.ord = 0")
                  .startsWith(QLatin1String("S-1-5-21-")));
  // A record without a number takes the one after its predecessor in the same log, so A has 10 and
  // then 11. B's log starts at 1, untouched by A's count.
  EXPECT_EQ(text("SELECT group_concat(x, ' ') FROM (SELECT c.name || ':' || e.recordNumber AS x FROM events e "
                 "JOIN logs l ON l.id = e.logId JOIN computers c ON c.id = l.computerId ORDER BY x)"),
            QStringLiteral("A:10 A:11 B:1"));
  EXPECT_EQ(text("SELECT group_concat(x, ' ') FROM (SELECT c.name || ':' || v.root AS x FROM volumes v "
                 "JOIN computers c ON c.id = v.computerId ORDER BY x)"),
            QStringLiteral("A:C:\\ B:D:\\"));
  EXPECT_EQ(text("SELECT c.name FROM printjobs j JOIN printers p ON p.id = j.printerId JOIN computers c ON c.id = p.computerId"),
            QStringLiteral("A"));
}

TEST(Fixture, ComputerErrorsComeInTheOrderOfTheComputers) {
  QString many;
  // As with the directory entries, a single bad computer stands deep in the list, and the message
  // has to name index 150 and not a position within some smaller portion.
  for (int i = 0; i < 200; ++i)
    many += QStringLiteral(R"({"name": "C%1"%2},)")
                .arg(i).arg(i == 150 ? QStringLiteral(R"(, "services": [ {"name": "x", "state": "up"} ])") : QString());
  many.chop(1);
  // The field size is not known for a volume, which is found while the computer is converted. The
  // cases below pair it with faults that show up when rows are written.
  const QString bad = QStringLiteral(R"("volumes": [ {"root": "C:\\", "size": 1} ])");
  // Within one computer the order of the checks shows too. In the second case the duplicate name a
  // is reported before the bad volume; in the third the unknown role is reported before the
  // duplicate name. Unknown accounts in an access list and duplicate share names likewise come
  // before the volume's fault.
  struct Case { QString computers; const char* message; } cases[] = {
      {many, "computers[150].services[0].state: expected a number"},
      {QStringLiteral(R"({"name": "A"}, {"name": "a", %1})").arg(bad), "computers[1]: UNIQUE constraint failed"},
      {QStringLiteral(R"({"name": "A"}, {"name": "a", "roles": ["bogus"]})"), "computers[1].roles: unknown role 'bogus'"},
      {QStringLiteral(R"({"name": "A", "shares": [ {"name": "S", "path": "C:\\", "acl": [ {"account": "ghost", "mask": 1} ]} ], %1})").arg(bad),
       "computers[0].shares[0].acl[0]: unknown account 'ghost'"},
      {QStringLiteral(R"({"name": "A", "shares": [ {"name": "S", "path": "C:\\"}, {"name": "s", "path": "D:\\"} ], %1})").arg(bad),
       "computers[0].shares[1]: UNIQUE constraint failed"},
      {QStringLiteral(R"({"name": "A", %1})").arg(bad), "computers[0].volumes[0]: unknown field 'size'"},
      {QStringLiteral(R"({"name": "A"}, 5)"), "computers[1]: expected an object"},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.db"));
    const QString json = QStringLiteral(R"({"computers": [ %1 ]})").arg(c.computers);
    QString error;
    EXPECT_FALSE(createFromFixture(path, QJsonDocument::fromJson(json.toUtf8()).object(), &error)) << json.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(c.message))) << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
  }
}

TEST(Fixture, SyntaxErrorsNameLineAndColumn) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("bad.json"));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // The doubled comma is on the third line of the text, and the check below wants that line number
  // followed by a colon; the column after it is left open.
  f.write("{\n  \"computers\": [\n    { \"name\": \"A\" ,, }\n  ]\n}\n");
  // Closing writes out what QFile still buffers; the reader opens the file by its path and would
  // otherwise find it incomplete.
  f.close();
  QJsonObject out;
  QString error;
  EXPECT_FALSE(readFixtureFile(path, out, &error));
  EXPECT_TRUE(error.contains(QLatin1String("bad.json:3:"))) << error.toStdString();
}

TEST(Fixture, AWorldWithoutALocalEntryIsSeenFromLocalhost) {
  auto w = test::worldFromJson(R"({ "computers": [ { "name": "SRV1" } ] })");
  EXPECT_EQ(localComputerName(), QStringLiteral("LOCALHOST"));
}

// The message is put in after the import, so it is in neither fixture: finding it later would mean
// that the old file was added to instead of replaced.
TEST(Fixture, RebuildingAWorldReplacesItWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("w.db"));
  ASSERT_TRUE(createFromFixture(path, QJsonDocument::fromJson(R"({"computers": [ {"name": "OLD"} ]})").object()));
  ASSERT_TRUE(open(path));
  Stmt(db(), "INSERT INTO messages (computerId, text) VALUES (1, 'in the old log')").exec();
  // The old world is still open at this point, so the rebuild has to work without a close() before
  // it.
  ASSERT_TRUE(createFromFixture(path, QJsonDocument::fromJson(R"({"computers": [ {"name": "NEW"} ]})").object()));
  // Opening the path again makes db() answer from the rebuilt world for the checks that follow.
  ASSERT_TRUE(open(path));
  EXPECT_EQ(scalar("SELECT count(*) FROM computers WHERE name = 'NEW'"), 1);
  EXPECT_EQ(scalar("SELECT count(*) FROM computers WHERE name = 'OLD'"), 0);
  EXPECT_EQ(scalar("SELECT count(*) FROM messages"), 0);
  // The second fixture has no directory at all, and the index must be there even so.
  EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'dirattrs_value'"), 1);
  // The directory is removed when dir goes out of scope, so the world is closed first; an open
  // file could not be deleted on Windows.
  close();
}

// Numbers that do not fit where they go, and texts that cannot be stored as
// given, are errors naming their place: nothing is truncated, wrapped or replaced.
TEST(Fixture, NumbersAndTextsThatCannotBeStoredAreRefused) {
  // 40 hex digits make 20 bytes, one short of the 21 that hold a week of hours at a bit each (7 *
  // 24 = 168 bits).
  const QString hours20 = QStringLiteral("{\"hex\": \"%1\"}").arg(QString(40, QLatin1Char('f')));
  // Several numbers would look valid if cut to 32 bits: the rid 4294967796 is 2^32 + 500 and would
  // become 500, and the registry value 4294967296 would become 0. The record after number
  // 4294967295 has no number left to take. The rid 4294967295 fits 32 bits unsigned but lies past
  // the signed limit of 2147483647.
  struct Case { QString json; const char* message; } cases[] = {
      {R"({"computers": [{"name": "A", "logs": [{"name": "System", "records": [{"recordNumber": 9223372036854775807}]}]}]})",
       "computers[0].logs[0].records[0].recordNumber: 9223372036854775807 is out of range (1 to 4294967295)"},
      {R"({"computers": [{"name": "A", "logs": [{"name": "System", "records": [{"recordNumber": 4294967295}, {}]}]}]})",
       "computers[0].logs[0].records[1]: record number past 4294967295"},
      {R"({"computers": [{"name": "A", "registry": {"HKLM\\S": {"V": 1e300}}}]})", "computers[0].registry[\"HKLM\\S\"].V: expected a whole number"},
      {R"({"computers": [{"name": "A", "registry": {"HKLM\\S": {"V": 4294967296}}}]})",
       "computers[0].registry[\"HKLM\\S\"].V: 4294967296 is out of range"},
      {R"({"computers": [{"name": "A", "registry": {"HKLM\\S": {"V": {"type": "REG_DWORD", "value": 2.5}}}}]})",
       "computers[0].registry[\"HKLM\\S\"].V.value: expected a whole number"},
      {R"({"computers": [{"name": "A", "registry": {"HKLM\\S": {"V": {"type": "REG_QWORD", "value": "many"}}}}]})",
       "computers[0].registry[\"HKLM\\S\"].V.value: expected a number"},
      {R"({"domains": [{"netbios": "D", "accounts": [{"name": "a", "rid": 4294967796}]}]})",
       "domains[0].accounts[0].rid: 4294967796 is out of range (1 to 2147483647)"},
      {R"({"domains": [{"netbios": "D", "accounts": [{"name": "a", "rid": -1}]}]})", "domains[0].accounts[0].rid: -1 is out of range"},
      {R"({"domains": [{"netbios": "D", "accounts": [{"name": "a", "rid": 4294967295}]}]})",
       "domains[0].accounts[0].rid: 4294967295 is out of range"},
      {R"({"domains": [{"netbios": "D", "dn": "DC=d", "directory": [{"dn": "CN=u,DC=d", "objectClass": "user", "sAMAccountName": "u",
                                                                     "account": {"rid": 0}}]}]})",
       "domains[0].directory[0].rid: 0 is out of range"},
      {QStringLiteral(R"({"domains": [{"netbios": "D", "accounts": [{"name": "a", "logonHours": %1}]}]})").arg(hours20),
       "domains[0].accounts[0].logonHours: 20 bytes; logon hours are 21 bytes"},
      {R"({"domains": [{"netbios": "D", "accounts": [{"name": "a\ud800b"}]}]})",
       "domains[0].accounts[0].name: text with an unpaired surrogate cannot be stored"},
      {R"({"computers": [{"name": "A", "comment": "\udc00"}]})", "computers[0].comment: text with an unpaired surrogate"},
      {R"({"computers": [{"name": "A", "registry": {"HKLM\\S\ud800": {}}}]})", "computers[0].registry.HKLM\\S"},
      {R"({"domains": [{"netbios": "D", "accounts": [{"name": "a\u0000b"}]}]})", "domains[0].accounts[0].name: a name cannot hold NUL"},
      {R"({"computers": [{"name": "A", "services": [{"name": "S", "dependencies": ["x"], "display": "ok"}], "shares": [{"name": "x\u0000"}]}]})",
       "computers[0].shares[0].name: a name cannot hold NUL"},
  };
  for (const auto& c : cases) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("w.db"));
    QString error;
    const QJsonDocument doc = QJsonDocument::fromJson(c.json.toUtf8());
    // A text the parser rejects would yield an empty object, and the test would then be about
    // another fixture. This makes sure that the odd escapes reach the import.
    ASSERT_TRUE(doc.isObject()) << c.json.toStdString();
    EXPECT_FALSE(createFromFixture(path, doc.object(), &error)) << c.json.toStdString();
    EXPECT_TRUE(error.contains(QLatin1String(c.message))) << c.json.toStdString() << "\n  " << error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
  }
}

TEST(Fixture, RecordNumbersAndNumbersThatFitAreKept) {
  // These are the neighbours of the refused values, on the accepted side: the unnumbered record
  // follows 4294967294 and so takes 4294967295, the last number allowed, and the logon hours have
  // their full 21 bytes.
  auto w = test::worldFromJson(R"({"computers": [{"name": "A", "registry": {"HKLM\\S": {"Max": 4294967295, "Neg": -1,
      "Hex": {"type": "REG_DWORD", "value": "0xFFFFFFFF"}}},
      "logs": [{"name": "System", "records": [{"recordNumber": 4294967294}, {}]}]}],
      "domains": [{"netbios": "D", "accounts": [{"name": "a", "rid": 2147483647, "logonHours": {"hex": "ffffffffffffffffffffffffffffffffffffffffff"}}]}]})");
  EXPECT_EQ(scalar("SELECT max(recordNumber) FROM events"), 4294967295);
  // Max, Neg and Hex are three spellings of the same four bytes. A plain number may thus be given
  // as unsigned or as negative, and a REG_DWORD also as hexadecimal text.
  EXPECT_EQ(scalar("SELECT count(*) FROM regvalues WHERE hex(data) = 'FFFFFFFF'"), 3);
  EXPECT_EQ(scalar("SELECT rid FROM accounts WHERE name = 'a'"), 2147483647);
}

// However the fixture numbers its accounts, new ones get RIDs no account has.
TEST(Fixture, TheNextRidPassesEveryRidInUse) {
  auto w = test::worldFromJson(R"({"domains": [{"netbios": "D", "accounts": [{"name": "a", "rid": 1000}, {"name": "b", "rid": 1105},
      {"name": "c"}, {"name": "Administrators", "kind": "local"}]}]})");
  // It is not enough to pass the last RID handed out: with c at 1001, a counter left at 1002 would
  // reach b's 1105 after some new accounts.
  EXPECT_GT(scalar("SELECT nextRid FROM sams s JOIN domains d ON d.id = s.domainId WHERE d.netbios = 'D'"), 1105);
  // The import fills the gap between the given RIDs rather than starting after the highest one.
  EXPECT_EQ(scalar("SELECT rid FROM accounts WHERE name = 'c'"), 1001);   // 1000 is a's
}
