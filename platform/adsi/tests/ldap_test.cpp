/*
 * Exercises the LDAP objects of the directory provider through the calls a script would make, such
 * as Get, Put, SetInfo, Create and MoveHere. Each test loads its own world from one fixture, binds
 * objects by path and checks values or the error numbers raised. Property writes stay in the
 * object's own cache until SetInfo, so a second binding of the same path is used to see what the
 * directory really holds; Add, Remove, MoveHere and Delete take effect at once. Accounts are also
 * looked up with the network calls, because a user or group in the directory and its account must
 * stay one and the same.
 */
#include "platform/adsi/adsi.h"
#include "platform/adsi/dn.h"
#include "platform/adsi/objects.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/net/groups.h"
#include "platform/net/users.h"
#include "platform/world/internal.h"
#include "platform/world/world.h"

#include "platform/adsi/tests/adsitest.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace platform;
namespace adsi = platform::adsi;
using adsitest::raised;

namespace {

// This is a bare DN, while the constants below are whole paths. Tests append it to text that
// already ends in a comma.
const QString kCorp = QStringLiteral("DC=corp,DC=example,DC=test");
const QString kAnn = QStringLiteral("LDAP://DC1/CN=Ann Smith,OU=Sales,DC=corp,DC=example,DC=test");
// Bob's name holds a comma, so each test that uses him also checks that the escape survives in
// paths, names and member lists.
const QString kBob = QStringLiteral("LDAP://DC1/CN=Smith\\, Bob,OU=Sales,DC=corp,DC=example,DC=test");
const QString kTeam = QStringLiteral("LDAP://DC1/CN=Sales Team,OU=Sales,DC=corp,DC=example,DC=test");
const QString kSales = QStringLiteral("LDAP://DC1/OU=Sales,DC=corp,DC=example,DC=test");

// The caller keeps the returned pointer in a local until the test ends. The provider's calls take
// no world argument and work on the one loaded here, and the objects bound later in the test are
// destroyed before it.
std::unique_ptr<test::World> directoryWorld() {
  return test::worldFrom(test::sourceDir() + QStringLiteral("/platform/adsi/tests/fixtures/directory.json"));
}

// Get raises an error for a missing value, so a call that is expected to fail has to be wrapped in
// raised.
QVariant get(const com::Object& o, const QString& name) { return o.call("Get", {name}); }

}  // namespace

// A server may be given by its short name, its DNS name, the domain's name or not at all, and the
// DN matches without regard to case or to blanks after commas. DC1 answers a DN of the labs domain
// with a referral, while LDC1, which serves that domain, binds it. A server that cannot be used
// gives "not operational", whatever the DN is.
TEST(LdapBind, AnswersEachPathAsTheDirectoryDoes) {
  auto world = directoryWorld();
  struct Case {
    QString path;
    HRESULT want;
    // Rows that must fail carry a null class, which is only looked at after a successful bind.
    const char* cls;
  } cases[] = {
      {kAnn, S_OK, "user"},
      {QStringLiteral("LDAP://dc1.corp.example.test/CN=Ann Smith,OU=Sales,DC=corp,DC=example,DC=test"), S_OK, "user"},
      {QStringLiteral("LDAP://corp.example.test/cn=ann smith, ou=sales,dc=corp,dc=example,dc=test"), S_OK, "user"},
      {QStringLiteral("LDAP://CN=Ann Smith,OU=Sales,DC=corp,DC=example,DC=test"), S_OK, "user"},
      {kBob, S_OK, "user"},
      {QStringLiteral("LDAP://DC1/CN=Smith\\2C Bob,OU=Sales,DC=corp,DC=example,DC=test"), S_OK, "user"},
      {kTeam, S_OK, "group"},
      {QStringLiteral("LDAP://DC1"), S_OK, "domainDNS"},
      {QStringLiteral("LDAP://DC1/CN=WS1,OU=Sales,DC=corp,DC=example,DC=test"), S_OK, "computer"},
      {QStringLiteral("LDAP://DC1/CN=Nobody,OU=Sales,DC=corp,DC=example,DC=test"), HRESULT_NO_SUCH_OBJECT, nullptr},
      {QStringLiteral("LDAP://DC1/CN=Lab User,DC=labs,DC=example,DC=test"), HRESULT_REFERRAL, nullptr},
      {QStringLiteral("LDAP://LDC1/CN=Lab User,DC=labs,DC=example,DC=test"), S_OK, "user"},
      {QStringLiteral("LDAP://DC2/DC=corp,DC=example,DC=test"), HRESULT_SERVER_NOT_OPERATIONAL, nullptr},
      {QStringLiteral("LDAP://NTPDC/DC=corp,DC=example,DC=test"), HRESULT_SERVER_NOT_OPERATIONAL, nullptr},
      {QStringLiteral("LDAP://NOSUCH/DC=corp,DC=example,DC=test"), HRESULT_SERVER_NOT_OPERATIONAL, nullptr},
      {QStringLiteral("LDAP://DC1/CN=Ann Smith,,DC=corp"), E_ADS_BAD_PATHNAME, nullptr},
      {QStringLiteral("ldap://DC1/DC=corp,DC=example,DC=test"), MK_E_SYNTAX, nullptr},
  };
  for (const Case& c : cases) {
    com::Object o;
    // TryGetObject returns the number that GetObject would raise. A wrong answer stops the test,
    // because the object may then be empty.
    ASSERT_EQ(adsi::TryGetObject(c.path, o), c.want) << qPrintable(c.path);
    if (c.want == S_OK) {
      EXPECT_EQ(o.get("Class").toString(), QString::fromLatin1(c.cls)) << qPrintable(c.path);
    }
  }
  // com::GetObject reaches the provider too.
  EXPECT_EQ(com::GetObject(kAnn).get("Name").toString(), QStringLiteral("CN=Ann Smith"));
  // A DN under DC=nowhere gets "no such object", unlike the labs name above, which DC1 answers
  // with a referral.
  EXPECT_EQ(raised([&] { com::GetObject(QStringLiteral("LDAP://DC1/CN=x,DC=nowhere")); }), HRESULT_NO_SUCH_OBJECT);
}

// The name, path and parent are given in the form that binding accepts, escapes included, so they
// can be passed on to GetObject or Delete as they are.
TEST(LdapObject, NamesItself) {
  auto world = directoryWorld();
  const com::Object bob = adsi::GetObject(kBob);
  EXPECT_EQ(bob.get("Name").toString(), QStringLiteral("CN=Smith\\, Bob"));
  EXPECT_EQ(bob.get("ADsPath").toString(), kBob);
  EXPECT_EQ(bob.get("Parent").toString(), kSales);
  EXPECT_EQ(bob.get("Schema").toString(), QStringLiteral("LDAP://DC1/schema/user"));
  // 32 characters are the 16 bytes of objectGUID at two hex digits each.
  EXPECT_EQ(bob.get("GUID").toString().size(), 32);
  // A path bound without a server stays without one in ADsPath; no server name is filled in.
  const com::Object slash = adsi::GetObject(QStringLiteral("LDAP://CN=Ann Smith,OU=Sales,") + kCorp);
  EXPECT_EQ(slash.get("ADsPath").toString(), QStringLiteral("LDAP://CN=Ann Smith,OU=Sales,") + kCorp);
}

