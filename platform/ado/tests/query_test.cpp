// Directory searches against a small directory: search bases and scopes,
// paging, size limits, sorting, the typed values of the rows, and the
// platform's errors for command texts and bases that do not work.
#include "platform/ado/ado.h"
#include "platform/ado/dirquerystore_p.h"
#include "platform/adsi/adsi.h"
#include "platform/com/object.h"
#include "platform/runtime/clock.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"
#include "testsupport/testsupport.h"
#include "platform/ado/tests/searchtest.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ado;

namespace {

// The key text may name several attributes, each with a direction, as in "sn desc, givenName". A
// sizeLimit of 0 sets no limit: the scope test passes it and expects all its rows.
SearchPreferences sortedBy(const char* key, int sizeLimit = 0) {
  SearchPreferences p;
  p.pageSize = 100;
  p.sortOn = QString::fromUtf8(key);
  p.sizeLimit = sizeLimit;
  return p;
}

// A world of one directory domain (its DNS name's first label as NetBIOS name)
// served by controller, with the objects of directory.
QJsonObject oneDomain(const QString& dns, const QString& controller, const QJsonArray& directory) {
  // The first label gets its prefix here and each dot becomes ",DC=": "idx.example.test" turns
  // into "DC=idx,DC=example,DC=test". Tests that write out the base DN must match this form.
  QString dn = QStringLiteral("DC=") + dns;
  dn.replace(QLatin1Char('.'), QStringLiteral(",DC="));
  // The controller is entered twice, as a server of the domain and as a computer of the world.
  // section() takes the text before the first dot, so "idx.example.test" gets the NetBIOS name
  // IDX.
  return QJsonObject{
      {"local", QJsonObject{{"computer", "ADMIN01"}}},
      {"domains", QJsonArray{QJsonObject{{"netbios", dns.section(QLatin1Char('.'), 0, 0).toUpper()}, {"dns", dns}, {"dn", dn},
                                         {"kind", "ad"}, {"controllers", QJsonArray{controller}}, {"directory", directory}}}},
      {"computers", QJsonArray{QJsonObject{{"name", controller}}, QJsonObject{{"name", "ADMIN01"}}}}};
}

// One world serves all tests of this suite, so they must not change the directory. Tests that need
// other contents or make changes are written with TEST and build their own world; as gtest
// finishes a suite before it starts the next, this one is deleted by then.
class Queries : public ::testing::Test {
protected:
  // release() hands the world over to the static pointer, and TearDownTestSuite deletes it.
  static void SetUpTestSuite() { world_ = test::worldFrom(QStringLiteral("directory-search.json")).release(); }
  static void TearDownTestSuite() { delete world_; }
  static test::World* world_;
};
test::World* Queries::world_ = nullptr;

}  // namespace

