// The group policy links window: the links of an organizational unit or a
// domain, linking at both priorities, removing, choose mode, damaged links,
// and the policies that apply to an account.
#include "console/ad-editors/frmgpolinks.h"

#include "console/ad-editors/tests/sheetstest.h"

#include "platform/outside/dirbridge.h"
#include "platform/ui/script.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidget>

namespace ui = platform::ui;
using namespace sheetstest;

namespace {

// Drives the group policy links window against the fixture's directory by clicking its buttons,
// then checks the list, the frame caption, the scripted message boxes and the stored gPLink value.
// The window is built by window(), filled by InitForm, and has two modes that share the same
// buttons: in the list of links cmdAdd enters choose mode and cmdRemove unlinks, while in choose
// mode cmdAdd links at high priority and cmdRemove at normal priority. What a click does therefore
// depends on the clicks before it. The last test checks the gPLink parser and formatter by
// themselves.
const QString kPolicies = QStringLiteral("CN=Policies,CN=System,") + kDomainDn;
QString gpo(const char* id) { return QStringLiteral("LDAP://CN=%1,").arg(QLatin1String(id)) + kPolicies; }

class GPOLinks : public SheetsTest {
protected:
  // InitForm is left to the caller, because the account tests pass other flags and one of them
  // expects it to fail.
  std::unique_ptr<frmGPOLinks> window(const QString& displayName) {
    return std::make_unique<frmGPOLinks>(GPOLinksContext{displayName, QStringLiteral("CORP"), console->context->host.DirbridgeObject});
  }
  // The first InitForm flag is true for a container and false for an account. A failed InitForm is
  // recorded but the window is still returned, so the test runs on.
  std::unique_ptr<frmGPOLinks> container(const QString& dn, const QString& name) {
    auto w = window(name);
    EXPECT_TRUE(w->InitForm(true, false, QStringLiteral("\\\\DC1"), QString(), pathOf(dn)));
    return w;
  }
  // Column 0 holds the policy's name, 1 where it is linked and 2 its option, all compared as text
  // in list order.
  static QStringList rows(QTreeWidget* list, int column = 0) {
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) out << list->topLevelItem(i)->text(column);
    return out;
  }
  static void select(QTreeWidget* list, const QString& text) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (list->topLevelItem(i)->text(0) == text) {
        list->setCurrentItem(list->topLevelItem(i));
        return;
      }
    // FAIL leaves this function only, so the calling test goes on with whatever was selected
    // before.
    FAIL() << text.toStdString();
  }
};

}  // namespace

// Staff Security comes first because its link has option 2, as the value left over in the removal
// test shows; alphabetical order would put Staff Desktop first.
TEST_F(GPOLinks, ListsAContainersLinksHighestOptionFirst) {
  auto w = container(kStaff, "Staff");
  EXPECT_EQ(w->fraGPOLinks->title(), "&Group Policy Objects Linked to Staff:");
  EXPECT_EQ(rows(w->lvGPOs), (QStringList{"Staff Security", "Staff Desktop"}));
  EXPECT_EQ(rows(w->lvGPOs, 1), (QStringList{"Linked to Staff", "Linked to Staff"}));
  EXPECT_TRUE(w->cmdCancel->isVisible() || w->cmdCancel->isEnabled());
  w->cmdCancel->click();   // straight after opening: read again, the "Adjust" caption
  EXPECT_EQ(w->fraGPOLinks->title(), "Adjust &Group Policy Object links on Staff:");
  EXPECT_FALSE(w->cmdCancel->isEnabled());
  EXPECT_EQ(rows(w->lvGPOs).size(), 2);
}

