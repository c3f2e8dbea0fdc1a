// The primary group on the first edit of an account: on every domain of the
// demo network, and on a world whose fixture names no primary group, an
// account opens in its primary group and an edit that does not touch its
// groups saves without a message.
#include "console/accounts/tests/userdialogtest.h"

#include "console/accounts/accountlist.h"

#include "platform/adsi/adsi.h"
#include "platform/ui/script.h"
#include "platform/world/world.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ui = platform::ui;

namespace {

QStringList memberTexts(const QTreeWidget& list) {
  QStringList out;
  for (int i = 0; i < list.topLevelItemCount(); ++i) out << list.topLevelItem(i)->text(0);
  return out;
}

class FirstEdit : public accountstest::UserDialogTest {
protected:
  // Opens the account from the domain's user list, checks its primary
  // group, changes only the description and presses OK.
  void editDescription(const QString& domain, const QString& account, const QString& primaryGroup) {
    SCOPED_TRACE((domain + QLatin1Char('\\') + account).toStdString());
    chooseDomain(domain);
    chooseCategory(QStringLiteral("User Accounts"));
    select(account);
    ui::Script opening;
    auto d = dialog(false);
    for (const ui::Shown& s : opening.shown()) ADD_FAILURE() << s.text.toStdString();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->lblPrimaryGroup->text(), QStringLiteral("Primary Group: ") + primaryGroup);
    EXPECT_TRUE(memberTexts(*d->lstMember).contains(primaryGroup)) << memberTexts(*d->lstMember).join(QLatin1Char('|')).toStdString();
    d->txtDescription->setText(QStringLiteral("First edit"));
    ui::Script script;
    script.answer(ui::vbNo);
    d->cmdOK->click();
    QStringList shown;
    for (const ui::Shown& s : script.shown()) shown << s.text;
    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    const auto user = platform::adsi::GetObject(QStringLiteral("WinNT://") + domain + QLatin1Char('/') + account + QStringLiteral(",user"));
    EXPECT_EQ(user.get("Description").toString(), QStringLiteral("First edit"));
  }
};

TEST_F(FirstEdit, EveryDomainOfTheDemoNetwork) {
  openPath(platform::world::demoFixturePath());
  editDescription(QStringLiteral("CORP"), QStringLiteral("abell"), QStringLiteral("Domain Users"));
  editDescription(QStringLiteral("RESEARCH"), QStringLiteral("jporter"), QStringLiteral("Domain Users"));
  editDescription(QStringLiteral("LEGACY"), QStringLiteral("spena"), QStringLiteral("Domain Users"));
}

TEST_F(FirstEdit, AdjustTellsTheRealScopeAndTypeOfAGroupThatCannotBePrimary) {
  openPath(platform::world::demoFixturePath());
  chooseDomain(QStringLiteral("CORP"));
  chooseCategory(QStringLiteral("User Accounts"));
  select(QStringLiteral("cschmidt"));
  auto d = dialog(false);
  ASSERT_TRUE(d);
  accountstest::selectText(*d->lstMember, QStringLiteral("All Staff"));
  ui::Script script;
  d->cmdChangePriGroup->click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("The primary group can only be a global (domain) group.  Group All Staff is a "
                                                   "universal distribution group."));
  EXPECT_EQ(d->lblPrimaryGroup->text(), QStringLiteral("Primary Group: Domain Users"));
}

TEST_F(FirstEdit, AWorldWhoseFixtureNamesNoPrimaryGroup) {
  open("no-primary-groups.json");
  editDescription(QStringLiteral("CORP"), QStringLiteral("ann"), QStringLiteral("Domain Users"));
  editDescription(QStringLiteral("OLDNT"), QStringLiteral("otto"), QStringLiteral("Domain Users"));
  // The computers and the controllers are in theirs.
  const auto group = [](const char* name) {
    return platform::adsi::GetObject(QStringLiteral("WinNT://CORP/") + QLatin1String(name) + QStringLiteral(",group"));
  };
  EXPECT_TRUE(group("Domain Computers").call("IsMember", {QStringLiteral("WinNT://CORP/WKS1$")}).toBool());
  EXPECT_FALSE(group("Domain Users").call("IsMember", {QStringLiteral("WinNT://CORP/WKS1$")}).toBool());
  EXPECT_TRUE(group("Domain Controllers").call("IsMember", {QStringLiteral("WinNT://CORP/DC1$")}).toBool());
  // And the group lists them among its members, as the account database does.
  QStringList members;
  const auto ntUsers = platform::adsi::GetObject(QStringLiteral("WinNT://OLDNT/Domain Users,group"));
  for (const QVariant& m : ntUsers.call("Members").value<platform::com::Object>().call("NewEnum").toList())
    members << m.value<platform::com::Object>().get("Name").toString();
  EXPECT_EQ(members, QStringList{QStringLiteral("otto")});
}

}  // namespace
