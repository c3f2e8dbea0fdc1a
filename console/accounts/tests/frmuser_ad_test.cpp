// The user dialog in a directory domain: the directory columns and flags,
// the primary group found by its directory search, a new account created
// through the domain's WinNT container and found again in the directory,
// and a copy that takes over the source's settings.
#include "console/accounts/tests/userdialogtest.h"

#include "console/accounts/accountlist.h"
#include "console/accounts/logonhoursgrid.h"
#include "console/accounts/rightspage.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"

#include "platform/adsi/adsi.h"
#include "platform/ui/script.h"
#include "platform/world/internal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ui = platform::ui;
namespace world = platform::world;

namespace {

// Sorted, so that tests do not depend on the order of the list. Duplicates stay, which is why two
// groups of the same kind give two equal entries.
QStringList column(const QTreeWidget& list, int c) {
  QStringList out;
  for (int i = 0; i < list.topLevelItemCount(); ++i) out << list.topLevelItem(i)->text(c);
  out.sort();
  return out;
}

// Selects exactly the rows whose first column is in names. A name that is not in the list is
// passed over silently, so a misspelt one shows up only in the checks that follow.
void selectText(QTreeWidget& list, const QStringList& names) {
  list.clearSelection();
  for (int i = 0; i < list.topLevelItemCount(); ++i)
    if (names.contains(list.topLevelItem(i)->text(0))) {
      list.topLevelItem(i)->setSelected(true);
      // NoUpdate makes the row current without touching the selection; the default would drop the
      // rows selected before it. The last match ends up as the current row.
      list.setCurrentItem(list.topLevelItem(i), 0, QItemSelectionModel::NoUpdate);
    }
}

// Unlike column, this keeps the order of the box, so the order of the workstations is part of what
// is compared.
QStringList entries(const QComboBox& box) {
  QStringList out;
  for (int i = 0; i < box.count(); ++i) out << box.itemText(i);
  return out;
}

// Reads the right's own name, such as SeBatchLogonRight, from the key of the item, not the text
// displayed for it.
QStringList heldRights(const frmUser& d) {
  QStringList out;
  for (int i = 0; i < d.Rights->lvwRightsHeld->topLevelItemCount(); ++i)
    out << d.Rights->lvwRightsHeld->topLevelItem(i)->data(0, listitems::KeyRole).toString();
  out.sort();
  return out;
}

class DirectoryUserDialog : public accountstest::UserDialogTest {
protected:
  void SetUp() override {
    open("users-ad.json");
    openDirectoryDomain();
  }
  // Opens an existing account: the dialog takes its user from the main window's selection, so the
  // selection has to be made first. The tests also use it after a save, to read back what was
  // really stored.
  std::unique_ptr<frmUser> edit(const QString& name) {
    select(name);
    return dialog(false);
  }
};

// The directory brings extra flag boxes, a column for the directory name and a column for the kind
// of group. The primary group is listed among the memberships and also named in the label.
TEST_F(DirectoryUserDialog, EditingShowsTheDirectoryColumnsFlagsAndPrimaryGroup) {
  auto d = edit(QStringLiteral("jdoe"));
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->DirectoryMode);
  // Asks for isHidden, since isVisible would be false for every box while the dialog itself is not
  // on screen.
  for (int i = 5; i < 11; ++i) EXPECT_FALSE(d->chkUserParams[size_t(i)]->isHidden()) << i;
  EXPECT_EQ(d->lstMember->headerItem()->text(1), QStringLiteral("Active Directory Name"));
  EXPECT_EQ(column(*d->lstMember, 0), (QStringList{QStringLiteral("Domain Users"), QStringLiteral("Staff")}));
  EXPECT_EQ(column(*d->lstMember, 2), (QStringList{QStringLiteral("Global / Security"), QStringLiteral("Global / Security")}));
  EXPECT_EQ(d->lblPrimaryGroup->text(), QStringLiteral("Primary Group: Domain Users"));
  EXPECT_EQ(d->LoadedPrimaryGroup, QStringLiteral("Domain Users"));
  EXPECT_TRUE(column(*d->lstDomainGroups, 0).contains(QStringLiteral("Worldwide")));
  const QStringList kinds = column(*d->lstDomainGroups, 2);
  EXPECT_TRUE(kinds.contains(QStringLiteral("Universal / Security")));
  EXPECT_TRUE(kinds.contains(QStringLiteral("Domain Local / Security")));
  EXPECT_TRUE(kinds.contains(QStringLiteral("Global / Security")));
}