TEST(LdapPropertyCache, ReadsTypedValues) {
  auto world = directoryWorld();
  const com::Object ann = adsi::GetObject(kAnn);
  EXPECT_EQ(get(ann, "description").toString(), QStringLiteral("Sales lead"));
  EXPECT_EQ(get(ann, "sAMAccountName").toString(), QStringLiteral("ann"));
  EXPECT_EQ(get(ann, "userAccountControl").toInt(), 512);
  // The type is checked as well as the number, since toInt would also turn the text "512" into
  // 512.
  EXPECT_EQ(get(ann, "userAccountControl").metaType().id(), QMetaType::Int);
  EXPECT_EQ(get(ann, "printColor"), QVariant(true));
  EXPECT_EQ(get(ann, "whenCreated").toDateTime(), QDateTime(QDate(2007, 3, 14), QTime(12, 0), QTimeZone::utc()));
  EXPECT_EQ(get(ann, "objectGUID").toByteArray().size(), 16);
  // The account's SID: revision 1, five sub-authorities, authority 5, then 21-100-200-300-rid.
  const QByteArray sid = get(ann, "objectSid").toByteArray();
  // A binary SID has 8 leading bytes (revision, number of sub-authorities and a six-byte
  // authority) and then four bytes for each sub-authority, so five of them give 28. The authority
  // has its highest byte first, which puts its 5 at index 7.
  ASSERT_EQ(sid.size(), 8 + 5 * 4);
  EXPECT_EQ(sid[0], 1);
  EXPECT_EQ(sid[1], 5);
  EXPECT_EQ(sid[7], 5);
  // Multi-valued: Get gives the array, GetEx always an array.
  EXPECT_EQ(get(ann, "otherTelephone").toList(), QVariantList({QStringLiteral("555-1"), QStringLiteral("555-2")}));
  EXPECT_EQ(ann.call("GetEx", {QStringLiteral("mail")}).toList(), QVariantList({QStringLiteral("ann@example.test")}));
  // Large integers come as objects with two halves.
  const com::Object pwd = get(ann, "pwdLastSet").value<com::Object>();
  ASSERT_TRUE(pwd);
  // The value splits into 29802322 in the high half and 1665138688 in the low one. The low half is
  // made unsigned before it is combined, because a low half with its top bit set would otherwise
  // be widened as a negative number and overwrite the high half.
  EXPECT_EQ((qint64(pwd.get("HighPart").toInt()) << 32) | quint32(pwd.get("LowPart").toInt()), 128000000000000000LL);
  const com::Object expires = get(ann, "accountExpires").value<com::Object>();
  // 0x7FFFFFFF is the upper half of the largest 64-bit value, which stands for an account that
  // does not expire.
  EXPECT_EQ(expires.get("HighPart").toInt(), 0x7FFFFFFF);
  // Constructed attributes.
  EXPECT_EQ(get(ann, "distinguishedName").toString(), QStringLiteral("CN=Ann Smith,OU=Sales,") + kCorp);
  EXPECT_EQ(get(ann, "cn").toString(), QStringLiteral("Ann Smith"));
  // Both groups are expected in this order, so the test also fixes the order in which memberships
  // are listed.
  EXPECT_EQ(get(ann, "memberOf").toList(), QVariantList({QStringLiteral("CN=Sales Team,OU=Sales,") + kCorp, QStringLiteral("CN=Partners,") + kCorp}));
  EXPECT_EQ(get(ann, "objectCategory").toString(), QStringLiteral("CN=Person,CN=Schema,CN=Configuration,") + kCorp);
  const com::Object team = adsi::GetObject(kTeam);
  // Group types are signed 32-bit values. With the top bit set, 0x80000002 reads as -2147483646,
  // hence the cast on the expected side.
  EXPECT_EQ(get(team, "groupType").toInt(), qint32(0x80000002));
  // An attribute that may hold many values still comes from Get as a single value when it has just
  // one.
  EXPECT_EQ(get(team, "member").toString(), QStringLiteral("CN=Ann Smith,OU=Sales,") + kCorp);
  const com::Object domain = adsi::GetObject(QStringLiteral("LDAP://DC1"));
  EXPECT_EQ(get(domain, "msDS-Behavior-Version").toInt(), 2);
  const com::Object mixed = adsi::GetObject(QStringLiteral("LDAP://LDC1"));
  // The labs domain has no such value, and that raises an error instead of giving 0.
  EXPECT_EQ(raised([&] { get(mixed, "msDS-Behavior-Version"); }), E_ADS_PROPERTY_NOT_FOUND);
  EXPECT_EQ(get(mixed, "ntMixedDomain").toInt(), 1);
}

// The number is the same whether an attribute merely has no value or its name is unknown, so a
// caller cannot tell the two apart by it.
TEST(LdapPropertyCache, MissingValuesRaiseNotFound) {
  auto world = directoryWorld();
  const com::Object bob = adsi::GetObject(kBob);
  for (const char* name : {"description", "mail", "displayName", "noSuchAttribute", "logonHours"}) {
    EXPECT_EQ(raised([&] { get(bob, name); }), E_ADS_PROPERTY_NOT_FOUND) << name;
    // GetEx does not answer an empty array for a missing value; it raises just as Get does.
    EXPECT_EQ(raised([&] { bob.call("GetEx", {QString::fromLatin1(name)}); }), E_ADS_PROPERTY_NOT_FOUND) << name;
  }
  // Typed properties raise the same way; an attribute the interface lacks is not supported.
  EXPECT_EQ(raised([&] { bob.get("FullName"); }), E_ADS_PROPERTY_NOT_FOUND);
  // PutEx itself refuses an operation number it does not know, so the error comes at the call and
  // not later at SetInfo.
  EXPECT_EQ(raised([&] { bob.call("PutEx", {5, QStringLiteral("mail"), QStringLiteral("x")}); }), E_ADS_BAD_PARAMETER);
  EXPECT_EQ(raised([&] { bob.call("PutEx", {0, QStringLiteral("mail"), QStringLiteral("x")}); }), E_ADS_BAD_PARAMETER);
}