// A new link goes to the end of the stored value, while the list is ordered by option. Kiosk
// Lockdown is linked first with 0 and Default Domain Policy second with 2, so the value reads 0, 2
// and the list shows them the other way round.
TEST_F(GPOLinks, LinksAtHighAndNormalPriority) {
  auto w = container(QStringLiteral("OU=Sales,") + kStaff, "Sales");
  EXPECT_TRUE(rows(w->lvGPOs).isEmpty());
  w->cmdAdd->click();
  EXPECT_EQ(w->cmdAdd->text(), "Add &High Priority");
  EXPECT_EQ(w->cmdAdd->accessibleName(), "Add High Priority");   // what a screen reader says
  EXPECT_EQ(w->fraGPOLinks->title(), "&Select the Group Policy Object you would like to link to Sales:");
  EXPECT_EQ(rows(w->lvGPOs), (QStringList{"Default Domain Policy", "Kiosk Lockdown", "Staff Desktop", "Staff Security"}));
  // The message leaves the window in choose mode, so the selection that follows still finds Kiosk
  // Lockdown among all the policies.
  w->cmdAdd->click();   // nothing chosen
  EXPECT_EQ(script.shown().back().text, "You must first select a Group Policy Object to add before continuing!");
  select(w->lvGPOs, "Kiosk Lockdown");
  w->cmdRemove->click();   // normal priority
  EXPECT_EQ(w->cmdAdd->text(), "&Add Link");
  w->cmdAdd->click();
  select(w->lvGPOs, "Default Domain Policy");
  w->cmdAdd->click();   // high priority
  EXPECT_EQ(value(QStringLiteral("OU=Sales,") + kStaff, "gPLink"),
            QStringLiteral("[") + gpo("{C1}") + ";0][" + gpo("{A1}") + ";2]");
  EXPECT_EQ(rows(w->lvGPOs), (QStringList{"Default Domain Policy", "Kiosk Lockdown"}));
  EXPECT_EQ(w->fraGPOLinks->title(), "Adjust &Group Policy Object links on Sales:");

  // A refused duplicate keeps the window in choose mode, which the unchanged caption of cmdAdd
  // shows.
  w->cmdAdd->click();
  select(w->lvGPOs, "Kiosk Lockdown");
  w->cmdRemove->click();   // linked already: not added
  EXPECT_EQ(script.shown().back().text, "The group policy could not be added to Sales.");
  EXPECT_EQ(w->cmdAdd->text(), "Add &High Priority");
}

TEST_F(GPOLinks, RemovesALinkAfterAskingAndNoChangesNothing) {
  auto w = container(kStaff, "Staff");
  w->cmdRemove->click();
  EXPECT_EQ(script.shown().back().text, "You must select a linked group policy first!");
  select(w->lvGPOs, "Staff Desktop");
  // The answer has to be in place before the click, since the question is asked and answered
  // inside it.
  script.answer(ui::vbNo);
  w->cmdRemove->click();
  EXPECT_EQ(script.shown().back().text, "Are you sure you want to remove the link to the Staff Desktop GPO?");
  EXPECT_EQ(script.shown().back().icon, ui::vbQuestion);
  EXPECT_EQ(rows(w->lvGPOs).size(), 2);
  // Selected again so that the second try does not depend on the selection surviving the No.
  select(w->lvGPOs, "Staff Desktop");
  script.answer(ui::vbYes);
  w->cmdRemove->click();
  EXPECT_EQ(rows(w->lvGPOs), QStringList{"Staff Security"});
  // The remaining link keeps its option 2; only the entry of the removed policy goes.
  EXPECT_EQ(value(kStaff, "gPLink"), QStringLiteral("[") + gpo("{B2}") + ";2]");
}

TEST_F(GPOLinks, DamagedAndUnbindableLinks) {
  const QString gone = QStringLiteral("LDAP://CN={GONE},") + kPolicies;
  // Each piece is a different case: {A1} with 0 is good, {GONE} names a policy that cannot be
  // bound, the third has no semicolon, the option of {C1} is no number and reads as 0, {A1} comes
  // a second time with 3, and the tail has no brackets. arg fills both uses of %1.
  setAttribute(kStaff, "gPLink",
               QStringLiteral("[%1;0][%2;1][no separator][%3;x][%1;3]tail").arg(gpo("{A1}"), gone, gpo("{C1}")));
  auto w = container(kStaff, "Staff");
  QStringList listed = rows(w->lvGPOs);
  // Both links have option 0, so their order between themselves is left open.
  listed.sort();
  EXPECT_EQ(listed, (QStringList{"Default Domain Policy", "Kiosk Lockdown"}));
  EXPECT_EQ(rows(w->lvGPOs, 2), (QStringList{"0", "0"}));   // the path's first entry holds
  // One box covers both unreadable pieces. The {GONE} link can be read, so it is left out of the
  // list without a word.
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text,
            "Some of the group policy links of Staff could not be read and are not listed: [no separator], tail");
  // Adding to a damaged value is refused and leaves it as it is.
  w->cmdAdd->click();
  // Staff Desktop is not linked yet, so the refusal comes from the damaged value and not from the
  // check for duplicates.
  select(w->lvGPOs, "Staff Desktop");
  w->cmdAdd->click();
  EXPECT_TRUE(script.shown().back().text.startsWith(
      "The GPO operation could not be completed.  The error returned to Corvana was: The group policy links of"));
  EXPECT_TRUE(value(kStaff, "gPLink").endsWith("tail"));
}

