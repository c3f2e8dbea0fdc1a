// Directory candidate lists, trust searches and search limits on a small
// directory: what each list takes and passes over, group nesting by domain
// mode, names with filter and DN special characters, and controllers that
// cannot be searched.
#include "console/directory/candidatelists.h"

#include "console/directory/domainlookup.h"
#include "console/directory/listitems.h"
#include "console/directory/tests/directorytest.h"
#include "console/directory/trusts.h"

#include "platform/com/automation.h"

#include <QComboBox>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace com = platform::com;

// Lists print as their lines in failure messages.
static void PrintTo(const QStringList& list, std::ostream* os) { *os << "\n  " << list.join("\n  ").toStdString(); }

namespace {

const QString kDc = QStringLiteral("\\\\DC1");
const QString kCorpDn = QStringLiteral("DC=corp,DC=example,DC=test");
// The top bit of a group type marks a security group. It is combined with the scope, 2 for global,
// 4 for domain local or 8 for universal; without it the group is a distribution group.
const qint32 kSecurity = qint32(0x80000000);

// rdn goes into the path as it is, so a caller escapes DN special characters itself, as in
// "Smith\\, John".
QString pathOf(const QString& rdn, const QString& ou) {
  return QStringLiteral("LDAP://DC1/CN=") + rdn + QLatin1Char(',') + ou + QLatin1Char(',') + kCorpDn;
}

// Text, SmallIcon and SubItems of every item, in list order.
QStringList rowsOf(QTreeWidget& list) {
  QStringList rows;
  for (int i = 0; i < list.topLevelItemCount(); ++i) {
    const listitems::Item item = listitems::of(*list.topLevelItem(i));
    rows << (QStringList{item.text, item.smallIcon.toString()} + item.subItems).join(QLatin1Char(';'));
  }
  // Sorting makes the comparison independent of the order in the list. It goes by character code,
  // so capitals come before small letters: "Pipe | Co" stands before "anna" in the expected rows.
  rows.sort();
  return rows;
}

QStringList textsOf(QTreeWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.topLevelItemCount(); ++i) texts << list.topLevelItem(i)->text(0);
  texts.sort();
  return texts;
}

// Each test gets its own console and world. The query classes are registered before the test body
// runs, because the searches create ADODB objects by name.
class CandidateLists : public ::testing::Test {
protected:
  void SetUp() override {
    console_ = std::make_unique<directorytest::Console>(QStringLiteral("directory-candidates.json"));
    console_->registerDirectoryQueries();
  }
  std::unique_ptr<directorytest::Console> console_;
};

}  // namespace

TEST_F(CandidateLists, EachListTakesItsKindOfObject) {
  using Builder = bool (*)(QTreeWidget&, const QString&);
  struct Case {
    const char* name;
    // The four builders share one signature, which lets a single loop run them all against the
    // same controller.
    Builder build;
    QStringList rows;
  } cases[] = {
      {"users", modMain::ListDirectoryUsers,
       {"alee;user;Ann Lee;;User", "jsmith;user;Smith, John;;User", "odd*(x);user;Odd *(name)\\ one;;User"}},
      {"computers", modMain::ListDirectoryComputers, {"WS01;computer;WS01;;Computer"}},
      {"contacts", modMain::ListDirectoryContacts,
       {"Ann;contact;Ann;;Contact", "Comma, Inc;contact;Comma, Inc;;Contact", "Pipe | Co;contact;Pipe | Co;;Contact",
        "anna;contact;anna;;Contact"}},
      {"groups", modMain::ListDirectoryGroups,
       {"GlobalDist;global;GlobalDist;Global / Distribution", "GlobalSec;global;GlobalSec;Global / Security",
        "LocalDist;local;LocalDist;Domain Local / Distribution", "LocalSec;local;LocalSec;Domain Local / Security",
        "UniDist;universal;UniDist;Universal / Distribution", "UniSec;universal;UniSec;Universal / Security"}},
  };
  for (const Case& c : cases) {
    QTreeWidget list;
    EXPECT_TRUE(c.build(list, kDc)) << c.name;
    EXPECT_EQ(rowsOf(list), c.rows) << c.name;
  }
  QTreeWidget users;
  modMain::ListDirectoryUsers(users, kDc);
  // The row shows the account name, while its key is the full path with the comma in the common
  // name escaped. The path must stay in that form to be usable for binding.
  EXPECT_EQ(listitems::of(*users.findItems("jsmith", Qt::MatchExactly).front()).key,
            pathOf("Smith\\, John", "OU=Staff"));
}