TEST_F(Queries, ScopesReachTheBaseItsChildrenOrItsSubtree) {
  // The scope decides more than the filter here. Bob Stone lies in East, one level below Staff, so
  // (sAMAccountName=bstone) with onelevel from Staff finds nothing, while a subtree search from
  // East does. Leaving the scope out gives the same rows as subtree.
  struct Case {
    const char* text;
    // In the order of the search's own sort by name; the test does not sort again.
    QStringList want;
  } cases[] = {
      {"<LDAP://DC1/OU=Staff,DC=corp,DC=example,DC=test>;(objectClass=*);name;base", {"Staff"}},
      {"<LDAP://DC1/OU=Staff,DC=corp,DC=example,DC=test>;(objectClass=*);name;onelevel",
       {"Ann Lee", "Carl Poe", "East", "Local Admins", "Newsletter", "Sales", "WS01", "Zoë Ärnström"}},
      {"<LDAP://DC1/OU=East,OU=Staff,DC=corp,DC=example,DC=test>;(objectClass=*);name;subtree", {"Bob Stone", "East", "Smith, John"}},
      {"<LDAP://DC1/OU=East,OU=Staff,DC=corp,DC=example,DC=test>;(objectClass=*);name", {"Bob Stone", "East", "Smith, John"}},
      {"<LDAP://DC1/OU=Staff,DC=corp,DC=example,DC=test>;(sAMAccountName=bstone);name;onelevel", {}},
      {"<LDAP://DC1/OU=Staff,DC=corp,DC=example,DC=test>;(sAMAccountName=alee);name;onelevel", {"Ann Lee"}},
      {"<LDAP://DC1/OU=East,OU=Staff,DC=corp,DC=example,DC=test>;(sn=Lee);name;subtree", {}},
      {"<LDAP://DC1/OU=East,OU=Staff,DC=corp,DC=example,DC=test>;(objectCategory=person);name;subtree", {"Bob Stone", "Smith, John"}},
      {"<LDAP://DC1/CN=Ann Lee,OU=Staff,DC=corp,DC=example,DC=test>;(sn=Stone);name;base", {}},
      // The other domain's objects stay out of this domain's searches, and the reverse.
      {"<LDAP://DC1/DC=corp,DC=example,DC=test>;(sn=Lee);name;subtree", {"Ann Lee"}},
      {"<LDAP://DC9/DC=other,DC=example,DC=test>;(sn=Lee);name;subtree", {"Ann Other"}},
      // A server named by its domain, no server at all, blanks in the DN.
      {"<LDAP://corp.example.test/OU=East,OU=Staff,DC=corp,DC=example,DC=test>;(sn=Stone);name", {"Bob Stone"}},
      {"<LDAP://OU=East, OU=Staff, DC=corp, DC=example, DC=test>;(sn=Stone);name", {"Bob Stone"}},
      {"<LDAP://DC1>;(sn=Stone);name", {"Bob Stone"}},
      {"<LDAP://DC1/CN=Smith\\, John,OU=East,OU=Staff,DC=corp,DC=example,DC=test>;(objectClass=*);name;base", {"Smith, John"}},
      // A class below a container: its subclasses too, the class named in any case, alone or in an "&".
      {"<LDAP://DC1/OU=Staff,DC=corp,DC=example,DC=test>;(objectClass=user);name;onelevel", {"Ann Lee", "WS01", "Zoë Ärnström"}},
      {"<LDAP://DC1/OU=Staff,DC=corp,DC=example,DC=test>;(objectClass=PERSON);name;onelevel",
       {"Ann Lee", "Carl Poe", "WS01", "Zoë Ärnström"}},
      {"<LDAP://DC1/OU=Staff,DC=corp,DC=example,DC=test>;(&(objectCategory=person)(objectClass=user));name;onelevel",
       {"Ann Lee", "Zoë Ärnström"}},
      {"<LDAP://DC1/OU=Staff,DC=corp,DC=example,DC=test>;(&(objectClass=group)(cn=Sa*));cn;onelevel", {"Sales"}},
      {"<LDAP://DC1/OU=Staff,DC=corp,DC=example,DC=test>;(|(objectClass=contact)(objectClass=computer));name;onelevel",
       {"Carl Poe", "WS01"}},
      {"<LDAP://DC1/OU=Staff,DC=corp,DC=example,DC=test>;(objectClass=organizationalUnit);name;subtree", {"East", "Staff"}},
      {"<LDAP://DC1/OU=Staff,DC=corp,DC=example,DC=test>;(objectClass=user);name;subtree",
       {"Ann Lee", "Bob Stone", "Smith, John", "WS01", "Zoë Ärnström"}},
      {"<LDAP://DC1/OU=Staff,DC=corp,DC=example,DC=test>;(objectClass=volume);name;onelevel", {}},
      {"<LDAP://DC1/OU=Staff,DC=corp,DC=example,DC=test>;(!(objectClass=user));name;onelevel",
       {"Carl Poe", "East", "Local Admins", "Newsletter", "Sales"}},
  };
  for (const Case& c : cases) {
    // Sorting is left to the search, so the wanted lists also check its order, such as "Zoë
    // Ärnström" after "WS01".
    const Result r = search(QString::fromUtf8(c.text), sortedBy("name"));
    EXPECT_EQ(r.hr, S_OK) << c.text << " " << r.error.toStdString();
    EXPECT_EQ(r.column(0), c.want) << c.text;
  }
}