TEST_F(GPOLinks, AnEmptyOrAbsentValueListsNothingQuietly) {
  // QVariant() stands for no attribute at all. InitForm succeeds in both rounds, as container()
  // expects, and the count after the loop covers the two together.
  for (const QVariant& v : {QVariant(), QVariant(QStringLiteral("no entries at all"))}) {
    setAttribute(QStringLiteral("OU=Sales,") + kStaff, "gPLink", v);
    auto w = container(QStringLiteral("OU=Sales,") + kStaff, "Sales");
    EXPECT_TRUE(rows(w->lvGPOs).isEmpty());
  }
  EXPECT_EQ(script.shown().size(), 1u);   // only the text without "]" is said to be damaged
}

// Links are gathered from the domain and from the OUs above the account: Bo sits in Sales, which
// has none, and gets those of Staff. Staff Security is left out for the user but kept for the
// computer, which the second InitForm flag tells apart. Staff Desktop comes before Staff Security
// here, the reverse of Staff's own window.
TEST_F(GPOLinks, ShowsThePoliciesThatApplyToAnAccount) {
  setAttribute(kDomainDn, "gPLink", QStringLiteral("[%1;0]").arg(gpo("{A1}")));
  auto w = window("bo");
  ASSERT_TRUE(w->InitForm(false, false, QStringLiteral("\\\\DC1"), QStringLiteral("ADMIN01"),
                          pathOf(QStringLiteral("CN=Bo,OU=Sales,") + kStaff)));
  EXPECT_EQ(w->fraGPOLinks->title(), "&Group Policy Objects Linked To User bo:");
  // This view only shows what applies to the account, so adding is switched off.
  EXPECT_FALSE(w->cmdAdd->isEnabled());
  // Staff Security switches its user settings off.
  EXPECT_EQ(rows(w->lvGPOs), (QStringList{"Default Domain Policy", "Staff Desktop"}));
  EXPECT_EQ(rows(w->lvGPOs, 1), (QStringList{"Linked to Domain corp", "Linked to OU Staff"}));

  auto computer = window("WS01");
  ASSERT_TRUE(computer->InitForm(false, true, QStringLiteral("\\\\DC1"), QStringLiteral("ADMIN01"),
                                 pathOf(QStringLiteral("CN=WS01,") + kStaff)));
  EXPECT_EQ(computer->fraGPOLinks->title(), "&Group Policy Objects Linked To Computer WS01:");
  EXPECT_EQ(rows(computer->lvGPOs), (QStringList{"Default Domain Policy", "Staff Desktop", "Staff Security"}));
}

TEST_F(GPOLinks, AnAccountWithoutPoliciesOpensNoWindow) {
  auto w = window("chief");
  // The replace turns the path into CN=Nobody under Staff. The message uses the display name,
  // chief, and the false result tells the caller not to show the window.
  EXPECT_FALSE(w->InitForm(false, false, QStringLiteral("\\\\DC1"), QStringLiteral("ADMIN01"),
                           pathOf(QStringLiteral("CN=Pat Vendor,") + kStaff).replace("Pat Vendor", "Nobody")));
  EXPECT_EQ(script.shown().back().text, "No Group Policy Objects are linked to chief.");
}

TEST(GPLink, ParsesWhatCanBeReadAndNamesTheRest) {
  struct Case {
    const char* value;
    QStringList paths;
    QList<qint32> options;
    QStringList unreadable;
  } cases[] = {
      {"", {}, {}, {}},
      {"[LDAP://a;0][LDAP://b;2]", {"LDAP://a", "LDAP://b"}, {0, 2}, {}},
      {"no brackets", {}, {}, {"no brackets"}},
      {"[LDAP://a]", {}, {}, {"[LDAP://a]"}},
      {"[LDAP://a;x]", {"LDAP://a"}, {0}, {}},
      {"[LDAP://a;1] ", {"LDAP://a"}, {1}, {}},
      {"junk[LDAP://a;3]]", {"LDAP://a"}, {3}, {"]"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const auto parsed = platform::outside::ParseGPLink(QString::fromLatin1(c.value));
    QStringList paths;
    QList<qint32> options;
    for (const auto& e : parsed.entries) {
      paths << e.Path;
      options << e.Options;
    }
    EXPECT_EQ(paths, c.paths);
    EXPECT_EQ(options, c.options);
    EXPECT_EQ(parsed.unreadable, c.unreadable);
  }
  // Formatting gives back the exact text of the second row above, with nothing between the
  // entries.
  EXPECT_EQ(platform::outside::FormatGPLink({{"LDAP://a", 0}, {"LDAP://b", 2}}), "[LDAP://a;0][LDAP://b;2]");
}
