// Filters against a small directory: every operator and matching rule, escaped
// values, and malformed filters answered with the platform's error.
#include "platform/ado/ado.h"
#include "platform/ado/ldapfilter_p.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::ado;

namespace {

// Runs LDAP filters through the whole query path and compares the names found with fixed lists.
// The find helper wraps a filter in a subtree search of one domain, sorts by name and collects all
// the pages, so both the set and the order must agree. The main table repeats its filters in a
// form that cannot use an index, which sets the planned search against a full scan. The other
// tests cover refused syntax, limits on nesting and the escaping of values. The fixture's
// directory is shared by its tests, which only read it.
const QString kBase = QStringLiteral("<LDAP://DC1/DC=corp,DC=example,DC=test>");

// The names of the objects a subtree search of the CORP domain finds, sorted.
QStringList find(const QString& filter, HRESULT* hr = nullptr, QString* error = nullptr) {
  // The hr and error pointers may be null. A refused filter also yields an empty list, so a test
  // that must tell "nothing found" from "refused" has to pass hr.
  DirectoryQuery q;
  SearchPreferences prefs;
  prefs.pageSize = 100;
  prefs.sortOn = QStringLiteral("name");
  // The filter goes in through a single arg call, so a percent sign inside it is not expanded
  // again.
  const HRESULT r = q.execute(kBase + QStringLiteral(";%1;name;subtree").arg(filter), prefs, error);
  if (hr) *hr = r;
  QStringList names;
  std::vector<QVariantList> rows;
  while (q.nextPage(rows))
    for (const QVariantList& row : rows) names << row[0].toString();
  return names;
}

class Filters : public ::testing::Test {
protected:
  // One directory is loaded for the whole suite. The raw pointer is owned by the suite and deleted
  // in TearDownTestSuite, so a test that changed the directory would affect those that run after
  // it.
  static void SetUpTestSuite() { world_ = test::worldFrom(QStringLiteral("directory-search.json")).release(); }
  static void TearDownTestSuite() { delete world_; }
  static test::World* world_;
};
test::World* Filters::world_ = nullptr;

// Sorted without regard to case, which puts "corp" between "Carl Poe" and "East". An object added
// to the directory file has to be added here and to each list below whose filter it matches.
const QStringList kEveryObject = {"Ann Lee", "Bob Stone", "Carl Poe", "corp", "East", "Local Admins", "Newsletter",
                                  "Sales", "Smith, John", "Staff", "WS01", "Zoë Ärnström"};

}  // namespace

