// Searches over what the directory links and works out rather than stores:
// member and memberOf, the operational attributes of accounts and of the
// domain, the class chains of accounts made without a directory entry, and
// objectSid asked for by its text.
#include "platform/ado/ado.h"
#include "platform/adsi/adsi.h"
#include "platform/com/object.h"
#include "platform/world/internal.h"
#include "testsupport/testsupport.h"

#include "platform/ado/tests/searchtest.h"

#include <QDateTime>
#include <QFile>
#include <QStandardPaths>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ado;

namespace {

// The DNs below are joined from this one at start-up, so it must stay above them: namespace-scope
// objects of one file are built in the order they are written.
const QString kDomain = QStringLiteral("DC=links,DC=example,DC=test");
const QString kTeam = QStringLiteral("CN=Team,OU=Groups,") + kDomain;
const QString kAnn = QStringLiteral("CN=Ann,OU=People,") + kDomain;

// The names of what a subtree search of the whole domain finds, sorted.
QStringList names(const QString& filter) {
  // Both parts go in with one arg() call, which fills the places in a single pass, so a "%" inside
  // the filter is not taken for another place.
  const Result r = search(QStringLiteral("<LDAP://DC1/%1>;%2;name;subtree").arg(kDomain, filter));
  // EXPECT, not ASSERT: an ASSERT returns without a value and cannot stand in a function that
  // returns one.
  EXPECT_EQ(r.hr, S_OK) << filter.toStdString() << " " << r.error.toStdString();
  QStringList out = r.column(0);
  // The wanted lists are compared element by element and rely on this order: "krbtgt" comes before
  // "WS1" here, while a case-sensitive sort would put it after.
  out.sort(Qt::CaseInsensitive);
  return out;
}

// The one row a search for an account by its name answers.
QVariantList accountRow(const QString& account, const QString& attributes) {
  // With no DN the search starts at the server's domain, and with no scope it takes the whole
  // subtree. The values come back in the order the attributes are named, so callers index the row
  // by that order.
  const Result r = search(QStringLiteral("<LDAP://DC1>;(sAMAccountName=%1);%2").arg(account, attributes));
  EXPECT_EQ(r.rows.size(), 1u) << account.toStdString();
  // Without a match the row is empty. Callers therefore check the size before they index, or use
  // value(), which answers an invalid QVariant.
  return r.rows.empty() ? QVariantList() : r.rows.front();
}

// Each test gets a world of its own, because one of them removes, moves and deletes members that
// the others count on.
class Links : public ::testing::Test {
protected:
  void SetUp() override { world_ = test::worldFrom(QStringLiteral("directory-links.json")); }
  std::unique_ptr<test::World> world_;
};

}  // namespace

// The table of filters and the rows they find. peer: the second directory of
// the comparison below reads the filter as this one does (it folds no blanks
// in DNs and knows no categories, SIDs or times).
struct LinkCase {
  const char* filter;
  // Must be in the case-insensitive order that names() gives, since the lists are compared in
  // order.
  QStringList want;
  bool peer = true;
};