TEST_F(Queries, BasesThatCannotBeSearchedGiveThePlatformsErrors) {
  // The errors fall into stages. A server that is not there or is no controller is not
  // operational; a server that answers but does not hold the base gives no such object, as DC1
  // does for DC=other. Another provider, or "ldap" in small letters, is a bad path name.
  struct Case {
    const char* text;
    // A command of the right form with an unclosed filter gives E_ADS_INVALID_FILTER, while a
    // wrong number of parts, a blank attribute list or an unknown scope gives
    // DB_E_ERRORSINCOMMAND.
    HRESULT want;
  } cases[] = {
      {"<LDAP://NOSUCH/DC=corp,DC=example,DC=test>;(cn=*);name", HRESULT_SERVER_NOT_OPERATIONAL},
      {"<LDAP://DOWN/DC=corp,DC=example,DC=test>;(cn=*);name", HRESULT_SERVER_NOT_OPERATIONAL},
      {"<LDAP://NT4PDC/DC=corp,DC=example,DC=test>;(cn=*);name", HRESULT_SERVER_NOT_OPERATIONAL},
      {"<LDAP://ADMIN01/DC=corp,DC=example,DC=test>;(cn=*);name", HRESULT_SERVER_NOT_OPERATIONAL},
      {"<LDAP://DC=nowhere,DC=test>;(cn=*);name", HRESULT_SERVER_NOT_OPERATIONAL},
      {"<LDAP://DC1/OU=Gone,DC=corp,DC=example,DC=test>;(cn=*);name", HRESULT_NO_SUCH_OBJECT},
      {"<LDAP://DC1/DC=other,DC=example,DC=test>;(cn=*);name", HRESULT_NO_SUCH_OBJECT},
      {"<WinNT://CORP>;(cn=*);name", E_ADS_BAD_PATHNAME},
      {"<ldap://DC1/DC=corp,DC=example,DC=test>;(cn=*);name", E_ADS_BAD_PATHNAME},
      // Command texts that are not of the provider's form.
      {"LDAP://DC1/DC=corp,DC=example,DC=test;(cn=*);name", DB_E_ERRORSINCOMMAND},
      {"<LDAP://DC1/DC=corp,DC=example,DC=test;(cn=*);name", DB_E_ERRORSINCOMMAND},
      {"<LDAP://DC1/DC=corp,DC=example,DC=test>(cn=*);name", DB_E_ERRORSINCOMMAND},
      {"<LDAP://DC1/DC=corp,DC=example,DC=test>;(cn=*)", DB_E_ERRORSINCOMMAND},
      {"<LDAP://DC1/DC=corp,DC=example,DC=test>;(cn=*); ;subtree", DB_E_ERRORSINCOMMAND},
      {"<LDAP://DC1/DC=corp,DC=example,DC=test>;(cn=*);name;deep", DB_E_ERRORSINCOMMAND},
      {"<LDAP://DC1/DC=corp,DC=example,DC=test>;(cn=*);name;subtree;x", DB_E_ERRORSINCOMMAND},
      {"<LDAP://DC1/DC=corp,DC=example,DC=test>;(cn=*;name;subtree", E_ADS_INVALID_FILTER},
  };
  for (const Case& c : cases) {
    const Result r = search(QString::fromUtf8(c.text));
    EXPECT_EQ(r.hr, c.want) << c.text << " " << r.error.toStdString();
    // A failed search must also carry a message and no rows, so that a caller who looks at the
    // rows alone does not take part of an answer for the whole.
    EXPECT_FALSE(r.error.isEmpty()) << c.text;
    EXPECT_TRUE(r.rows.empty()) << c.text;
  }
  // The command text below is valid, so the error can come from the sort key alone: the word after
  // the attribute must be a direction.
  SearchPreferences badSort;
  badSort.sortOn = QStringLiteral("cn UPWARDS");
  EXPECT_EQ(search(QStringLiteral("<LDAP://DC1>;(cn=*);name"), badSort).hr, DB_E_ERRORSINCOMMAND);
}

TEST_F(Queries, SortingOrdersByTheKeysWithMissingValuesLast) {
  const QString text = QStringLiteral("<LDAP://DC1/DC=corp,DC=example,DC=test>;(|(objectClass=user)(objectClass=contact));name");
  // Bob Stone, Ann Lee and Smith, John have an employeeID. The other three lack one and follow
  // them.
  EXPECT_EQ(search(text, sortedBy("employeeID")).column(0),
            (QStringList{"Bob Stone", "Ann Lee", "Smith, John", "Zoë Ärnström", "Carl Poe", "WS01"}));
  // DESC turns round the objects that have a value; those without one stay last and keep the order
  // they had among themselves.
  EXPECT_EQ(search(text, sortedBy("employeeID DESC")).column(0),
            (QStringList{"Smith, John", "Ann Lee", "Bob Stone", "Zoë Ärnström", "Carl Poe", "WS01"}));
  // Two keys separated by a comma, with a direction in small letters on the first and none on the
  // second. WS01 stays last although the first key runs downwards.
  EXPECT_EQ(search(text, sortedBy("sn desc, givenName")).column(0),
            (QStringList{"Zoë Ärnström", "Bob Stone", "Smith, John", "Carl Poe", "Ann Lee", "WS01"}));
  // The size limit keeps the first rows of the order.
  EXPECT_EQ(search(text, sortedBy("name", 2)).column(0), (QStringList{"Ann Lee", "Bob Stone"}));
}