// A caller that reads many properties gets the number Get would raise; a
// reload of an unchanged object gives what a read of the directory gives,
// with large integers of its own, and sees a change made meanwhile; an
// object that forgets its values reads them again.
TEST(LdapPropertyCache, ReadsWithoutRaisingReloadsAndForgets) {
  auto world = directoryWorld();
  const com::Object bob = adsi::GetObject(kBob);
  // The Try calls are made on the C++ object behind the automation reference, which the cast
  // reaches.
  auto* ads = qobject_cast<adsi::AdsObject*>(bob.qobject());
  ASSERT_TRUE(ads);
  QVariant value;
  EXPECT_EQ(ads->TryGet(QStringLiteral("description"), value), E_ADS_PROPERTY_NOT_FOUND);
  EXPECT_FALSE(value.isValid());
  EXPECT_EQ(ads->TryTypedGet("FullName", value), E_ADS_PROPERTY_NOT_FOUND);
  // With the last argument true, the single value comes wrapped in an array, as GetEx would give
  // it.
  ASSERT_EQ(ads->TryGet(QStringLiteral("sAMAccountName"), value, true), S_OK);
  EXPECT_EQ(value, QVariant(QVariantList{get(bob, "sAMAccountName")}));

  const com::Object ann = adsi::GetObject(kAnn);
  const com::Object pwd = get(ann, "pwdLastSet").value<com::Object>();
  // This changes the large integer that was handed out, not the attribute. After GetInfo a new Get
  // must show the directory's number again, so the altered object may not be the one given out a
  // second time.
  pwd.put("LowPart", 1);
  ann.call("GetInfo");
  const com::Object reloaded = get(ann, "pwdLastSet").value<com::Object>();
  EXPECT_EQ((qint64(reloaded.get("HighPart").toInt()) << 32) | quint32(reloaded.get("LowPart").toInt()), 128000000000000000LL);
  const com::Object other = adsi::GetObject(kAnn);
  other.call("Put", {QStringLiteral("description"), QStringLiteral("Sales director")});
  other.call("SetInfo");
  // The first binding loaded its values before the other one wrote, so it goes on showing the old
  // text until GetInfo.
  EXPECT_EQ(get(ann, "description").toString(), QStringLiteral("Sales lead"));
  ann.call("GetInfo");
  EXPECT_EQ(get(ann, "description").toString(), QStringLiteral("Sales director"));
  // Setting the old text back makes the next check mean something: the cache of ann holds "Sales
  // director" now, so reading "Sales lead" proves that the values were read again.
  other.call("Put", {QStringLiteral("description"), QStringLiteral("Sales lead")});
  other.call("SetInfo");
  qobject_cast<adsi::AdsObject*>(ann.qobject())->releaseCache();
  EXPECT_EQ(get(ann, "description").toString(), QStringLiteral("Sales lead"));
  // A write waiting for SetInfo is kept.
  ann.call("Put", {QStringLiteral("title"), QStringLiteral("Temp")});
  // releaseCache differs from GetInfo in this: GetInfo drops writes that were not set,
  // releaseCache keeps them.
  qobject_cast<adsi::AdsObject*>(ann.qobject())->releaseCache();
  EXPECT_EQ(get(ann, "title").toString(), QStringLiteral("Temp"));
}

// Reading one property and forgetting the values answers what Get answers
// on a fresh binding, reaches the directory once as Get's load does, and
// leaves nothing loaded: a later read sees a change made meanwhile. A write
// waiting for SetInfo is answered from the cache and kept.
TEST(LdapPropertyCache, ReadsOnePropertyAndKeepsNothing) {
  auto world = directoryWorld();
  const com::Object ann = adsi::GetObject(kAnn);
  auto* ads = qobject_cast<adsi::AdsObject*>(ann.qobject());
  ASSERT_TRUE(ads);
  for (const char* name : {"name", "cn", "distinguishedName", "sAMAccountName", "description", "userAccountControl", "objectSid",
                           "objectCategory", "memberOf", "whenCreated", "otherTelephone"}) {
    // The expected value is read through a fresh binding before the log is cleared, so that its
    // own directory call is not counted.
    const QVariant whole = get(adsi::GetObject(kAnn), QString::fromLatin1(name));
    world::clearCalls();
    QVariant one;
    ASSERT_EQ(ads->TryGetAndRelease(QString::fromLatin1(name), one), S_OK) << name;
    EXPECT_EQ(one, whole) << name;
    // Exactly one call may be logged per property. Two would mean that the read does more work
    // than an ordinary load, and none that an earlier row left its values cached.
    ASSERT_EQ(world::calls().size(), 1u) << name;
    EXPECT_EQ(world::calls().front().call, QStringLiteral("ldap")) << name;
  }
  // A large integer comes as an object, so it is compared by its number here and is left out of
  // the loop above.
  const com::Object pwd = [&] {
    QVariant v;
    EXPECT_EQ(ads->TryGetAndRelease(QStringLiteral("pwdLastSet"), v), S_OK);
    return v.value<com::Object>();
  }();
  EXPECT_EQ((qint64(pwd.get("HighPart").toInt()) << 32) | quint32(pwd.get("LowPart").toInt()), 128000000000000000LL);
  QVariant value;
  EXPECT_EQ(ads->TryGetAndRelease(QStringLiteral("info"), value), E_ADS_PROPERTY_NOT_FOUND);
  const com::Object other = adsi::GetObject(kAnn);
  other.call("Put", {QStringLiteral("description"), QStringLiteral("Sales director")});
  other.call("SetInfo");
  // Nothing was kept from the earlier reads, so the new text shows without a GetInfo.
  ASSERT_EQ(ads->TryGetAndRelease(QStringLiteral("description"), value), S_OK);
  EXPECT_EQ(value.toString(), QStringLiteral("Sales director"));
  ann.call("Put", {QStringLiteral("title"), QStringLiteral("Temp")});
  ASSERT_EQ(ads->TryGetAndRelease(QStringLiteral("title"), value), S_OK);
  EXPECT_EQ(value.toString(), QStringLiteral("Temp"));
  // The pending title must still be there after the read that released everything else.
  EXPECT_EQ(get(ann, "title").toString(), QStringLiteral("Temp"));
  const com::Object team = adsi::GetObject(kTeam);
  ASSERT_EQ(qobject_cast<adsi::AdsObject*>(team.qobject())->TryGetAndRelease(QStringLiteral("member"), value), S_OK);
  // The group's member is not stored as plain text of the entry alone; the single read must build
  // it as a full load does.
  EXPECT_EQ(value, get(adsi::GetObject(kTeam), "member"));
  // An object moved or deleted meanwhile is read where it is now, or not at all.
  const com::Object bob = adsi::GetObject(kBob);
  auto* bobAds = qobject_cast<adsi::AdsObject*>(bob.qobject());
  // This read succeeds while Bob is still in his old place, so the answers below come from the
  // same binding after the move and after the deletion.
  ASSERT_EQ(bobAds->TryGetAndRelease(QStringLiteral("name"), value), S_OK);
  adsi::GetObject(QStringLiteral("LDAP://DC1/OU=Empty,DC=corp,DC=example,DC=test")).call("MoveHere", {kBob, QString()});
  ASSERT_EQ(bobAds->TryGetAndRelease(QStringLiteral("distinguishedName"), value), S_OK);
  // The binding follows the entry and not the path it was bound with: it gives the new DN although
  // bob was bound below OU=Sales.
  EXPECT_EQ(value.toString(), QStringLiteral("CN=Smith\\, Bob,OU=Empty,DC=corp,DC=example,DC=test"));
  adsi::GetObject(QStringLiteral("LDAP://DC1/OU=Empty,DC=corp,DC=example,DC=test")).call("Delete", {QStringLiteral("user"), QStringLiteral("CN=Smith\\, Bob")});
  EXPECT_EQ(bobAds->TryGetAndRelease(QStringLiteral("name"), value), HRESULT_NO_SUCH_OBJECT);
}