// Two tests read this table, so a new row must hold for ldb too or be marked false. Membership is
// direct: Ann is in Team and Team is in Everyone Else, yet memberOf=Everyone Else finds Team and
// not Ann. The SID written as bytes ends in \51\04\00\00, which is 0x0451 or 1105 with the low
// byte first, so it finds Ann just as the text ending in -1105 does.
const LinkCase kLinkCases[] = {
    {"(memberOf=CN=Team,OU=Groups,DC=links,DC=example,DC=test)", {"Ann", "Bob", "WS1"}},
    {"(memberOf=cn=team, ou=groups, dc=links,dc=example,dc=test)", {"Ann", "Bob", "WS1"}, false},
    {"(memberOf=CN=Everyone Else,OU=Groups,DC=links,DC=example,DC=test)", {"Administrator", "Team"}},
    {"(&(objectClass=user)(!(memberOf=CN=Team,OU=Groups,DC=links,DC=example,DC=test)))",
     {"Administrator", "DC1", "Guest", "krbtgt", "TRUSTED$"}},
    {"(|(memberOf=CN=Team,OU=Groups,DC=links,DC=example,DC=test)(sAMAccountName=krbtgt))", {"Ann", "Bob", "krbtgt", "WS1"}},
    {"(member=CN=Ann,OU=People,DC=links,DC=example,DC=test)", {"Team"}},
    {"(member=CN=Team,OU=Groups,DC=links,DC=example,DC=test)", {"Everyone Else"}},
    {"(member=CN=S-1-5-21-9-9-9-1000,CN=ForeignSecurityPrincipals,DC=links,DC=example,DC=test)", {"Team"}},
    {"(&(objectClass=group)(member=*))", {"Everyone Else", "Team"}},
    {"(memberOf=CN=Nobody,OU=Groups,DC=links,DC=example,DC=test)", {}},
    // Accounts made without a directory entry carry their class chain.
    {"(&(objectClass=person)(!(objectClass=computer)))", {"Administrator", "Ann", "Bob", "Guest", "krbtgt", "TRUSTED$"}},
    {"(objectClass=computer)", {"DC1", "WS1"}},
    {"(&(objectCategory=person)(objectClass=user)(sAMAccountName=krbtgt))", {"krbtgt"}, false},
    {"(primaryGroupID=516)", {"DC1"}},
    // Operational values of accounts and of the domain.
    {"(sAMAccountType=805306369)", {"DC1", "WS1"}},
    {"(sAMAccountType=805306370)", {"TRUSTED$"}},
    {"(sAMAccountType=268435456)", {"Everyone Else", "Team"}},
    {"(badPwdCount>=1)", {"Administrator"}},
    {"(&(objectClass=user)(lastLogon>=1))", {"Administrator"}},
    {"(&(objectClass=user)(lastLogonTimestamp>=1))", {"Administrator"}},
    {"(&(objectClass=user)(pwdLastSet>=1))", {"Administrator"}},
    {"(&(objectClass=organizationalUnit)(instanceType=4))", {"Domain Controllers", "Groups", "People"}},
    {"(msDS-Behavior-Version=2)", {"links"}},
    {"(ntMixedDomain=0)", {"links"}},
    {"(&(objectClass=user)(whenCreated<=20090101000000.0Z))", {"Bob"}, false},
    {"(&(objectClass=user)(whenCreated>=19710101000000.0Z)(sAMAccountName=ann))", {"Ann"}, false},
    // objectSid by its text, as well as by its bytes.
    {"(objectSid=S-1-5-21-1-2-3-500)", {"Administrator"}, false},
    {"(objectSid=s-1-5-21-1-2-3-1105)", {"Ann"}, false},
    {"(objectSid=\\01\\05\\00\\00\\00\\00\\00\\05\\15\\00\\00\\00\\01\\00\\00\\00\\02\\00\\00\\00\\03\\00\\00\\00\\51\\04\\00\\00)", {"Ann"}, false},
    {"(objectSid=S-1-5-21-1-2-3)", {"links"}, false},
    {"(objectSid=S-1-5-21-1-2-3-1110)", {"Team"}, false},
    {"(&(objectClass=user)(objectSid=S-1-5-21-1-2-3-500))", {"Administrator"}, false},
    {"(objectSid=S-1-5-21-1-2-3-9999)", {}, false},
    {"(objectSid=S-1-nonsense)", {}, false},
};

// A filter that fails is reported with its text and the loop goes on, so one run shows all the
// rows that differ.
TEST_F(Links, FiltersFindTheRowsTheDirectoryHolds) {
  for (const LinkCase& c : kLinkCases) EXPECT_EQ(names(QString::fromUtf8(c.filter)), c.want) << c.filter;
}