TEST_F(Queries, PagesAndSizeLimit) {
  const QString text = QStringLiteral("<LDAP://DC1/DC=corp,DC=example,DC=test>;(objectClass=*);name;subtree");
  // The same preferences serve both searches below, so the page size of 5 still holds when the
  // size limit is added.
  SearchPreferences paged;
  paged.pageSize = 5;
  Result r = search(text, paged);
  EXPECT_EQ(r.rows.size(), 12u);
  // 12 rows in pages of 5 leave a last page of 2.
  EXPECT_EQ(r.pages, (std::vector<size_t>{5, 5, 2}));
  paged.sizeLimit = 7;
  r = search(text, paged);
  EXPECT_EQ(r.rows.size(), 7u);
  // The limit counts rows over all pages: 7 is a full page of 5 and a second one cut to 2.
  EXPECT_EQ(r.pages, (std::vector<size_t>{5, 2}));
}

TEST(QueryPaging, AnUnpagedSearchStopsAtTheServersPageLimit) {
  QJsonArray directory;
  // 200 users more than the server gives in one page, so that a search which stops at the limit
  // and one which reads on give different counts.
  for (int i = 0; i < kServerPageLimit + 200; ++i)
    directory.append(QJsonObject{{"dn", QStringLiteral("CN=u%1,DC=big,DC=test").arg(i)},
                                 {"objectClass", QJsonArray{"top", "person", "organizationalPerson", "user"}},
                                 {"sAMAccountName", QStringLiteral("u%1").arg(i)}});
  const QJsonObject fixture = oneDomain(QStringLiteral("big.test"), QStringLiteral("BIGDC"), directory);
  test::World world(fixture);
  const QString text = QStringLiteral("<LDAP://BIGDC/DC=big,DC=test>;(objectCategory=person);sAMAccountName;subtree");
  // The query is driven by hand to add up the pages that nextPage hands out until it answers
  // false.
  DirectoryQuery q;
  // Default preferences set no page size, which makes this the unpaged search: it succeeds with
  // S_OK although rows are left out.
  ASSERT_EQ(q.execute(text, SearchPreferences{}), S_OK);
  size_t unpaged = 0;
  std::vector<QVariantList> page;
  while (q.nextPage(page)) unpaged += page.size();
  EXPECT_EQ(unpaged, size_t(kServerPageLimit));
  SearchPreferences paged;
  // Larger than the number of users. Setting a page size lifts the total above the server's limit,
  // and all users are found.
  paged.pageSize = 10000;
  EXPECT_EQ(search(text, paged).rows.size(), size_t(kServerPageLimit + 200));
  // Must not exceed the number of users made above, or the expected 1100 rows could not be
  // reached.
  paged.sizeLimit = 1100;
  EXPECT_EQ(search(text, paged).rows.size(), 1100u);

  // A search that runs out of time answers what it found so far.
  struct SlowClock : runtime::FakeClock {
    using FakeClock::FakeClock;
    QDateTime nowUtc() const override {
      // nowUtc is const but has to move the time on. The cast is allowed because the clock object
      // itself is not const.
      const_cast<SlowClock*>(this)->advance(1000);   // every look at the clock takes a second
      return FakeClock::nowUtc();
    }
  } clock(QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC));
  SearchPreferences timed;
  timed.pageSize = 10000;
  // Time passes by looks at the clock and not by the machine's speed, so the limit runs out after
  // a few looks on a fast computer as well.
  timed.timeLimit = 1;
  const size_t rows = search(text, timed).rows.size();
  // The exact count depends on how often the search looks at the clock, so only its bounds are
  // checked: something was found, but not everything.
  EXPECT_GT(rows, 0u);
  EXPECT_LT(rows, size_t(kServerPageLimit + 200));
}