// A binding collects its changes and SetInfo sends them together. The test looks at three moments:
// the writer's own view before SetInfo, another binding's view before it, and the view of both
// after it.
TEST(LdapPropertyCache, PendingWritesWaitForSetInfo) {
  auto world = directoryWorld();
  const com::Object ann = adsi::GetObject(kAnn);
  ann.call("Put", {QStringLiteral("description"), QStringLiteral("Sales director")});
  ann.call("Put", {QStringLiteral("title"), QStringLiteral("Director")});
  ann.call("PutEx", {adsi::ADS_PROPERTY_CLEAR, QStringLiteral("mail"), QVariant()});
  // Two pending operations on one attribute are applied in order: 555-1 and 555-2 with 555-3
  // appended and 555-1 deleted leave 555-2 and 555-3. The second must not replace the first.
  ann.call("PutEx", {adsi::ADS_PROPERTY_APPEND, QStringLiteral("otherTelephone"), QVariantList{QStringLiteral("555-3")}});
  ann.call("PutEx", {adsi::ADS_PROPERTY_DELETE, QStringLiteral("otherTelephone"), QVariantList{QStringLiteral("555-1")}});
  // The cache shows the writes at once...
  EXPECT_EQ(get(ann, "description").toString(), QStringLiteral("Sales director"));
  // A cleared attribute reads as missing at once and not as an empty text.
  EXPECT_EQ(raised([&] { get(ann, "mail"); }), E_ADS_PROPERTY_NOT_FOUND);
  // ...a second binding does not see them before SetInfo...
  EXPECT_EQ(get(adsi::GetObject(kAnn), "description").toString(), QStringLiteral("Sales lead"));
  ann.call("SetInfo");
  // ...and does after it, through both the directory and the network calls.
  const com::Object again = adsi::GetObject(kAnn);
  EXPECT_EQ(get(again, "description").toString(), QStringLiteral("Sales director"));
  EXPECT_EQ(get(again, "title").toString(), QStringLiteral("Director"));
  EXPECT_EQ(raised([&] { get(again, "mail"); }), E_ADS_PROPERTY_NOT_FOUND);
  EXPECT_EQ(get(again, "otherTelephone").toList(), QVariantList({QStringLiteral("555-2"), QStringLiteral("555-3")}));
  net::UserInfo u;
  // The account's comment and the directory's description are one value, so the network call has
  // to show the new text.
  ASSERT_EQ(net::NetUserGetInfo(QStringLiteral("DC1"), QStringLiteral("ann"), 1, u), NERR_Success);
  EXPECT_EQ(u.comment, QStringLiteral("Sales director"));
  // GetInfo drops writes that were never set.
  again.call("Put", {QStringLiteral("title"), QStringLiteral("Temp")});
  // GetInfo loads the directory's values over the cache, and a title that was put but not set is
  // lost with it.
  again.call("GetInfo");
  EXPECT_EQ(get(again, "title").toString(), QStringLiteral("Director"));
}

// SetInfo takes all pending writes or none. A valid description is put beside the deletion of a
// phone number that is not there; the deletion fails, and the description must stay as it was.
TEST(LdapPropertyCache, FailedSetInfoChangesNothing) {
  auto world = directoryWorld();
  const com::Object ann = adsi::GetObject(kAnn);
  ann.call("Put", {QStringLiteral("description"), QStringLiteral("changed")});
  ann.call("PutEx", {adsi::ADS_PROPERTY_DELETE, QStringLiteral("otherTelephone"), QVariantList{QStringLiteral("not there")}});
  EXPECT_EQ(raised([&] { ann.call("SetInfo"); }), HRESULT_NO_SUCH_ATTRIBUTE);
  EXPECT_EQ(get(adsi::GetObject(kAnn), "description").toString(), QStringLiteral("Sales lead"));

  const com::Object bob = adsi::GetObject(kBob);
  struct Case {
    const char* attribute;
    QVariant value;
    HRESULT want;
  } cases[] = {
      {"objectGUID", QByteArray(16, 'x'), HRESULT_UNWILLING_TO_PERFORM},
      {"distinguishedName", QStringLiteral("CN=x"), HRESULT_UNWILLING_TO_PERFORM},
      {"cn", QStringLiteral("Robert"), HRESULT_UNWILLING_TO_PERFORM},
      {"sAMAccountName", QStringLiteral("ann"), HRESULT_OBJECT_EXISTS},
      {"userAccountControl", QStringLiteral("lots"), E_ADS_CANT_CONVERT_DATATYPE},
      {"accountExpires", QStringLiteral("soon"), E_ADS_CANT_CONVERT_DATATYPE},
  };
  for (const Case& c : cases) {
    // The write refused in the previous row is still pending, so it is dropped first; otherwise it
    // would be sent again and could hide this row's own answer.
    bob.call("GetInfo");
    // Put accepts values of the wrong kind, such as "lots" for an integer. The conversion is only
    // tried at SetInfo, which is where the error is expected.
    bob.call("Put", {QString::fromLatin1(c.attribute), c.value});
    EXPECT_EQ(raised([&] { bob.call("SetInfo"); }), c.want) << c.attribute;
  }
  // An object deleted meanwhile cannot be written.
  bob.call("GetInfo");
  bob.call("Put", {QStringLiteral("description"), QStringLiteral("late")});
  // Bob is deleted through his parent while a write is pending. The binding still exists, and
  // SetInfo must report the missing entry instead of creating it again.
  adsi::GetObject(kSales).call("Delete", {QStringLiteral("user"), QStringLiteral("CN=Smith\\, Bob")});
  EXPECT_EQ(raised([&] { bob.call("SetInfo"); }), HRESULT_NO_SUCH_OBJECT);
}

// Changes made through the directory have to show in the account database, and a user added there
// has to show in the directory.
TEST(LdapPropertyCache, AccountValuesAreTheAccount) {
  auto world = directoryWorld();
  const com::Object ann = adsi::GetObject(kAnn);
  ann.put("AccountDisabled", true);
  ann.call("Put", {QStringLiteral("sAMAccountName"), QStringLiteral("asmith")});
  // A large integer read from one attribute can be put into another as the object it is. This one
  // counts 100-ns steps from 1601 and falls in 2006, so the account no longer counts as one that
  // does not expire.
  ann.call("Put", {QStringLiteral("accountExpires"), adsi::GetObject(kAnn).call("Get", {QStringLiteral("pwdLastSet")})});
  ann.call("SetInfo");
  net::UserInfo u;
  // The lookup uses the new account name, so it also proves the rename. Level 2 is asked for
  // because the expiry is not part of level 1.
  ASSERT_EQ(net::NetUserGetInfo(QStringLiteral("DC1"), QStringLiteral("asmith"), 2, u), NERR_Success);
  EXPECT_TRUE(u.flags & net::UF_ACCOUNTDISABLE);
  // Disabling sets one flag and must leave the others, such as the kind of account, in place.
  EXPECT_TRUE(u.flags & net::UF_NORMAL_ACCOUNT);
  EXPECT_NE(u.acctExpires, net::TIMEQ_FOREVER);
  EXPECT_EQ(adsi::GetObject(kAnn).get("AccountDisabled").toBool(), true);
  // A user made by the network calls is an object of the directory.
  net::UserInfo made;
  made.name = QStringLiteral("newbie");
  made.password = QStringLiteral("Secret12");
  made.comment = QStringLiteral("made by the network calls");
  ASSERT_EQ(net::NetUserAdd(QStringLiteral("DC1"), 1, made), NERR_Success);
  // An account added by the network calls appears below CN=Users, named after the account.
  const com::Object newbie = adsi::GetObject(QStringLiteral("LDAP://DC1/CN=newbie,CN=Users,") + kCorp);
  EXPECT_EQ(get(newbie, "description").toString(), QStringLiteral("made by the network calls"));
}