// Sets something on each tab of a new account, saves once, and then reads everything back through
// a second dialog, so that what is compared comes from the server and not from the first dialog's
// own controls.
TEST_F(DirectoryUserDialog, ANewAccountIsCreatedFoundListedAndSavedWithEveryTab) {
  auto d = dialog(true);
  ASSERT_TRUE(d);
  d->txtUserName->setText(QStringLiteral("rroe"));
  d->txtFullName->setText(QStringLiteral("Rick Roe"));
  d->chkUserParams[5]->setChecked(true);   // smart card
  selectText(*d->lstDomainGroups, {QStringLiteral("Engineers"), QStringLiteral("Helpdesk"), QStringLiteral("Worldwide")});
  d->cmdAdd->click();
  selectText(*d->lstMember, {QStringLiteral("Engineers")});
  // Works on the group selected in lstMember, so Engineers must have been added as a membership
  // first.
  d->cmdChangePriGroup->click();
  d->fraLogonHours->cmdHour_Click(0);   // midnight to one forbidden every day
  d->addWorkstation(QStringLiteral("WKS1"));
  d->addWorkstation(QStringLiteral("WKS2"));
  d->chkDialin->setChecked(true);
  accountstest::addRight(*d, QStringLiteral("SeBatchLogonRight"));
  ui::Script script;
  script.answer(ui::vbNo);   // the directory-editing offer
  d->cmdOK->click();
  // A single box means that no part of the save was refused, since a refusal would show a message
  // of its own.
  ASSERT_EQ(script.kinds(), QStringList{QStringLiteral("MsgBox")});
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("Would you like to edit this user's Active Directory Information?"));
  EXPECT_EQ(d->result(), QDialog::Accepted);

  const ListItem* item = listed(QStringLiteral("rroe"));
  ASSERT_TRUE(item);
  // The new item is keyed by its directory path, not by the WinNT path it was created through.
  // Case is ignored because directory names do not depend on it.
  EXPECT_TRUE(item->key.startsWith(QStringLiteral("LDAP://DC1/CN=rroe,CN=Users,DC=corp,DC=test"), Qt::CaseInsensitive))
      << item->key.toStdString();
  ASSERT_EQ(item->subItems.size(), 2);
  EXPECT_EQ(item->subItems[1], QStringLiteral("Users"));

  auto again = edit(QStringLiteral("rroe"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->txtFullName->text(), QStringLiteral("Rick Roe"));
  EXPECT_TRUE(again->chkUserParams[5]->isChecked());
  // A neighbouring flag that was not ticked must stay off, which shows that the boxes are not
  // mixed up when saved.
  EXPECT_FALSE(again->chkUserParams[6]->isChecked());
  EXPECT_EQ(again->lblPrimaryGroup->text(), QStringLiteral("Primary Group: Engineers"));
  const QStringList groups = column(*again->lstMember, 0);
  for (const char* g : {"Engineers", "Helpdesk", "Worldwide"}) EXPECT_TRUE(groups.contains(QString::fromLatin1(g))) << g;
  // The logon hours take 21 bytes, 3 for each of 7 days with one bit per hour. Forbidding the
  // first hour clears the lowest bit of each day's first byte: bytes 0, 3, 6 and so on to 18 go
  // from FF to FE.
  QByteArray hours(21, char(0xFF));
  for (int day = 0; day < 7; ++day) hours[day * 3] = char(0xFE);
  EXPECT_EQ(again->fraLogonHours->Bits().toHex(), hours.toHex());
  EXPECT_EQ(entries(*again->lstWorkstations), (QStringList{QStringLiteral("WKS1"), QStringLiteral("WKS2")}));
  EXPECT_TRUE(again->chkDialin->isChecked());
  EXPECT_EQ(heldRights(*again), QStringList{QStringLiteral("SeBatchLogonRight")});
}