TEST_F(Links, RowsCarryLinkedAndOperationalValues) {
  const QVariantList ann = accountRow(QStringLiteral("ann"), QStringLiteral("memberOf,pwdLastSet,whenCreated,sAMAccountType,lastLogon"));
  // The size is asserted first because indexing a shorter list below would be out of range.
  ASSERT_EQ(ann.size(), 5);
  // A linked attribute is read as a list even when it has one value.
  EXPECT_EQ(ann[0].toStringList(), QStringList{kTeam});
  EXPECT_EQ(ann[1].toLongLong(), 0) << "a password that must be changed";
  EXPECT_GT(ann[2].toDateTime().date().year(), 2020) << "made by the import, not in 1970";
  // This is 805306368, one less than the 805306369 by which the table finds DC1 and WS1.
  EXPECT_EQ(ann[3].toInt(), 0x30000000);
  EXPECT_TRUE(ann[4].isNull()) << "never logged on";

  const QVariantList team = accountRow(QStringLiteral("Team"), QStringLiteral("member,memberOf,lastLogon"));
  ASSERT_EQ(team.size(), 3);
  // Members are compared unsorted, so the order in which the directory answers them is part of
  // what is checked.
  EXPECT_EQ(team[0].toStringList(),
            (QStringList{kAnn, QStringLiteral("CN=Bob,OU=People,") + kDomain, QStringLiteral("CN=WS1,OU=People,") + kDomain,
                         QStringLiteral("CN=S-1-5-21-9-9-9-1000,CN=ForeignSecurityPrincipals,") + kDomain}));
  EXPECT_EQ(team[1].toStringList(), QStringList{QStringLiteral("CN=Everyone Else,OU=Groups,") + kDomain});
  EXPECT_TRUE(team[2].isNull()) << "a group has no logons";

  const QVariantList admin =
      accountRow(QStringLiteral("Administrator"), QStringLiteral("objectClass,pwdLastSet,lastLogon,lastLogonTimestamp,badPwdCount,instanceType"));
  ASSERT_EQ(admin.size(), 6);
  EXPECT_EQ(admin[0].toStringList(), (QStringList{"top", "person", "organizationalPerson", "user"}));
  // Logon times count 100-nanosecond ticks from 1601, while the plain numbers below are seconds
  // from 1970. For the password: 1200000000 + 11644473600 = 12844473600 seconds, times 10000000
  // gives 128444736000000000. The constants are qint64 so that the sums and products do not
  // overflow an int.
  constexpr qint64 kTicks = 10000000, kFrom1601 = 11644473600LL;
  EXPECT_EQ(admin[1].toLongLong(), (1200000000 + kFrom1601) * kTicks);
  EXPECT_EQ(admin[2].toLongLong(), (1200100000 + kFrom1601) * kTicks);
  EXPECT_EQ(admin[3], admin[2]);
  EXPECT_EQ(admin[4].toInt(), 2);
  EXPECT_EQ(admin[5].toInt(), 4);

  const QVariantList bob = accountRow(QStringLiteral("bob"), QStringLiteral("whenCreated"));
  // QDateTime compares moments, so the value must be noon UTC whatever zone it is expressed in.
  // The same date puts Bob, and no other user, under the whenCreated<=20090101000000.0Z filter of
  // the table.
  EXPECT_EQ(bob.value(0).toDateTime(), QDateTime(QDate(2008, 3, 1), QTime(12, 0), QTimeZone::utc())) << "the fixture's time";

  // Scope base with no DN reads the domain object alone, hence exactly one row.
  const Result domain = search(QStringLiteral("<LDAP://DC1>;(objectClass=domainDNS);msDS-Behavior-Version,ntMixedDomain,whenCreated;base"));
  ASSERT_EQ(domain.rows.size(), 1u);
  EXPECT_EQ(domain.rows[0][0].toInt(), 2);
  EXPECT_EQ(domain.rows[0][1].toInt(), 0);
  EXPECT_GT(domain.rows[0][2].toDateTime().date().year(), 2020);
}

TEST_F(Links, MembershipChangesShowInTheNextSearch) {
  const QString memberOfTeam = QStringLiteral("(memberOf=%1)").arg(kTeam);
  const com::Object team = adsi::GetObject(QStringLiteral("LDAP://DC1/") + kTeam);
  // Add and Remove take the member's full ADsPath, not its bare DN. The search below sees both
  // changes without a SetInfo on the group.
  team.call("Remove", {QStringLiteral("LDAP://DC1/CN=Bob,OU=People,") + kDomain});
  team.call("Add", {QStringLiteral("LDAP://DC1/CN=Guest,CN=Users,") + kDomain});
  EXPECT_EQ(names(memberOfTeam), (QStringList{"Ann", "Guest", "WS1"}));
  // A moved member is found under its new name; a deleted one is gone.
  const com::Object groups = adsi::GetObject(QStringLiteral("LDAP://DC1/OU=Groups,") + kDomain);
  // MoveHere is called on the new parent and can rename on the way: Ann leaves People and becomes
  // CN=Ann Moved in Groups. From here on kAnn names no object.
  groups.call("MoveHere", {QStringLiteral("LDAP://DC1/") + kAnn, QStringLiteral("CN=Ann Moved")});
  const com::Object people = adsi::GetObject(QStringLiteral("LDAP://DC1/OU=People,") + kDomain);
  // Delete is called on the parent and takes the class and the relative name of the child.
  people.call("Delete", {QStringLiteral("computer"), QStringLiteral("CN=WS1")});
  EXPECT_EQ(names(memberOfTeam), (QStringList{"Ann Moved", "Guest"}));
  // The moved member keeps its place in the list under its new DN, and Guest, added later, stands
  // last. Bob and WS1 leave no entry behind.
  EXPECT_EQ(accountRow(QStringLiteral("Team"), QStringLiteral("member")).value(0).toStringList(),
            (QStringList{QStringLiteral("CN=Ann Moved,OU=Groups,") + kDomain,
                         QStringLiteral("CN=S-1-5-21-9-9-9-1000,CN=ForeignSecurityPrincipals,") + kDomain,
                         QStringLiteral("CN=Guest,CN=Users,") + kDomain}));
}