TEST(LdapContainer, ListsAndFindsChildren) {
  auto world = directoryWorld();
  const com::Object sales = adsi::GetObject(kSales);
  // The lambda turns the listed children into their names, so that a single comparison covers
  // which children come and in what order.
  auto names = [](const QVariantList& objects) {
    QStringList out;
    for (const QVariant& o : objects) out << o.value<com::Object>().get("Name").toString();
    return out;
  };
  // Children are expected in the order of their names, each with its escapes.
  EXPECT_EQ(names(sales.call("NewEnum").toList()),
            QStringList({"CN=Ann Smith", "CN=Carl Contact", "CN=Sales Team", "CN=Smith\\, Bob", "CN=WS1"}));
  EXPECT_EQ(sales.get("Count").toInt(), 5);
  sales.put("Filter", QVariantList{QStringLiteral("user"), QStringLiteral("group")});
  // WS1 is not listed for the filter "user": a computer is not taken for a user, though
  // directories treat its class as a kind of user.
  EXPECT_EQ(names(sales.call("NewEnum").toList()), QStringList({"CN=Ann Smith", "CN=Sales Team", "CN=Smith\\, Bob"}));
  // A filter may be a single text as well as a list, and it replaces the former one. Count follows
  // the filter, so only the contact is left.
  sales.put("Filter", QStringLiteral("contact"));
  EXPECT_EQ(sales.get("Count").toInt(), 1);
  // Children come typed.
  const com::Object team = sales.call("GetObject", {QStringLiteral("group"), QStringLiteral("CN=Sales Team")}).value<com::Object>();
  EXPECT_TRUE(qobject_cast<adsi::AdsGroup*>(team.qobject()));
  // The class has to match too. A group asked for as a user is reported as not there, not as a
  // wrong type.
  EXPECT_EQ(raised([&] { sales.call("GetObject", {QStringLiteral("user"), QStringLiteral("CN=Sales Team")}); }), HRESULT_NO_SUCH_OBJECT);
  EXPECT_EQ(raised([&] { sales.call("GetObject", {QStringLiteral("user"), QStringLiteral("Ann Smith")}); }), HRESULT_INVALID_DN_SYNTAX);
  // A child's name is exactly one relative name: text without a type, as above, or two names in a
  // row are refused as bad syntax before anything is looked up.
  EXPECT_EQ(raised([&] { sales.call("GetObject", {QString(), QStringLiteral("CN=a,CN=b")}); }), HRESULT_INVALID_DN_SYNTAX);
}

// Create only prepares an object; the entry and its account come into being with the first
// SetInfo. That fixes the order for a new user: put the properties, call SetInfo, set the
// password, then enable the account and call SetInfo again.
TEST(LdapContainer, CreatesAccountsThatAreAccounts) {
  auto world = directoryWorld();
  const com::Object sales = adsi::GetObject(kSales);
  const com::Object dave = sales.call("Create", {QStringLiteral("user"), QStringLiteral("CN=Dave Jones")}).value<com::Object>();
  dave.call("Put", {QStringLiteral("sAMAccountName"), QStringLiteral("djones")});
  dave.call("Put", {QStringLiteral("description"), QStringLiteral("New hire")});
  dave.call("Put", {QStringLiteral("givenName"), QStringLiteral("Dave")});
  // Nothing exists before SetInfo.
  EXPECT_EQ(raised([&] { adsi::GetObject(kSales + QString()).call("GetObject", {QStringLiteral("user"), QStringLiteral("CN=Dave Jones")}); }),
            HRESULT_NO_SUCH_OBJECT);
  // A password needs an account to belong to, so it cannot be set before the first SetInfo.
  EXPECT_EQ(raised([&] { dave.call("SetPassword", {QStringLiteral("x")}); }), E_ADS_OBJECT_UNBOUND);
  dave.call("SetInfo");
  dave.call("SetPassword", {QStringLiteral("Secret12")});
  dave.put("AccountDisabled", false);
  dave.call("SetInfo");
  net::UserInfo u;
  // The server may be written with leading backslashes here, and it is the same server as plain
  // DC1.
  ASSERT_EQ(net::NetUserGetInfo(QStringLiteral("\\\\DC1"), QStringLiteral("djones"), 1, u), NERR_Success);
  EXPECT_EQ(u.comment, QStringLiteral("New hire"));
  EXPECT_FALSE(u.flags & net::UF_ACCOUNTDISABLE);
  // Changing a password requires the right old one, so success proves that SetPassword really
  // stored "Secret12".
  EXPECT_EQ(net::NetUserChangePassword(QStringLiteral("CORP"), QStringLiteral("djones"), QStringLiteral("Secret12"), QStringLiteral("Other123")),
            NERR_Success);
  const com::Object again = adsi::GetObject(QStringLiteral("LDAP://DC1/CN=Dave Jones,OU=Sales,") + kCorp);
  EXPECT_EQ(get(again, "givenName").toString(), QStringLiteral("Dave"));
  // The classes run from the most general to the most specific, so the object's own class comes
  // last.
  EXPECT_EQ(get(again, "objectClass").toList().last().toString(), QStringLiteral("user"));
  // A second object of the same name or account name is refused.
  const com::Object twin = sales.call("Create", {QStringLiteral("user"), QStringLiteral("CN=Dave Jones")}).value<com::Object>();
  // The twin gets an account name of its own, so only the name of its entry can be what clashes.
  // The next object turns this round: a free entry name with a taken account name.
  twin.call("Put", {QStringLiteral("sAMAccountName"), QStringLiteral("dave2")});
  EXPECT_EQ(raised([&] { twin.call("SetInfo"); }), HRESULT_OBJECT_EXISTS);
  const com::Object clash = sales.call("Create", {QStringLiteral("user"), QStringLiteral("CN=Other Dave")}).value<com::Object>();
  clash.call("Put", {QStringLiteral("sAMAccountName"), QStringLiteral("djones")});
  EXPECT_EQ(raised([&] { clash.call("SetInfo"); }), HRESULT_OBJECT_EXISTS);
  // The refused account name must not leave an entry without an account behind.
  EXPECT_EQ(raised([&] { adsi::GetObject(QStringLiteral("LDAP://DC1/CN=Other Dave,OU=Sales,") + kCorp); }), HRESULT_NO_SUCH_OBJECT);

  // Groups: the scope picks the account kind; a plain object is no account.
  const com::Object local = sales.call("Create", {QStringLiteral("group"), QStringLiteral("CN=Printers")}).value<com::Object>();
  local.call("Put", {QStringLiteral("groupType"), qint32(0x80000004)});
  local.call("SetInfo");
  // The path is taken from the created object itself, so this also checks that ADsPath is usable
  // once the object is stored.
  EXPECT_EQ(get(adsi::GetObject(local.get("ADsPath").toString()), "groupType").toInt(), qint32(0x80000004));
  const com::Object ou = sales.call("Create", {QStringLiteral("organizationalUnit"), QStringLiteral("OU=East")}).value<com::Object>();
  ou.call("Put", {QStringLiteral("description"), QStringLiteral("East coast")});
  ou.call("SetInfo");
  EXPECT_EQ(get(adsi::GetObject(QStringLiteral("LDAP://DC1/OU=East,OU=Sales,") + kCorp), "description").toString(), QStringLiteral("East coast"));
}