TEST_F(Queries, RowsCarryTypedSingleAndMultipleValues) {
  const Result r = search(QStringLiteral(
      "<LDAP://DC1/OU=East,OU=Staff,DC=corp,DC=example,DC=test>;(sAMAccountName=bstone);"
      "sAMAccountName,ADsPath,objectClass,userAccountControl,employeeID,mail,canonicalName,distinguishedName,"
      "objectCategory,objectGUID,objectSid,whenCreated,description,accountExpires;subtree"));
  ASSERT_EQ(r.hr, S_OK) << r.error.toStdString();
  // The indexes below follow the order of the attribute names in the command text, so an attribute
  // added there must go last or the checks move.
  ASSERT_EQ(r.rows.size(), 1u);
  const QVariantList& row = r.rows[0];
  EXPECT_EQ(row[0], QVariant(QStringLiteral("bstone")));
  EXPECT_EQ(row[1], QVariant(QStringLiteral("LDAP://DC1/CN=Bob Stone,OU=East,OU=Staff,DC=corp,DC=example,DC=test")));
  EXPECT_EQ(row[2].toStringList(), (QStringList{"top", "person", "organizationalPerson", "user"}));
  // The type is checked apart from the value, because toInt() would also convert a string or a
  // 64-bit number.
  EXPECT_EQ(row[3].typeId(), QMetaType::Int);
  // 514 is 512 + 2, two flags in one number.
  EXPECT_EQ(row[3].toInt(), 514);
  EXPECT_EQ(row[4].toInt(), 900);
  EXPECT_TRUE(row[5].isNull()) << "an attribute the object lacks is Null";
  // canonicalName comes as a list even though it holds one name, unlike distinguishedName below.
  EXPECT_EQ(row[6].toStringList(), QStringList{"corp.example.test/Staff/East/Bob Stone"});
  EXPECT_EQ(row[7].toString(), QStringLiteral("CN=Bob Stone,OU=East,OU=Staff,DC=corp,DC=example,DC=test"));
  // The value is the full DN of the schema class, although filters may name the category by the
  // short word "person".
  EXPECT_EQ(row[8].toString(), QStringLiteral("CN=Person,CN=Schema,CN=Configuration,DC=corp,DC=example,DC=test"));
  EXPECT_EQ(row[9].toByteArray().size(), 16);
  const QByteArray sid = row[10].toByteArray();
  // A binary SID has 8 bytes of head and 4 for each sub-authority; an account's SID in a domain
  // has five of them, which makes 28.
  ASSERT_EQ(sid.size(), 8 + 5 * 4);
  // The first byte is the revision, the second the number of sub-authorities.
  EXPECT_EQ(sid[0], 1);
  EXPECT_EQ(sid[1], 5);
  // The last sub-authority starts at 8 + 4 * 4 = 24 with its low byte first: 0x52 and 0x04 give
  // 0x0452, which is 1106. The casts keep a byte of 0x80 or more from turning negative.
  EXPECT_EQ(quint8(sid[24]) | quint8(sid[25]) << 8, 1106);
  EXPECT_EQ(row[11].typeId(), QMetaType::QDateTime);
  EXPECT_TRUE(row[12].isNull());
  EXPECT_EQ(row[13].typeId(), QMetaType::LongLong);
  // The largest 64-bit number, which is why the value has to come as a LongLong and would not fit
  // an int.
  EXPECT_EQ(row[13].toLongLong(), std::numeric_limits<qint64>::max()) << "an account that never expires";

  const Result ann = search(QStringLiteral("<LDAP://DC1>;(sAMAccountName=alee);description,otherTelephone,ADsPath"));
  ASSERT_EQ(ann.rows.size(), 1u);
  // description is a list even with one value, and Null for Bob Stone above, who has none.
  EXPECT_EQ(ann.rows[0][0].toStringList(), QStringList{"Sales lead"});
  EXPECT_EQ(ann.rows[0][1].toStringList(), (QStringList{"555-1", "555-2"}));
  const Result serverless = search(QStringLiteral("<LDAP://DC=corp,DC=example,DC=test>;(sAMAccountName=alee);ADsPath"));
  ASSERT_EQ(serverless.rows.size(), 1u);
  // The path follows the form of the base: a search that names no server answers paths without
  // one.
  EXPECT_EQ(serverless.rows[0][0].toString(), QStringLiteral("LDAP://CN=Ann Lee,OU=Staff,DC=corp,DC=example,DC=test"));
}

TEST(QueryPaths, ASlashInsideTheDNIsEscapedInTheADsPath) {
  // In the DN the comma is escaped, since a bare one would end the name; the slash needs no escape
  // there.
  const QJsonObject fixture =
      oneDomain(QStringLiteral("corp.test"), QStringLiteral("DC1"),
                QJsonArray{QJsonObject{{"dn", "OU=A/B\\, C,DC=corp,DC=test"}, {"objectClass", QJsonArray{"top", "organizationalUnit"}}}});
  test::World world(fixture);
  const Result r = search(QStringLiteral("<LDAP://DC1/DC=corp,DC=test>;(objectClass=organizationalUnit);ADsPath,name;onelevel"));
  ASSERT_EQ(r.rows.size(), 1u);
  // The slash gets its backslash in the path, where a bare one separates parts, and the comma
  // keeps the one it had. The name in the next column carries neither.
  EXPECT_EQ(r.rows[0][0].toString(), QStringLiteral("LDAP://DC1/OU=A\\/B\\, C,DC=corp,DC=test"));
  EXPECT_EQ(r.rows[0][1].toString(), QStringLiteral("A/B, C"));
}