// The same entries in Samba's ldb, written from what the searches answer: each
// filter the two read alike finds the same rows there.
TEST_F(Links, ASecondDirectoryFindsTheSameRows) {
  const QString ldbadd = QStandardPaths::findExecutable(QStringLiteral("ldbadd"));
  const QString ldbsearch = QStandardPaths::findExecutable(QStringLiteral("ldbsearch"));
  // findExecutable answers an empty string when the program is not on the path. The test is then
  // skipped, not failed, so the suite runs on machines without the tools.
  if (ldbadd.isEmpty() || ldbsearch.isEmpty()) GTEST_SKIP() << "ldb-tools are not installed";
  // distinguishedName must stay first, because column 0 becomes the record's dn line. The two
  // lists joined in this order give both the search's columns and the attribute names written out.
  const QStringList texts = {"distinguishedName", "name", "objectClass", "sAMAccountName", "member", "memberOf"};
  const QStringList numbers = {"primaryGroupID", "sAMAccountType", "badPwdCount", "lastLogon", "lastLogonTimestamp", "pwdLastSet",
                               "instanceType", "msDS-Behavior-Version", "ntMixedDomain", "userAccountControl"};
  // This special record tells ldb how to compare values, and it stands ahead of the entries. Names
  // then match in any case, and filters such as (badPwdCount>=1) compare numbers instead of text.
  QString ldif = QStringLiteral("dn: @ATTRIBUTES\n");
  for (const QString& a : texts) ldif += a + QStringLiteral(": CASE_INSENSITIVE\n");
  for (const QString& a : numbers) ldif += a + QStringLiteral(": INTEGER\n");
  const Result all = search(QStringLiteral("<LDAP://DC1/%1>;(objectClass=*);%2;subtree").arg(kDomain, (texts + numbers).join(QLatin1Char(','))));
  ASSERT_EQ(all.hr, S_OK) << all.error.toStdString();
  for (const QVariantList& row : all.rows) {
    // The leading line break leaves the blank line that ends the previous LDIF record.
    ldif += QStringLiteral("\ndn: ") + row[0].toString() + QLatin1Char('\n');
    // Starts at 1 because column 0 is already written as the dn.
    for (qsizetype i = 1; i < row.size(); ++i) {
      // A single value is wrapped in a list of one, so that single and multiple values are written
      // by the same loop.
      const QVariantList values = row[i].typeId() == QMetaType::QVariantList ? row[i].toList() : QVariantList{row[i]};
      // A null means the object lacks the attribute. Writing it as an empty value would let
      // presence filters such as (member=*) match objects that have none.
      for (const QVariant& v : values)
        if (!v.isNull()) ldif += (texts + numbers)[i] + QStringLiteral(": ") + v.toString() + QLatin1Char('\n');
    }
  }
  const QString db = QStringLiteral("tdb://") + world_->dir() + QStringLiteral("/peer.ldb");
  const QString ldifPath = world_->dir() + QStringLiteral("/peer.ldif");
  QFile file(ldifPath);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(ldif.toUtf8()) > 0);
  // Closing flushes the text to disk; ldbadd opens the file by its path in another process and
  // could otherwise read a part of it.
  file.close();
  const test::Outcome added = test::runProgram(ldbadd, {QStringLiteral("-H"), db, ldifPath});
  ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
  for (const LinkCase& c : kLinkCases) {
    if (!c.peer) continue;
    // Base and scope are those that names() uses, so that the two directories are asked the same
    // question.
    const test::Outcome found = test::runProgram(
        ldbsearch, {QStringLiteral("-H"), db, QStringLiteral("-s"), QStringLiteral("sub"), QStringLiteral("-b"), kDomain, QString::fromUtf8(c.filter),
                    QStringLiteral("name")});
    ASSERT_EQ(found.exitCode, 0) << c.filter << found.err.toStdString();
    QStringList rows;
    // ldbsearch prints whole records with dn and comment lines. The lines of the wanted attribute
    // are picked out, and mid(6) drops the six characters of "name: ".
    for (const QByteArray& line : found.out.split('\n'))
      if (line.startsWith("name: ")) rows << QString::fromUtf8(line.mid(6));
    // The same sort as in names(), so one wanted list serves both directories.
    rows.sort(Qt::CaseInsensitive);
    EXPECT_EQ(rows, c.want) << c.filter;
  }
}