// What a second look at an account finds: its directory flags, the groups its
// directory object is in and its WinNT groups.
QString accountState(const QString& name) {
  using platform::com::Object;
  const Object ldap = platform::adsi::GetObject(QStringLiteral("LDAP://DC1/CN=") + name + QStringLiteral(",CN=Users,DC=corp,DC=test"));
  // The flags come first, so a caller can cut them off as the first field; the groups follow,
  // separated by bars.
  QStringList state{ldap.call("Get", {QStringLiteral("userAccountControl")}).toString()};
  for (const QVariant& g : ldap.call("Groups").value<Object>().call("NewEnum").toList())
    state << g.value<Object>().get("ADsPath").toString();
  const Object nt = platform::adsi::GetObject(QStringLiteral("WinNT://CORP/") + name + QStringLiteral(",user"));
  for (const QVariant& g : nt.call("Groups").value<Object>().call("NewEnum").toList()) state << g.value<Object>().get("Name").toString();
  return state.join(QLatin1Char('|'));
}

// The network writes the world recorded since the last clearCalls.
QStringList recordedWrites() {
  QStringList out;
  // Picks the calls by part of their name and ignores reads, which a refused creation may well
  // make.
  for (const world::CallRecord& c : world::calls())
    if (c.call.contains(QLatin1String("SetInfo")) || c.call.contains(QLatin1String("AddUser")) ||
        c.call.contains(QLatin1String("AddMembers")) || c.call.contains(QLatin1String("DelUser")))
      out << c.call;
  return out;
}

// The first name is refused for its 27 characters, the second because jdoe exists. The danger is
// the second: a dialog that went on after the refusal would put the chosen flags and groups on the
// existing jdoe. Hence the comparison of that account before and after.
TEST_F(DirectoryUserDialog, ARetryAfterARefusedNameCreatesANewAccountAndNeverWritesOntoAnother) {
  const QString before = accountState(QStringLiteral("jdoe"));
  auto d = dialog(true);
  ASSERT_TRUE(d);
  // Chosen once, before the first refusal, and not set again: the account finally created must
  // still receive them.
  d->chkUserParams[6]->setChecked(true);   // trusted for delegation
  d->chkUserParams[9]->setChecked(true);   // DES
  selectText(*d->lstDomainGroups, {QStringLiteral("Helpdesk")});
  d->cmdAdd->click();
  const QString refusal = QStringLiteral("There was an error when attempting to create user ");
  for (const QString& name : {QStringLiteral("abcdefghijklmnopqrstuvwxyz0"), QStringLiteral("jdoe")}) {
    // Cleared for each name, so that neither the setup nor the previous attempt counts as a write.
    world::clearCalls();
    ui::Script script;
    d->txtUserName->setText(name);
    d->cmdOK->click();
    ASSERT_EQ(script.kinds(), QStringList{QStringLiteral("MsgBox")}) << name.toStdString();
    EXPECT_TRUE(script.shown()[0].text.startsWith(refusal + name + QLatin1Char('.'))) << script.shown()[0].text.toStdString();
    EXPECT_NE(d->result(), QDialog::Accepted);
    // Not one write may be recorded, not even one that was undone afterwards.
    EXPECT_EQ(recordedWrites(), QStringList()) << name.toStdString();
  }
  EXPECT_EQ(accountState(QStringLiteral("jdoe")), before);

  // The corrected name is created from the same dialog, with what was chosen.
  ui::Script script;
  script.answer(ui::vbNo);   // the directory-editing offer
  d->txtUserName->setText(QStringLiteral("newbie"));
  d->cmdOK->click();
  ASSERT_EQ(script.kinds(), QStringList{QStringLiteral("MsgBox")});
  EXPECT_EQ(d->result(), QDialog::Accepted);
  EXPECT_EQ(accountState(QStringLiteral("jdoe")), before);
  const QString created = accountState(QStringLiteral("newbie"));
  EXPECT_TRUE(created.contains(QStringLiteral("Helpdesk"))) << created.toStdString();
  // Takes the text before the first bar, the flags in decimal, and tests single bits, since the
  // account carries other flags too.
  const qint64 flags = created.section(QLatin1Char('|'), 0, 0).toLongLong();
  EXPECT_EQ(flags & 0x80000, 0x80000);    // trusted for delegation
  EXPECT_EQ(flags & 0x200000, 0x200000);  // DES
  ASSERT_TRUE(listed(QStringLiteral("newbie")));
}