// Some rows depend on a single value. "Sto*tone" misses Stone because parts may not overlap: after
// "Sto" only "ne" is left. With employeeID 900 for Bob, 1200 for Ann and 1500 for John, "<=1200"
// finds Bob only if compared as numbers, since as text "900" sorts after "1200". The mask 66048 is
// 65536 + 512 and needs both bits, while rule 804 with 6 needs either 4 or 2. An object without
// employeeID counts as false, not Undefined, so "!" finds it.
TEST_F(Filters, OperatorsAndMatchingRules) {
  struct Case {
    // UTF-8 text. A doubled backslash is one character in the filter, so "\\2c" reaches the parser
    // as an escaped comma.
    const char* filter;
    // Names in the order find returns them, sorted by name.
    QStringList want;
  } cases[] = {
      {"(objectClass=*)", kEveryObject},
      {"", kEveryObject},
      {"(&)", kEveryObject},
      {"(|)", {}},
      // Categories by short name, by the class that has it, and by DN.
      {"(objectCategory=person)", {"Ann Lee", "Bob Stone", "Carl Poe", "Smith, John", "Zoë Ärnström"}},
      {"(objectCategory=user)", {"Ann Lee", "Bob Stone", "Carl Poe", "Smith, John", "Zoë Ärnström"}},
      {"(objectCategory=Computer)", {"WS01"}},
      {"(objectCategory=CN=Group,CN=Schema,CN=Configuration,DC=corp,DC=example,DC=test)", {"Local Admins", "Newsletter", "Sales"}},
      {"(objectCategory=organizationalUnit)", {"East", "Staff"}},
      {"(&(objectCategory=person)(objectClass=user))", {"Ann Lee", "Bob Stone", "Smith, John", "Zoë Ärnström"}},
      {"(objectClass=USER)", {"Ann Lee", "Bob Stone", "Smith, John", "WS01", "Zoë Ärnström"}},
      {"(|(sn=Lee)(sn=stone))", {"Ann Lee", "Bob Stone"}},
      {"(!(objectClass=user))", {"Carl Poe", "corp", "East", "Local Admins", "Newsletter", "Sales", "Staff"}},
      // Account attributes, equality and initial substrings.
      {"(sAMAccountName=ALEE)", {"Ann Lee"}},
      {"(sAMAccountName=b*)", {"Bob Stone"}},
      {"(description=sales LEAD)", {"Ann Lee"}},
      {"(primaryGroupToken=1110)", {"Sales"}},
      // Substrings.
      {"(givenName=*o*)", {"Bob Stone", "Smith, John", "Zoë Ärnström"}},
      {"(sn=*e)", {"Ann Lee", "Bob Stone", "Carl Poe"}},
      {"(sn=S*t*e)", {"Bob Stone"}},
      {"(sn=St*one*)", {"Bob Stone"}},
      {"(sn=Sto*tone)", {}},
      // Escaped values: a comma, parentheses and a star that are part of the value.
      {"(cn=Smith\\2c John)", {"Smith, John"}},
      {"(name=smith\\2C john)", {"Smith, John"}},
      {"(department=Sales \\28West\\29)", {"Smith, John"}},
      {"(department=Research\\2aLab)", {"Zoë Ärnström"}},
      {"(department=Research*Lab)", {"Zoë Ärnström"}},
      {"(department=Research\\2a*)", {"Zoë Ärnström"}},
      // Case folding beyond ASCII.
      {"(sn=ÄRNSTRÖM)", {"Zoë Ärnström"}},
      {"(cn=zoë ärnström)", {"Zoë Ärnström"}},
      // Ordering; an assertion that does not fit the attribute is Undefined, and "!" keeps it so.
      {"(employeeID>=1200)", {"Ann Lee", "Smith, John"}},
      {"(employeeID<=1200)", {"Ann Lee", "Bob Stone"}},
      {"(employeeID>=abc)", {}},
      {"(!(employeeID>=abc))", {"Carl Poe", "corp", "East", "Local Admins", "Newsletter", "Sales", "Staff", "WS01", "Zoë Ärnström"}},
      {"(sn>=Smith)", {"Bob Stone", "Smith, John", "Zoë Ärnström"}},
      {"(mail~=ANN.LEE@example.test)", {"Ann Lee"}},
      // Bitwise rules; a 32-bit value matches its unsigned spelling.
      {"(userAccountControl:1.2.840.113556.1.4.803:=2)", {"Bob Stone"}},
      {"(&(objectCategory=person)(objectClass=user)(!(userAccountControl:1.2.840.113556.1.4.803:=2)))",
       {"Ann Lee", "Smith, John", "Zoë Ärnström"}},
      {"(userAccountControl:1.2.840.113556.1.4.803:=66048)", {"Smith, John"}},
      {"(groupType:1.2.840.113556.1.4.803:=2147483648)", {"Local Admins", "Sales"}},
      {"(groupType:1.2.840.113556.1.4.803:=-2147483648)", {"Local Admins", "Sales"}},
      {"(groupType:1.2.840.113556.1.4.804:=6)", {"Local Admins", "Sales"}},
      {"(groupType:1.2.840.113556.1.4.804:=x)", {}},
      // Other rules, and the DN's own values.
      {"(sn:caseExactMatch:=lee)", {}},
      {"(sn:2.5.13.5:=Lee)", {"Ann Lee"}},
      {"(sn:2.5.13.2:=lee)", {"Ann Lee"}},
      {"(sn:1.2.3.4:=Lee)", {}},
      {"(ou:dn:=East)", {"Bob Stone", "East", "Smith, John"}},
      {"(:dn:2.5.13.2:=staff)", {"Ann Lee", "Bob Stone", "Carl Poe", "East", "Local Admins", "Newsletter", "Sales",
                                 "Smith, John", "Staff", "WS01", "Zoë Ärnström"}},
      // Names the directory works out.
      {"(name=corp)", {"corp"}},
      {"(distinguishedName=cn=ann lee, ou=staff,DC=corp,DC=example,DC=test)", {"Ann Lee"}},
      {"(distinguishedName=cn=ZOË ärnström,ou=staff,DC=corp,DC=example,DC=test)", {"Zoë Ärnström"}},
      {"(distinguishedName=OU=Ärnström,DC=corp,DC=example,DC=test)", {}},
      {"(distinguishedName=Ärnström)", {}},
      {"(cn=Sal*)", {"Sales"}},
      {"(dNSHostName=WS01.corp.example.test)", {"WS01"}},
      // Alternatives of one attribute: DNs compared in canonical form and
      // without regard to case, however the filter or the object spells them.
      {"(|(distinguishedName=CN=Ann Lee,OU=Staff,DC=corp,DC=example,DC=test)"
       "(distinguishedName=cn=bob stone, ou=east,ou=staff,dc=corp,dc=example,dc=test)"
       "(distinguishedName=CN=ZOË ÄRNSTRÖM,OU=Staff,DC=corp,DC=example,DC=test)"
       "(distinguishedName=CN=Nobody,OU=Staff,DC=corp,DC=example,DC=test))",
       {"Ann Lee", "Bob Stone", "Zoë Ärnström"}},
      {"(|(manager=CN=Ann Lee,OU=Staff,DC=corp,DC=example,DC=test)(manager=cn=zoë ärnström, ou=staff,dc=corp,dc=example,dc=test))",
       {"Bob Stone", "Smith, John"}},
      {"(&(manager=*)(!(manager=CN=Zoë Ärnström,OU=Staff,DC=corp,DC=example,DC=test)))", {"Bob Stone"}},
      {"(|(manager=CN=Ann Lee,OU=Staff,DC=corp,DC=example,DC=test)(sn=Poe))", {"Bob Stone", "Carl Poe"}},
      {"(|(sn=LEE)(sn~=ärnström)(sn=Nobody))", {"Ann Lee", "Zoë Ärnström"}},
      {"(|(sAMAccountName=ALEE)(sAMAccountName=zoe))", {"Ann Lee", "Zoë Ärnström"}},
      {"(|(employeeID=900)(employeeID=1500))", {"Bob Stone", "Smith, John"}},
      {"(|(objectCategory=computer)(objectCategory=group))", {"Local Admins", "Newsletter", "Sales", "WS01"}},
  };
  for (const Case& c : cases) {
    // Starts as a failure, so the check below passes only if find really stored S_OK.
    HRESULT hr = E_FAIL;
    QString error;
    const QStringList got = find(QString::fromUtf8(c.filter), &hr, &error);
    EXPECT_EQ(hr, S_OK) << c.filter << " " << error.toStdString();
    EXPECT_EQ(got, c.want) << c.filter << "\n got: " << got.join(QStringLiteral(" | ")).toStdString();
    // Beside a branch no index serves, the filter is checked against every
    // object: the index look-ups must not have missed any.
    if (*c.filter) {
      // The added branch is false for every object, so the result must stay the same. In planQuery
      // a "!" has no plan, and one unplanned child makes the whole "|" cost 4, above the limit of
      // 3 for a domain root, so no look-up is used. The empty filter is skipped because it would
      // leave only the false branch and find nothing, although alone it means every object.
      EXPECT_EQ(find(QStringLiteral("(|%1(!(objectClass=*)))").arg(QString::fromUtf8(c.filter))), c.want) << c.filter;
    }
  }
}