TEST(QueryPaths, CanonicalNamesNameEachObjectBelowItsDomain) {
  // Objects that share a parent, escapes before and after the first
  // separator, a "/" inside a name, a name of two values, the domain itself.
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"DC=corp,DC=test", "corp.test/"},
      {"OU=Staff,DC=corp,DC=test", "corp.test/Staff"},
      {"OU=East,OU=Staff,DC=corp,DC=test", "corp.test/Staff/East"},
      {"CN=Ann,OU=East,OU=Staff,DC=corp,DC=test", "corp.test/Staff/East/Ann"},
      {"CN=Bob,OU=Staff,DC=corp,DC=test", "corp.test/Staff/Bob"},
      {"CN=Cy,OU=East,OU=Staff,DC=corp,DC=test", "corp.test/Staff/East/Cy"},
      {"CN=x/y,OU=Staff,DC=corp,DC=test", "corp.test/Staff/x\\/y"},
      {"CN=Smith\\, John,OU=Staff,DC=corp,DC=test", "corp.test/Staff/Smith, John"},
      {"OU=A/B\\, C,DC=corp,DC=test", "corp.test/A\\/B, C"},
      {"CN=Dee,OU=A/B\\, C,DC=corp,DC=test", "corp.test/A\\/B, C/Dee"},
      {"CN=Eve+UID=eve,OU=Staff,DC=corp,DC=test", "corp.test/Staff/Eve"},
  };
  QJsonArray directory;
  // The domain's own entry is left out because oneDomain already names the domain; its row is
  // still expected in the result below.
  for (const auto& [dn, canonical] : cases)
    if (QLatin1String(dn) != QLatin1String("DC=corp,DC=test"))
      directory.append(QJsonObject{{"dn", dn}, {"objectClass", QJsonArray{"top", "container"}}});
  const QJsonObject fixture = oneDomain(QStringLiteral("corp.test"), QStringLiteral("DC1"), directory);
  test::World world(fixture);
  const Result r = search(QStringLiteral("<LDAP://DC1/DC=corp,DC=test>;(objectClass=*);distinguishedName,canonicalName;subtree"));
  ASSERT_EQ(r.hr, S_OK) << r.error.toStdString();
  // Rows are looked up by their DN, because the search is not sorted and may answer them in
  // another order than the cases.
  QHash<QString, QStringList> found;
  for (const QVariantList& row : r.rows) found.insert(row[0].toString(), row[1].toStringList());
  // A DN that was not found gives an empty list and fails here. In "OU=A/B\, C" the DN's escape of
  // the comma is dropped and the slash gains one: "corp.test/A\/B, C". Of "CN=Eve+UID=eve" the
  // first value alone is used.
  for (const auto& [dn, canonical] : cases)
    EXPECT_EQ(found.value(QString::fromUtf8(dn)), QStringList{QString::fromUtf8(canonical)}) << dn;
}

TEST_F(Queries, LookUpsByValueUseTheirTable) {
  // The view that fills the lookup table and the triggers that keep it (made by a connection that writes) name the
  // attributes the store looks up by.
  world::db().ensureWriteTriggers();
  // The definitions are looked for in both the lasting and the temporary schema. In LIKE the "_"
  // stands for one character of any kind, so the table dirlookup itself, which has nothing after
  // its name, is not matched.
  world::Stmt def(world::db(), "SELECT name, sql FROM (SELECT name, sql FROM sqlite_master UNION ALL SELECT name, sql FROM sqlite_temp_master) "
                               "WHERE name LIKE 'dirlookup_%' ORDER BY name");
  QStringList named;
  while (def.step()) {
    named << def.text(0);
    // simplified() reduces line breaks and runs of blanks to single blanks, so the layout of the
    // SQL does not matter to the comparison.
    EXPECT_TRUE(def.text(1).simplified().contains(QString::fromLatin1(lookupAttributeList()))) << def.text(1).toStdString();
  }
  EXPECT_EQ(named, (QStringList{"dirlookup_added", "dirlookup_changed", "dirlookup_removed", "dirlookup_rows"}));
  // The plan shows whether SQLite seeks in the table by name and value together or scans it. Its
  // fourth column, index 3, holds the description that is collected here.
  world::Stmt plan(world::db(), "EXPLAIN QUERY PLAN SELECT objectId FROM dirlookup WHERE name = 'sn' AND value = 'lee'");
  QString text;
  while (plan.step()) text += plan.text(3);
  // The wording is SQLite's own, so the check depends on the table's key columns and on how the
  // library phrases its plan.
  EXPECT_TRUE(text.contains(QLatin1String("PRIMARY KEY (name=? AND value=?)"))) << text.toStdString();
}