// After a rename the list's key must still lead to the object; a key merely rebuilt from the new
// name might point nowhere. So the key is bound, and the object found has to carry the new account
// name.
TEST_F(DirectoryUserDialog, ARenamedAccountIsListedWhereItsDirectoryObjectIs) {
  auto d = edit(QStringLiteral("jdoe"));
  ASSERT_TRUE(d);
  d->txtUserName->setText(QStringLiteral("jdoe2"));
  ui::Script script;
  d->cmdOK->click();
  // No answer is scripted because a change to an existing account asks nothing; the offer to edit
  // the directory information belongs to a new one.
  EXPECT_EQ(script.shown().size(), 0u);
  ASSERT_EQ(d->result(), QDialog::Accepted);
  const ListItem* item = listed(QStringLiteral("jdoe2"));
  ASSERT_TRUE(item);
  platform::com::Object object;
  ASSERT_EQ(platform::adsi::TryGetObject(item->key, object), platform::S_OK) << item->key.toStdString();
  EXPECT_EQ(object.call("Get", {QStringLiteral("sAMAccountName")}).toString(), QStringLiteral("jdoe2"));
  auto again = edit(QStringLiteral("jdoe2"));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->txtFullName->text(), QStringLiteral("Jane Doe"));
}

// CopyUser works from the dialog in which the source is loaded: what it is not given as an
// argument, it takes over from jdoe. The checks cover both halves, the given names and home
// directory and the inherited group, workstation and right.
TEST_F(DirectoryUserDialog, ACopyTakesOverTheSourcesGroupsRightsAndWorkstations) {
  auto d = edit(QStringLiteral("jdoe"));
  ASSERT_TRUE(d);
  ui::Script script;
  script.answer(ui::vbNo);
  ASSERT_TRUE(d->CopyUser(QStringLiteral("jdoe2"), QStringLiteral("Jane Two"), QStringLiteral("Copy"), QStringLiteral("Secret#22"),
                          QStringLiteral("H:"), QStringLiteral("\\\\DC1\\home\\jdoe2"), QString()));
  // A copy runs without any box, so the answer prepared above is not used.
  EXPECT_TRUE(script.shown().empty());
  auto copy = edit(QStringLiteral("jdoe2"));
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->txtFullName->text(), QStringLiteral("Jane Two"));
  EXPECT_EQ(copy->txtLogonInfo[1]->text(), QStringLiteral("\\\\DC1\\home\\jdoe2"));
  EXPECT_EQ(copy->lstHomeDrive->currentText(), QStringLiteral("H:"));
  // From here on the values were not passed to CopyUser, so they can only have come from the
  // source.
  EXPECT_TRUE(column(*copy->lstMember, 0).contains(QStringLiteral("Staff")));
  EXPECT_EQ(entries(*copy->lstWorkstations), QStringList{QStringLiteral("WKS1")});
  EXPECT_EQ(heldRights(*copy), QStringList{QStringLiteral("SeBatchLogonRight")});
}

}  // namespace