TEST_F(Filters, MalformedFiltersGiveThePlatformsError) {
  // Covers missing and extra parentheses, escapes without two hex digits, "!" with no or two
  // operands, a missing or misspelt attribute, adjacent stars, and a "dn" flag placed after the
  // rule. Bare "cn=a)" fails for its stray parenthesis, not for lacking the outer pair, which is
  // allowed.
  const char* cases[] = {"(cn=a", "cn=a)", "((cn=a))", "(cn=a\\zz)", "(cn=a\\2)", "(!(cn=a)(cn=b))", "(!)", "(=x)",
                         "(cn=a(b)", "(&(cn=a))(cn=b)", "(c n=a)", "(:=x)", "(cn:1.2.3:dn:=x)", "(cn=**)", "(cn=a**b)",
                         "(&(cn=a)x)", "(cn~a)", "()"};
  for (const char* f : cases) {
    // Starts as success here, so a find that stored nothing would fail the check.
    HRESULT hr = S_OK;
    QString error;
    find(QString::fromUtf8(f), &hr, &error);
    EXPECT_EQ(hr, E_ADS_INVALID_FILTER) << f;
    EXPECT_FALSE(error.isEmpty()) << f;
  }
}

TEST_F(Filters, DeepNestingIsRefusedWithoutExhaustingTheStack) {
  // Builds depth "&" levels around one equality. With depth 2 the text is "(&(&(sn=Lee)))".
  auto nested = [](int depth) {
    return QStringLiteral("(&").repeated(depth) + QStringLiteral("(sn=Lee)") + QStringLiteral(")").repeated(depth);
  };
  HRESULT hr = S_OK;
  // The limit counts composites, not the item inside them: exactly kMaxFilterDepth levels still
  // parse and find the match.
  EXPECT_EQ(find(nested(kMaxFilterDepth)), QStringList{"Ann Lee"});
  // One level more is refused. This bound also protects the planner, whose plan function calls
  // itself once per level.
  find(nested(kMaxFilterDepth + 1), &hr);
  EXPECT_EQ(hr, E_ADS_INVALID_FILTER);
  find(nested(10000), &hr);
  EXPECT_EQ(hr, E_ADS_INVALID_FILTER);
  Filter f;
  // Calls the parser directly, so the refusal must come from parsing itself, before any planning
  // or matching. It also covers "!" chains, as the filters above nest only "&".
  EXPECT_EQ(parseFilter(QStringLiteral("(!").repeated(10000) + QStringLiteral("(cn=a)") + QStringLiteral(")").repeated(10000), f),
            E_ADS_INVALID_FILTER);
  // Wide filters are fine.
  QString wide = QStringLiteral("(|");
  // Puts 10001 alternatives side by side at one level; only the last one matches an object. The
  // limit is on depth and not on the number of nodes.
  for (int i = 0; i < 10000; ++i) wide += QStringLiteral("(sn=x%1)").arg(i);
  EXPECT_EQ(find(wide + QStringLiteral("(sn=Stone))")), QStringList{"Bob Stone"});
}