TEST_F(CandidateLists, RowsThatCannotBeAddedArePassedOverAndTheListGoesOn) {
  QTreeWidget list;
  // The key is the path of Ann Lee's own object, so her row "alee" collides with it and is left
  // out. The row already there keeps its text, the remaining users are still added and the result
  // stays True.
  listitems::Add(list, {pathOf("Ann Lee", "OU=Staff"), "already here", "user", {}});
  EXPECT_TRUE(modMain::ListDirectoryUsers(list, kDc));
  EXPECT_EQ(textsOf(list), QStringList({"already here", "jsmith", "odd*(x)"}));
  QTreeWidget empty;
  // Finding nothing is a success with an empty list; False is kept for a search that could not be
  // made.
  EXPECT_TRUE(modMain::ListDirectoryContacts(empty, "\\\\RDC1")) << "a domain without contacts";
  EXPECT_EQ(empty.topLevelItemCount(), 0);
}

TEST_F(CandidateLists, ControllersThatCannotBeSearchedAnswerFalse) {
  for (const char* controller : {"\\\\DOWN", "\\\\NOSUCHDC", ""}) {
    QTreeWidget list;
    // A row placed beforehand shows that a failed search leaves the list as it was, neither
    // cleared nor added to.
    listitems::Add(list, {"k", "kept", "user", {}});
    EXPECT_FALSE(modMain::ListDirectoryUsers(list, controller)) << controller;
    EXPECT_FALSE(modMain::ListNestableGroups(list, controller, true, 4)) << controller;
    EXPECT_EQ(textsOf(list), QStringList({"kept"})) << controller;
  }
}

// In native mode a domain local target takes every scope, a global one only global groups, and a
// universal one global and universal groups. Outside native mode a domain local target loses the
// domain local groups, and a global security target takes nothing, while a global distribution
// target still takes global groups. The candidates' own security or distribution type doesn't
// narrow the result in these cases.
TEST_F(CandidateLists, NestableGroupsFollowTheDomainMode) {
  struct Case {
    bool native;
    qint32 target;
    QStringList groups;
  } cases[] = {
      {true, kSecurity | 4, {"GlobalDist", "GlobalSec", "LocalDist", "LocalSec", "UniDist", "UniSec"}},
      {true, kSecurity | 2, {"GlobalDist", "GlobalSec"}},
      {true, 8, {"GlobalDist", "GlobalSec", "UniDist", "UniSec"}},
      {false, 4, {"GlobalDist", "GlobalSec", "UniDist", "UniSec"}},
      {false, 2, {"GlobalDist", "GlobalSec"}},
      {false, kSecurity | 2, {}},
      {false, kSecurity | 8, {"GlobalDist", "GlobalSec", "UniDist", "UniSec"}},
  };
  for (const Case& c : cases) {
    QTreeWidget list;
    EXPECT_TRUE(modMain::ListNestableGroups(list, kDc, c.native, c.target)) << c.native << " " << c.target;
    EXPECT_EQ(textsOf(list), c.groups) << c.native << " " << c.target;
  }
  QTreeWidget list;
  modMain::ListNestableGroups(list, kDc, true, 4);
  // These rows have an empty second subitem before the kind, which the rows of ListDirectoryGroups
  // lack. Code that reads the kind by position must know which builder filled the list.
  EXPECT_EQ(rowsOf(list).first(), "GlobalDist;global;GlobalDist;;Global / Distribution");
}

TEST_F(CandidateLists, ForestGroupsAreTheGlobalAndUniversalOnesUnlessTheTargetIsGlobal) {
  const QStringList forest = {"GlobalDist;global;GlobalDist;;G / D", "GlobalSec;global;GlobalSec;;G / S",
                              "UniDist;universal;UniDist;;U / D", "UniSec;universal;UniSec;;U / S"};
  // The security bit makes no difference here, and a target of 0, which names no scope, is treated
  // like the domain local and universal ones.
  for (const qint32 target : {4, 8, kSecurity | 4, 0}) {
    QTreeWidget list;
    EXPECT_TRUE(modMain::ListForestDomainGroups(list, kDc, target));
    EXPECT_EQ(rowsOf(list), forest) << target;
  }
  QTreeWidget list;
  // A global target adds nothing yet still returns True, since no search has failed.
  EXPECT_TRUE(modMain::ListForestDomainGroups(list, kDc, 2));
  EXPECT_EQ(list.topLevelItemCount(), 0);
}