// Runs creating, renaming and writing against values at a limit and just over it, and after each
// refusal checks that nothing changed. The rows run in order on the same group, and an accepted
// rename or write stays in effect for the rows that follow.
TEST(LdapContainer, RefusesNamesOverTheServersLimits) {
  auto world = directoryWorld();
  // The zero character sits in the middle of the name, so code that stops at it would see just
  // "two" and accept the name.
  const QString nul = QStringLiteral("two") + QChar(0) + QStringLiteral("parts");
  QString teamPath = kTeam;
  const com::Object sales = adsi::GetObject(kSales);
  enum Op { Create, Rename, Write };
  // A common name may have 64 characters and a group's account name 256, while the description has
  // no such limit at 300. Characters are counted, not UTF-16 units: 62 letters and two emoji take
  // 66 units but are 64 characters, and they are accepted.
  struct Case {
    Op op;
    const char* attribute;   // for a write
    QString value;
    HRESULT want;
  } cases[] = {
      {Create, nullptr, QString(64, QLatin1Char('c')), S_OK},
      {Create, nullptr, QString(65, QLatin1Char('c')), HRESULT_CONSTRAINT_VIOLATION},
      {Create, nullptr, nul, HRESULT_CONSTRAINT_VIOLATION},
      // A character outside the basic plane is one character.
      {Create, nullptr, QString(62, QLatin1Char('u')) + QString::fromUcs4(U"\U0001F600\U0001F600"), S_OK},
      {Rename, nullptr, QString(64, QLatin1Char('r')), S_OK},
      {Rename, nullptr, QString(65, QLatin1Char('r')), HRESULT_CONSTRAINT_VIOLATION},
      {Rename, nullptr, nul, HRESULT_CONSTRAINT_VIOLATION},
      {Write, "sAMAccountName", QString(256, QLatin1Char('s')), S_OK},
      {Write, "sAMAccountName", QString(257, QLatin1Char('t')), HRESULT_CONSTRAINT_VIOLATION},
      {Write, "sAMAccountName", nul, HRESULT_CONSTRAINT_VIOLATION},
      {Write, "description", QString(300, QLatin1Char('d')), S_OK},
      // The account database's rules: no character it refuses, not only dots and blanks.
      {Write, "sAMAccountName", QStringLiteral("a/\\[]:;|=,+*?<>"), HRESULT_CONSTRAINT_VIOLATION},
      {Write, "sAMAccountName", QStringLiteral("tab\there"), HRESULT_CONSTRAINT_VIOLATION},
      {Write, "sAMAccountName", QStringLiteral(". ."), HRESULT_CONSTRAINT_VIOLATION},
  };
  for (const Case& c : cases) {
    // The value is escaped before it goes into a name, so that a refusal comes from the value and
    // not from broken DN syntax.
    const QString rdn = QStringLiteral("CN=") + adsi::escapeDnValue(c.value);
    const QString path = QStringLiteral("LDAP://DC1/") + rdn + QStringLiteral(",OU=Sales,") + kCorp;
    const auto found = [](const QString& p) { return raised([&] { adsi::GetObject(p); }) == S_OK; };
    net::GroupInfo g;
    switch (c.op) {
      case Create: {
        const com::Object made = sales.call("Create", {QStringLiteral("group"), rdn}).value<com::Object>();
        made.call("Put", {QStringLiteral("groupType"), qint32(0x80000002)});
        EXPECT_EQ(raised([&] { made.call("SetInfo"); }), c.want) << c.value.size();
        // Neither the object nor its account is left half made.
        EXPECT_EQ(found(path), c.want == S_OK) << c.value.size();
        // The group was given no account name, so its account is looked up under its common name.
        // Entry and account must both exist or both be absent.
        EXPECT_EQ(net::NetGroupGetInfo(QStringLiteral("DC1"), c.value, 0, g) == NERR_Success, c.want == S_OK) << c.value.size();
        break;
      }
      case Rename: {
        EXPECT_EQ(raised([&] { sales.call("MoveHere", {teamPath, rdn}); }), c.want) << c.value.size();
        EXPECT_EQ(found(path), c.want == S_OK) << c.value.size();
        // An accepted rename moves the group, so the path is updated for the later rows. After a
        // refused one the old path must still bind.
        if (c.want == S_OK) teamPath = path;
        EXPECT_TRUE(found(teamPath)) << c.value.size();
        break;
      }
      case Write: {
        // The stored value, empty when there is none.
        const auto stored = [&] {
          QString v;
          // raised swallows the error for a missing value, which leaves the text empty.
          raised([&] { v = get(adsi::GetObject(teamPath), c.attribute).toString(); });
          return v;
        };
        const QString before = stored();
        const com::Object team = adsi::GetObject(teamPath);
        team.call("Put", {QString::fromLatin1(c.attribute), c.value});
        EXPECT_EQ(raised([&] { team.call("SetInfo"); }), c.want) << c.attribute << c.value.size();
        // A refused write is compared with what was stored just before it, since accepted rows may
        // already have changed the fixture's value.
        EXPECT_EQ(stored(), c.want == S_OK ? c.value : before) << c.attribute;
        break;
      }
    }
  }
}

// A user's account name is held to stricter limits than a group's: 21 characters are refused here
// and 20 accepted, where a group may have 256. The first name has only 15 characters, so its
// characters are what gets it refused.
TEST(LdapWrite, AUserKeepsANameTheAccountDatabaseTakes) {
  auto world = directoryWorld();
  for (const QString& name : {QStringLiteral("a/\\[]:;|=,+*?<>"), QString(21, QLatin1Char('u'))}) {
    // A new binding for each name keeps the refused write of the former round from being sent
    // again.
    const com::Object ann = adsi::GetObject(kAnn);
    ann.call("Put", {QStringLiteral("sAMAccountName"), name});
    EXPECT_EQ(raised([&] { ann.call("SetInfo"); }), HRESULT_CONSTRAINT_VIOLATION) << name.toStdString();
  }
  net::UserInfo u;
  EXPECT_EQ(net::NetUserGetInfo(QStringLiteral("DC1"), QStringLiteral("ann"), 0, u), NERR_Success) << "still reached by its name";
  const com::Object ann = adsi::GetObject(kAnn);
  ann.call("Put", {QStringLiteral("sAMAccountName"), QString(20, QLatin1Char('u'))});
  EXPECT_EQ(raised([&] { ann.call("SetInfo"); }), S_OK);
}