namespace {

// The names a subtree search of the domain base finds for filter, sorted.
QStringList namesFound(const QString& base, const QString& filter) {
  const Result r = search(QStringLiteral("<LDAP://DC2/%1>;%2;name;subtree").arg(base, filter));
  EXPECT_EQ(r.hr, S_OK) << filter.toStdString() << " " << r.error.toStdString();
  QStringList out = r.column(0);
  out.sort(Qt::CaseInsensitive);
  return out;
}

// Rows of the name index that its view does not give, and the reverse.
qint64 indexDrift() {
  // The comparison reads a derived view, so the views have to be there first.
  world::db().ensureDerivedViews();
  // EXCEPT is taken in both directions and the counts are added, so a stale row in the table and a
  // missing one both raise the sum. It is 0 when the two hold the same pairs.
  world::Stmt s(world::db(), "SELECT (SELECT count(*) FROM (SELECT gram, objectId FROM dirgrams EXCEPT SELECT gram, objectId FROM dirgram_rows)) + "
                             "(SELECT count(*) FROM (SELECT gram, objectId FROM dirgram_rows EXCEPT SELECT gram, objectId FROM dirgrams))");
  // Without a row the answer is -1, which the comparison with 0 reports as a failure.
  return s.step() ? s.integer(0) : -1;
}

}  // namespace