TEST(FilterEscaping, ValuesPlacedIntoFiltersAreEscaped) {
  // Each special character becomes a backslash and its two-digit hex code: "*" is 2a, "(" is 28,
  // ")" is 29 and the backslash itself is 5c. Letters beyond ASCII stay as they are.
  EXPECT_EQ(EscapeFilterValue(QStringLiteral("a*b(c)d\\e")), QStringLiteral("a\\2ab\\28c\\29d\\5ce"));
  EXPECT_EQ(EscapeFilterValue(QString(QChar(0)) + QStringLiteral("x")), QStringLiteral("\\00x"));
  EXPECT_EQ(EscapeFilterValue(QStringLiteral("Zoë")), QStringLiteral("Zoë"));
}

TEST_F(Filters, AnEscapedValueFindsExactlyWhatItSpells) {
  // A value typed by a user, placed into a filter: its "*" and ")" are literal.
  const QString typed = QStringLiteral("Research*Lab");
  EXPECT_EQ(find(QStringLiteral("(department=%1)").arg(EscapeFilterValue(typed))), QStringList{"Zoë Ärnström"});
  // Unescaped, this would be a presence test and find every object with a department. Escaped, it
  // asks for a department that is exactly one star, which no object has.
  EXPECT_EQ(find(QStringLiteral("(department=%1)").arg(EscapeFilterValue(QStringLiteral("*")))), QStringList{});
  // The parentheses stay inside the value, so this remains a single cn equality and adds no second
  // condition.
  EXPECT_EQ(find(QStringLiteral("(cn=%1)").arg(EscapeFilterValue(QStringLiteral("x)(objectClass=*")))), QStringList{});
}