TEST(LdapContainer, DeletesAndMoves) {
  auto world = directoryWorld();
  const com::Object domain = adsi::GetObject(QStringLiteral("LDAP://DC1"));
  // A container with children stays.
  EXPECT_EQ(raised([&] { domain.call("Delete", {QStringLiteral("organizationalUnit"), QStringLiteral("OU=Sales")}); }), HRESULT_CANT_ON_NON_LEAF);
  EXPECT_EQ(raised([&] { domain.call("Delete", {QStringLiteral("organizationalUnit"), QStringLiteral("OU=Nowhere")}); }), HRESULT_NO_SUCH_OBJECT);
  // Moving an OU moves everything below it; a rename comes with it.
  const com::Object empty = adsi::GetObject(QStringLiteral("LDAP://DC1/OU=Empty,") + kCorp);
  // The second argument renames the object during the move, and the object at its new place is
  // returned.
  const com::Object moved = empty.call("MoveHere", {kSales, QStringLiteral("OU=Field Sales")}).value<com::Object>();
  EXPECT_EQ(moved.get("ADsPath").toString(), QStringLiteral("LDAP://DC1/OU=Field Sales,OU=Empty,") + kCorp);
  const com::Object ann = adsi::GetObject(QStringLiteral("LDAP://DC1/CN=Ann Smith,OU=Field Sales,OU=Empty,") + kCorp);
  EXPECT_EQ(get(ann, "sAMAccountName").toString(), QStringLiteral("ann"));
  // The old path must stop working, or the entry would exist twice.
  EXPECT_EQ(raised([&] { adsi::GetObject(kAnn); }), HRESULT_NO_SUCH_OBJECT);
  // The group still holds its member under the new name.
  const com::Object team = adsi::GetObject(QStringLiteral("LDAP://DC1/CN=Sales Team,OU=Field Sales,OU=Empty,") + kCorp);
  EXPECT_EQ(get(team, "member").toString(), QStringLiteral("CN=Ann Smith,OU=Field Sales,OU=Empty,") + kCorp);
  // Nothing moves below itself, onto a taken name, or to another domain.
  EXPECT_EQ(raised([&] { moved.call("MoveHere", {empty.get("ADsPath"), QString()}); }), HRESULT_UNWILLING_TO_PERFORM);
  // Ann already lies in this container, so this is a plain rename, refused because the group
  // beside her has that name.
  EXPECT_EQ(raised([&] { moved.call("MoveHere", {ann.get("ADsPath"), QStringLiteral("CN=Sales Team")}); }), HRESULT_OBJECT_EXISTS);
  EXPECT_EQ(raised([&] { moved.call("MoveHere", {QStringLiteral("LDAP://LDC1/CN=Lab User,DC=labs,DC=example,DC=test"), QString()}); }),
            HRESULT_UNWILLING_TO_PERFORM);
  // Deleting an account's object deletes the account.
  moved.call("Delete", {QStringLiteral("user"), QStringLiteral("CN=Ann Smith")});
  net::UserInfo u;
  // Ann's entry was moved before it was deleted, and her account must still go with it.
  EXPECT_EQ(net::NetUserGetInfo(QStringLiteral("DC1"), QStringLiteral("ann"), 0, u), NERR_UserNotFound);
  moved.call("Delete", {QStringLiteral("contact"), QStringLiteral("CN=Carl Contact")});
  // Of the five children that moved along, the user and the contact are deleted, which leaves the
  // group, Bob and the computer.
  EXPECT_EQ(moved.get("Count").toInt(), 3);
}

TEST(LdapContainer, MovesAndCreatesOnlyUnderANameTheClassTakes) {
  auto world = directoryWorld();
  const com::Object empty = adsi::GetObject(QStringLiteral("LDAP://DC1/OU=Empty,") + kCorp);
  const com::Object domain = adsi::GetObject(QStringLiteral("LDAP://DC1"));
  // Both containers are created first, so that the rows which move them are refused for what they
  // are and not because they do not exist.
  for (const char* container : {"CN=Users", "CN=System"})
    domain.call("Create", {QStringLiteral("container"), QString::fromLatin1(container)}).value<com::Object>().call("SetInfo");
  // Bad syntax and bad naming are told apart. "CN=" has no value and cannot be read as a name;
  // "OU=Bob" reads well but uses the wrong type for a user, and so does a name of two parts. The
  // type is matched without regard to case, so "cn=Bob Two" is accepted.
  struct Case {
    QString source;
    const char* rdn;
    HRESULT want;
  } cases[] = {
      {kBob, "CN=", HRESULT_INVALID_DN_SYNTAX},
      {kBob, "CN= ", HRESULT_INVALID_DN_SYNTAX},
      {kBob, "OU=Bob", HRESULT_NAMING_VIOLATION},
      {kBob, "CN=a+CN=b", HRESULT_NAMING_VIOLATION},
      {kBob, "CN=Bob+UID=bob", HRESULT_NAMING_VIOLATION},
      {kSales, "CN=Sales", HRESULT_NAMING_VIOLATION},
      {QStringLiteral("LDAP://DC1/CN=Users,") + kCorp, "", HRESULT_UNWILLING_TO_PERFORM},
      {QStringLiteral("LDAP://DC1/CN=System,") + kCorp, "CN=Elsewhere", HRESULT_UNWILLING_TO_PERFORM},
      {QStringLiteral("LDAP://DC1/") + kCorp, "", HRESULT_UNWILLING_TO_PERFORM},
      {kBob, "cn=Bob Two", S_OK},
  };
  // The one row that succeeds comes last, because it moves Bob away from the path the other rows
  // bind.
  for (const Case& c : cases) {
    const QString rdn = QString::fromLatin1(c.rdn);
    EXPECT_EQ(raised([&] { empty.call("MoveHere", {c.source, rdn}); }), c.want) << c.source.toStdString() << " " << c.rdn;
    if (c.want != S_OK) {
      EXPECT_EQ(raised([&] { adsi::GetObject(c.source); }), S_OK) << "stays where it was: " << c.rdn;
    }
  }
  // A new object is named as its class names objects.
  for (const auto& [cls, rdn] : {std::pair{"user", "OU=New"}, std::pair{"organizationalUnit", "CN=New"}, std::pair{"group", "CN=x+CN=y"}}) {
    const com::Object made = empty.call("Create", {QString::fromLatin1(cls), QString::fromLatin1(rdn)}).value<com::Object>();
    // Create hands out an object even under a wrong name; the rule is applied when SetInfo stores
    // it.
    EXPECT_EQ(raised([&] { made.call("SetInfo"); }), HRESULT_NAMING_VIOLATION) << cls << " " << rdn;
  }
}