// Searches that take their candidates from the indexes (a part of a name,
// the bits of userAccountControl, equalities the lookup table decides) find
// what reading every object finds: in a world built from a fixture, and
// after names change, objects move, come and go.
TEST(IndexedSearches, FindWhatReadingEveryObjectFinds) {
  // Must equal the DN that oneDomain makes from "idx.example.test" further down.
  const QString base = QStringLiteral("DC=idx,DC=example,DC=test");
  const QString people = QStringLiteral("OU=People,") + base;
  // rdn is put into the DN as it stands, so a comma in a name must come escaped, as in
  // "CN=Smith\\, Anna".
  const auto user = [&](const char* rdn, const char* sam, qint64 flags, const char* fullName) {
    QJsonObject o{{"dn", QString::fromUtf8(rdn) + QLatin1Char(',') + people},
                  {"objectClass", QJsonArray{"top", "person", "organizationalPerson", "user"}},
                  {"sAMAccountName", sam},
                  {"userAccountControl", flags}};
    // An empty name leaves displayName out altogether, so that Anna has no value instead of an
    // empty one.
    if (*fullName) o.insert(QStringLiteral("displayName"), fullName);
    return o;
  };
  // "smith" is placed in different attributes, so that an index that mixes them up shows: Dan Vale
  // has it in displayName alone, the contact in cn and displayName but not in its RDN. The flags
  // differ too: 66050 is 65536 + 512 + 2, 514 is 512 + 2.
  const QJsonArray directory{
      QJsonObject{{"dn", people}, {"objectClass", QJsonArray{"top", "organizationalUnit"}}},
      user("CN=John Smith", "jsmith", 512, "John Smith"),
      user("CN=Smith\\, Anna", "asmith", 514, ""),
      user("CN=Zoë Smithé", "zsmith", 512, "Zoë"),
      user("CN=Dan Vale", "dvale", 66050, "Daniel Blacksmith"),
      user("CN=Eve Rowe", "erowe", 512, "Eve"),
      // A contact has no account: its own values count, and a stored cn stands for the RDN's.
      QJsonObject{{"dn", QStringLiteral("CN=Mail Contact,") + people},
                  {"objectClass", QJsonArray{"top", "person", "organizationalPerson", "contact"}},
                  {"cn", "Goldsmith"}, {"displayName", "Pat Smithers"}, {"userAccountControl", 2}},
      QJsonObject{{"dn", QStringLiteral("CN=Smiths,") + people}, {"objectClass", QJsonArray{"top", "group"}},
                  {"sAMAccountName", "Smiths"}, {"groupType", -2147483646}}};
  test::World w(oneDomain(QStringLiteral("idx.example.test"), QStringLiteral("DC2"), directory));

  // The rule ending in 803 asks for all the given bits, the one ending in 804 for at least one.
  // With 65538, which is 65536 + 2, Anna's 514 matches under 804 through the 2, while John's 512
  // does not match.
  const char* filters[] = {"(name=*smith*)", "(cn=*SMITH*)", "(sAMAccountName=*smith*)", "(displayName=*smith*)",
                           "(name=*th)", "(cn=jo*mit*)", "(displayName=Pat*)", "(name=*mi*h*)", "(cn=*mail*)",
                           "(name=*oë*)", "(&(objectClass=user)(name=*smith*))", "(&(objectCategory=person)(objectClass=user))",
                           "(objectClass=contact)", "(userAccountControl:1.2.840.113556.1.4.803:=2)",
                           "(userAccountControl:1.2.840.113556.1.4.804:=65538)", "(&(objectClass=user)(userAccountControl:1.2.840.113556.1.4.803:=514))",
                           "(!(userAccountControl:1.2.840.113556.1.4.803:=2))"};
  const auto compare = [&](const char* when) {
    for (const char* f : filters) {
      const QString filter = QString::fromUtf8(f);
      // An "|" with a part no index answers reads every object.
      const QStringList everyObject = namesFound(base, QStringLiteral("(|%1(!(objectClass=*)))").arg(filter));
      EXPECT_EQ(namesFound(base, filter), everyObject) << when << ": " << f;
    }
    // Checked apart from the searches, because a wrong index row need not change the result of
    // these filters.
    EXPECT_EQ(indexDrift(), 0) << when;
  };
  compare("as built");
  // Dan Vale and the contact are missing, since name follows the RDN and neither displayName nor a
  // stored cn.
  EXPECT_EQ(namesFound(base, QStringLiteral("(name=*smith*)")),
            (QStringList{"John Smith", "Smith, Anna", "Smiths", "Zoë Smithé"}));
  // Here the contact is found as well, by its stored cn "Goldsmith".
  EXPECT_EQ(namesFound(base, QStringLiteral("(cn=*smith*)")),
            (QStringList{"John Smith", "Mail Contact", "Smith, Anna", "Smiths", "Zoë Smithé"}));
  // The bit is set in 66050, in 514 and in the 2 that the contact stores itself.
  EXPECT_EQ(namesFound(base, QStringLiteral("(userAccountControl:1.2.840.113556.1.4.803:=2)")),
            (QStringList{"Dan Vale", "Mail Contact", "Smith, Anna"}));
  // An attribute named twice is read once.
  const Result twice = search(QStringLiteral("<LDAP://DC2/%1>;(cn=Goldsmith);displayName,DISPLAYNAME,objectClass,objectclass;subtree").arg(base));
  // Columns 1 and 3 repeat columns 0 and 2 in other letters. Each named column must still be
  // filled, although the attribute is read once.
  ASSERT_EQ(twice.rows.size(), 1u);
  EXPECT_EQ(twice.rows[0][1], QVariant(QStringLiteral("Pat Smithers")));
  EXPECT_EQ(twice.rows[0][3].toStringList(), (QStringList{"top", "person", "organizationalPerson", "contact"}));

  const com::Object folder = adsi::GetObject(QStringLiteral("LDAP://DC2/") + people);
  // The target is the folder the object already lies in, so this is a plain rename. The account
  // name jsmith stays, which is why John Smyth is still found by sAMAccountName below.
  folder.call("MoveHere", {QStringLiteral("LDAP://DC2/CN=John Smith,") + people, QStringLiteral("CN=John Smyth")});
  folder.call("Delete", {QStringLiteral("user"), QStringLiteral("CN=Dan Vale")});
  const com::Object eve = adsi::GetObject(QStringLiteral("LDAP://DC2/CN=Eve Rowe,") + people);
  // Put changes the object's cached values; SetInfo writes them to the directory, so the searches
  // see the three changes of Eve together.
  eve.call("Put", {QStringLiteral("sAMAccountName"), QStringLiteral("esmith")});
  eve.call("Put", {QStringLiteral("displayName"), QStringLiteral("Eve Smith-Rowe")});
  // This sets the disabled bit of userAccountControl, so the bit filters must now find Eve as
  // well.
  eve.put("AccountDisabled", true);
  eve.call("SetInfo");
  const com::Object contact = adsi::GetObject(QStringLiteral("LDAP://DC2/CN=Mail Contact,") + people);
  // "Smith" leaves the contact's displayName but "Pat" stays: (displayName=*smith*) has to lose it
  // and (displayName=Pat*) has to keep it.
  contact.call("Put", {QStringLiteral("displayName"), QStringLiteral("Pat Jones")});
  contact.call("SetInfo");
  // Create answers the new object, which is written to the directory by its SetInfo, after the
  // account name has been put.
  const com::Object made = folder.call("Create", {QStringLiteral("user"), QStringLiteral("CN=Ned Smithson")}).value<com::Object>();
  made.call("Put", {QStringLiteral("sAMAccountName"), QStringLiteral("nsmithson")});
  made.call("SetInfo");
  // The same filters and the index comparison run again, now on rows kept up through a rename, a
  // deletion, edits and a creation.
  compare("after the changes");
  // John Smyth is gone by his new name and Ned Smithson has come; Eve keeps her RDN and is not
  // found by name.
  EXPECT_EQ(namesFound(base, QStringLiteral("(name=*smith*)")),
            (QStringList{"Ned Smithson", "Smith, Anna", "Smiths", "Zoë Smithé"}));
  // Eve Rowe appears through esmith and John Smyth through jsmith. The contact has no account name
  // and stays out.
  EXPECT_EQ(namesFound(base, QStringLiteral("(sAMAccountName=*smith*)")),
            (QStringList{"Eve Rowe", "John Smyth", "Ned Smithson", "Smith, Anna", "Smiths", "Zoë Smithé"}));
}