TEST_F(CandidateLists, TheManagerComboMixesContactsAndUsersByName) {
  QComboBox combo;
  // The entry must vanish: this combo is emptied before it is filled, unlike the lists above,
  // which keep their rows.
  combo.addItem("stale");
  modMain::FillUsersAndContactsCombo(combo, kDc);
  QStringList items;
  for (int i = 0; i < combo.count(); ++i)
    items << combo.itemText(i) + "|" + combo.itemData(i, listitems::SmallIconRole).toString();
  // The order ignores case and runs across both kinds, so "anna" follows "Ann Lee" and precedes
  // "Comma, Inc". Users appear under their display names, not their account names.
  EXPECT_EQ(items, QStringList({"Ann|contact", "Ann Lee|user", "anna|contact", "Comma, Inc|contact",
                                "Odd *(name)\\ one|user", "Pipe | Co|contact", "Smith, John|user"}));
  EXPECT_EQ(combo.currentIndex(), 0);
  // Key and icon travel with their entry through the sorting: position 5 is "Pipe | Co" and still
  // holds that contact's own path.
  EXPECT_EQ(combo.itemData(5, listitems::KeyRole).toString(), pathOf("Pipe | Co", "OU=Staff"));

  combo.addItem("stale");
  // A controller that can't be searched throws here instead of answering False, and the combo has
  // been emptied by then. A caller has to catch the error and can't count on the former entries.
  EXPECT_THROW(modMain::FillUsersAndContactsCombo(combo, "\\\\DOWN"), com::Error);
  EXPECT_EQ(combo.count(), 0);
}

TEST_F(CandidateLists, TrustRecordsComeFromTheCurrentDomainsTrustObjects) {
  console_->choose("CORP");
  // The domain entry is chosen first because the controller is looked up from it. The DN stored
  // here is where the trust objects are then searched for.
  modMain::SetCurrentDomainDN(modMain::GetCurrentDomainPDC());
  TrustInfo info{"kept", "kept", 0, 0};
  ASSERT_TRUE(modMain::GetDomainTrustInfo("RESEARCH", info));
  EXPECT_EQ(info.DomainName, "RESEARCH");
  EXPECT_EQ(info.DistinguishedName, "DC=research,DC=example,DC=test");
  EXPECT_EQ(info.TrustType, 2);
  EXPECT_EQ(info.TrustAttributes, 0x400000);
  // Filter characters in a name have to match themselves. If the star acted as a wildcard,
  // "RESEARCH*" would find RESEARCH. A look-up that fails leaves info with the values of the last
  // one that succeeded.
  for (const char* name : {"RESEARCH*", "NOSUCH", "*)(flatName=*", "RESEARCH\\"}) {
    EXPECT_FALSE(modMain::GetDomainTrustInfo(name, info)) << name;
    EXPECT_EQ(info.DomainName, "RESEARCH") << name;
  }
  // With a current DN that names no directory domain the same trust is no longer found, so the
  // result depends on CurrentDomainDN and not on the name alone.
  console_->context->domain.CurrentDomainDN = "DC=nowhere,DC=test";
  EXPECT_FALSE(modMain::GetDomainTrustInfo("RESEARCH", info));
}

TEST_F(CandidateLists, ForestDomainsAreAddedFromTheTrustObjects) {
  QComboBox combo;
  combo.addItem("CORP (corp.example.test)");
  // Entries are appended after those already in the combo. A trusted domain is written as its name
  // with the DNS name in parentheses, or as the name alone, as "CHILD" shows.
  modMain::FillForestDomainsCombo(combo, kDc, kCorpDn);
  QStringList entries;
  for (int i = 0; i < combo.count(); ++i) entries << combo.itemText(i);
  EXPECT_EQ(entries, QStringList({"CORP (corp.example.test)", "RESEARCH (research.example.test)", "CHILD"}));
  // An unreachable controller adds nothing, removes nothing and throws nothing, unlike
  // FillUsersAndContactsCombo.
  modMain::FillForestDomainsCombo(combo, "\\\\DOWN", kCorpDn);
  EXPECT_EQ(combo.count(), 3);
}

TEST_F(CandidateLists, SearchLimitsAreSetOnTheCommand) {
  const com::Object command = com::CreateObject(QStringLiteral("ADODB.Command"));
  modMain::SetADOSearchLimits(command);
  // The limits are read back from the same command object, which shows that they were written to
  // the object passed in.
  const com::Object properties = command.call(QStringLiteral("Properties")).value<com::Object>();
  for (const char* name : {"Page Size", "Size Limit"})
    EXPECT_EQ(properties.call(QStringLiteral("Item"), {QString::fromLatin1(name)}).value<com::Object>().get(QStringLiteral("Value")).toInt(),
              10000)
        << name;
  EXPECT_NO_THROW(modMain::SetADOSearchLimits(com::Object())) << "an object without the properties";
}