// Add and Remove change the group at once, without SetInfo. Adding a member twice and removing one
// that is not there both raise errors, with different numbers.
TEST(LdapGroup, AddsRemovesAndTellsMembers) {
  auto world = directoryWorld();
  const com::Object team = adsi::GetObject(kTeam);
  EXPECT_TRUE(team.call("IsMember", {kAnn}).toBool());
  EXPECT_FALSE(team.call("IsMember", {kBob}).toBool());
  EXPECT_FALSE(team.call("IsMember", {QStringLiteral("LDAP://DC1/CN=Carl Contact,OU=Sales,") + kCorp}).toBool());
  team.call("Add", {kBob});
  EXPECT_EQ(raised([&] { team.call("Add", {kBob}); }), HRESULT_OBJECT_EXISTS);
  EXPECT_EQ(raised([&] { team.call("Add", {QStringLiteral("LDAP://DC1/CN=Ghost,") + kCorp}); }), HRESULT_NO_SUCH_OBJECT);
  // A fresh binding shows that the addition is in the directory and not just in this object's
  // cache.
  EXPECT_TRUE(adsi::GetObject(kTeam).call("IsMember", {kBob}).toBool());
  const com::Object members = team.call("Members").value<com::Object>();
  // Ann and Bob make two; neither the repeated addition nor the one that named a missing object
  // may have left anything in the list.
  EXPECT_EQ(members.get("Count").toInt(), 2);
  QStringList classes;
  for (const QVariant& m : members.call("NewEnum").toList()) classes << m.value<com::Object>().get("Class").toString();
  EXPECT_EQ(classes, QStringList({"user", "user"}));
  // A user's groups are the groups that hold it.
  const com::Object groups = adsi::GetObject(kBob).call("Groups").value<com::Object>();
  ASSERT_EQ(groups.get("Count").toInt(), 1);
  EXPECT_EQ(groups.call("NewEnum").toList().first().value<com::Object>().get("ADsPath").toString(), kTeam);
  team.call("Remove", {kBob});
  EXPECT_EQ(raised([&] { team.call("Remove", {kBob}); }), HRESULT_UNWILLING_TO_PERFORM);
  EXPECT_FALSE(team.call("IsMember", {kBob}).toBool());
  // The same change through the property cache.
  team.call("PutEx", {adsi::ADS_PROPERTY_APPEND, QStringLiteral("member"), QVariantList{kBob.mid(11)}});
  team.call("SetInfo");
  EXPECT_TRUE(team.call("IsMember", {kBob}).toBool());
  team.call("PutEx", {adsi::ADS_PROPERTY_CLEAR, QStringLiteral("member"), QVariant()});
  team.call("SetInfo");
  // Clearing removes both members, and an empty group answers a count of 0 instead of raising an
  // error.
  EXPECT_EQ(team.call("Members").value<com::Object>().get("Count").toInt(), 0);
  // Typed members of other kinds are not the group's.
  EXPECT_EQ(raised([&] { adsi::GetObject(kAnn).call("Add", {kBob}); }), DISP_E_UNKNOWNNAME);
}

// A member from outside the domain is known only by its SID, and the group lists it under a DN
// built from that SID. Binding such a DN gives an object whose values come from the name itself,
// so it can be read but not written.
TEST(LdapGroup, NamesForeignMembersByTheirSid) {
  auto world = directoryWorld();
  const QString fsp = QStringLiteral("CN=S-1-5-21-9-9-9-1001,CN=ForeignSecurityPrincipals,") + kCorp;
  const com::Object partners = adsi::GetObject(QStringLiteral("LDAP://DC1/CN=Partners,") + kCorp);
  EXPECT_EQ(partners.call("GetEx", {QStringLiteral("member")}).toList(),
            QVariantList({fsp, QStringLiteral("CN=Ann Smith,OU=Sales,") + kCorp}));
  EXPECT_EQ(get(partners, "groupType").toInt(), qint32(0x80000004));
  // The foreign principal binds, though the directory keeps no entry for it.
  const com::Object principal = adsi::GetObject(QStringLiteral("LDAP://DC1/") + fsp);
  EXPECT_EQ(principal.get("Class").toString(), QStringLiteral("foreignSecurityPrincipal"));
  EXPECT_EQ(get(principal, "cn").toString(), QStringLiteral("S-1-5-21-9-9-9-1001"));
  // S-1-5-21-9-9-9-1001 has the five sub-authorities 21, 9, 9, 9 and 1001, which again makes 28
  // bytes.
  EXPECT_EQ(get(principal, "objectSid").toByteArray().size(), 8 + 5 * 4);
  principal.call("Put", {QStringLiteral("description"), QStringLiteral("x")});
  EXPECT_EQ(raised([&] { principal.call("SetInfo"); }), HRESULT_UNWILLING_TO_PERFORM);
  // The membership test has to accept the built DN as well, although no entry is stored for it.
  EXPECT_TRUE(partners.call("IsMember", {QStringLiteral("LDAP://DC1/") + fsp}).toBool());
  // Only a SID below the domain's own container names one.
  for (const QString& dn : {QStringLiteral("CN=S-1-5-21-9-9-9-1001,CN=Users,") + kCorp,
                            QStringLiteral("CN=not a sid,CN=ForeignSecurityPrincipals,") + kCorp}) {
    // The two names fail for different reasons: the first has a valid SID in the wrong container,
    // the second the right container and no SID.
    com::Object o;
    EXPECT_EQ(adsi::TryGetObject(QStringLiteral("LDAP://DC1/") + dn, o), HRESULT_NO_SUCH_OBJECT) << qPrintable(dn);
  }
}

// The root object describes the server that was asked, so DC1 and LDC1 each answer with their own
// domain as the default context.
TEST(LdapRootDse, TellsWhatTheServerServes) {
  auto world = directoryWorld();
  const com::Object root = adsi::GetObject(QStringLiteral("LDAP://DC1/RootDSE"));
  EXPECT_EQ(get(root, "defaultNamingContext").toString(), kCorp);
  EXPECT_EQ(get(root, "schemaNamingContext").toString(), QStringLiteral("CN=Schema,CN=Configuration,") + kCorp);
  EXPECT_EQ(get(root, "domainFunctionality").toInt(), 2);
  EXPECT_EQ(get(adsi::GetObject(QStringLiteral("LDAP://LDC1/RootDSE")), "defaultNamingContext").toString(),
            QStringLiteral("DC=labs,DC=example,DC=test"));
  // Put only reaches the cache and raises nothing, even on an object that cannot be changed; the
  // refusal comes with SetInfo.
  root.call("Put", {QStringLiteral("defaultNamingContext"), QStringLiteral("x")});
  EXPECT_EQ(raised([&] { root.call("SetInfo"); }), HRESULT_UNWILLING_TO_PERFORM);
}
