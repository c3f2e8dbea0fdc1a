// OK: the checks, the creation of a new account by the WinNT or the
// directory path, the writers of every tab in their fixed order, the commit,
// the hand-back to the main window's list, the offers after a creation, and
// CopyUser.
#include "console/accounts/frmuser.h"

#include "console/accounts/accountlist.h"
#include "console/accounts/accountmessages.h"
#include "console/accounts/accountnetx.h"
#include "console/accounts/logonhoursgrid.h"
#include "console/accounts/renamedentry.h"
#include "console/accounts/rightspage.h"

#include "console/core/consolecontext.h"
#include "console/core/formbuilder.h"
#include "console/core/texthelpers.h"
#include "console/core/unscramble.h"
#include "console/directory/directorysearch.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/frmmain.h"

#include "console/main-window/mainwindow.h"
#include "platform/ado/ado.h"
#include "platform/adsi/adsi.h"
#include "platform/adsi/dn.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTreeView>

namespace com = platform::com;
namespace ui = platform::ui;

namespace {

constexpr int kUserIcon = 2;

// The account search after a WinNT creation, kept scrambled: before and
// after the account name.
QString accountSearchHead() {
  return modMain::UnscrambleText(QStringLiteral(
      "D36D516644EE677F5366613D64631827229567753D3773316763C474653A666F28262E9F667235677D09737F27666451674433676A526668F6222B8E33"));
}
QString accountSearchTail() {
  return modMain::UnscrambleText(QStringLiteral("5566742267735B376D51664CE166693E666EF1666C3E626C386271405674316639B922"));
}

QString creationFailure(const QString& name) {
  return QStringLiteral("There was an error when attempting to create user ") + name +
         QStringLiteral(".\r\nPossible causes for this error could be:  insufficient rights to create a user in the directory, an "
                        "inability to communicate with the AD/PDC server, or their password may not confrrm to your domain/machine "
                        "password account policy or complexity requirements.");
}

}  // namespace

void frmUser::cmdOK_Click() {
  modMain::SetFormHourglass(*this, true);
  try {
    // A new account is created once; a later OK only looks for its directory
    // entry again when that was not found the first time.
    if (CreatingUser && (!accountCreated_ || (DirectoryMode && !DirectoryUser))) {
      if (!CreateUserAccount()) {
        modMain::SetFormHourglass(*this, false);
        return;
      }
    } else if (!CreatingUser && !IsPrimaryGroupListed() && !SingleComputerMode) {
      modMain::SetFormHourglass(*this, false);
      form::warn(QStringLiteral("It appears that the primary group has been deleted.\r\nSelect a new primary group to continue."));
      tabMain->setCurrentIndex(2);
      return;
    }
    if (!SaveGeneralProperties()) {
      modMain::SetFormHourglass(*this, false);
      return;
    }
    QStringList failures;
    writeTabs(failures);
    modMain::SetFormHourglass(*this, false);
    if (!failures.isEmpty()) {
      form::warn(QStringLiteral("These settings of ") + NTUser.get("Name").toString() +
                 QStringLiteral(" could not be saved:\r\n") + failures.join(QStringLiteral("\r\n")) +
                 QStringLiteral("\r\nEverything else was saved.  Press OK to try again, or Cancel to leave them."));
      return;
    }
    if (CreatingUser) offerExchangeMailbox();
  } catch (const com::Error&) {
    modMain::SetFormHourglass(*this, false);
    form::warn(accountmessages::OperationFailed());
    return;
  }
  const bool offerDirectory = CreatingUser && !SingleComputerMode && (DomainMode == 2 || DomainMode == 3);
  NTUser.release();
  DirectoryUser.release();
  accept();
  if (offerDirectory &&
      ui::MsgBox(QStringLiteral("Would you like to edit this user's Active Directory Information?"), ui::vbYesNo | ui::vbInformation) ==
          ui::vbYes &&
      BeginUserADEditing)
    BeginUserADEditing();
}

// The writers of OK steps 4 to 6, in their order; what failed is named in failures.
void frmUser::writeTabs(QStringList& failures) {
  if (!SaveGroupMemberships()) failures << QStringLiteral("group memberships");
  if (!SaveLogonWorkstations()) failures << QStringLiteral("logon workstations");
  if (!SaveDialinSettings()) failures << QStringLiteral("dial-in settings");
  if (!DirectoryMode && !SavePrimaryGroup()) failures << QStringLiteral("primary group");
  if (!CommitUserAccount()) failures << QStringLiteral("account properties, logon hours, rights or name");
  try {
    SaveDirectoryAccountFlags();
  } catch (const com::Error&) {
    failures << QStringLiteral("directory account flags");
  }
}

bool frmUser::IsPrimaryGroupListed() const {
  const QString name = lblPrimaryGroup->text().mid(15);
  for (int i = 0; i < lstMember->topLevelItemCount(); ++i)
    if (lstMember->topLevelItem(i)->text(0) == name) return true;
  return false;
}

bool frmUser::CreateUserAccount() {
  const QString name = txtUserName->text();
  if (name.isEmpty()) {
    form::warn(QStringLiteral("You must enter a valid username before trying to create a new user."));
    txtUserName->setFocus();
    return false;
  }
  frmMain& main = MainWindow();
  const bool byWinNT = !DirectoryMode || !(modMain::IsSingleOUMode() || main.viewType() == 256);
  if (!(byWinNT ? createByWinNT(name) : createByDirectory(name))) return false;
  accountCreated_ = true;
  return true;
}

bool frmUser::createByWinNT(const QString& name) {
  try {
    // The account object is kept only once it exists: a refused name leaves
    // nothing behind for a later OK to write onto.
    if (!NTUser) {
      com::Object container = platform::adsi::GetObject(QStringLiteral("WinNT://") + WinNTBase);
      container.put("Filter", QVariantList{QStringLiteral("user")});
      com::Object created = container.call("Create", {QStringLiteral("user"), name}).value<com::Object>();
      created.call("SetPassword", {txtPassword->text()});
      created.call("SetInfo");
      NTUser = created;
    }
    // The account this dialog created, whatever the name box says now.
    LoadedUserName = NTUser.get("Name").toString();
    if (!DirectoryMode) {
      listNewAccount(NTUser.get("ADsPath").toString(), LoadedUserName, {});
      return true;
    }
    // The new account's directory entry: the account exists now, so a
    // second OK after a failed search does not create it again.
    accountCreated_ = true;
    QString path, cn, container;
    directorysearch::Search search;
    search.run(directorysearch::searchBase(PDCName, DomainDN) + accountSearchHead() + platform::ado::EscapeFilterValue(LoadedUserName) +
                   accountSearchTail(),
               [&](const directorysearch::Row& row) {
                 path = row.text(QStringLiteral("adsPath"));
                 cn = row.text(QStringLiteral("cn"));
                 container = directorysearch::locationText(row.value(QStringLiteral("canonicalName")));
               });
    if (path.isEmpty()) throw com::Error::of(platform::E_FAIL);
    DirectoryUser = platform::adsi::GetObject(path);
    listNewAccount(DirectoryUser.get("ADsPath").toString(), LoadedUserName,
                   {cn, MainWindow().viewType() == 256 ? QStringLiteral("User") : container});
    return true;
  } catch (const com::Error&) {
    form::warn(creationFailure(name));
    return false;
  }
}

bool frmUser::createByDirectory(const QString& name) {
  try {
    // As on the WinNT path, the object is kept only once it exists, and a
    // later OK goes on with the account created under its first name.
    if (!DirectoryUser) {
      com::Object container = platform::adsi::GetObject(TargetContainer);
      com::Object created = container.call("Create", {QStringLiteral("user"), QStringLiteral("CN=") + platform::adsi::escapeDnValue(name)})
                                .value<com::Object>();
      created.call("Put", {QStringLiteral("samAccountName"), name});
      created.call("SetInfo");
      DirectoryUser = created;
      LoadedUserName = name;
    }
    accountCreated_ = true;
    DirectoryUser.call("SetPassword", {txtPassword->text()});
    DirectoryUser.call("SetInfo");
    NTUser = platform::adsi::GetObject(QStringLiteral("WinNT://") + WinNTBase + QLatin1Char('/') + LoadedUserName + QStringLiteral(",user"));
    const QString ntName = NTUser.get("Name").toString();
    listNewAccount(DirectoryUser.get("ADsPath").toString(), ntName,
                   {ntName, modMain::IsSingleOUMode() ? console().settings.OUName : QStringLiteral("User")});
    return true;
  } catch (const com::Error&) {
    form::warn(creationFailure(name));
    return false;
  }
}

// Adds the new account to the main window's list in sorted order as its only
// selected item, and makes it the dialog's target.
void frmUser::listNewAccount(const QString& key, const QString& text, const QStringList& subItems) {
  if (listHandBack.addToList) listHandBack.addToList({text, key, kUserIcon, subItems});
  TargetListItem = key;
}

bool frmUser::CommitUserAccount() {
  bool ok = true;
  const auto attempt = [&](const std::function<bool()>& write) {
    try {
      if (!write()) ok = false;
    } catch (const com::Error&) {
      ok = false;
    }
  };
  attempt([&] {
    NTUser.call("SetInfo");
    return true;
  });
  const QString name = NTUser.get("Name").toString();
  attempt([&] { return accountnetx::SetPasswordChange(PDCName, name, chkUserParams[4]->isChecked()); });
  attempt([&] { return SingleComputerMode || fraLogonHours->SaveLogonHours(PDCName, name); });
  const QStringList refusals = CopyingUser ? Rights->GrantHeldRights(name) : Rights->SaveRightsChanges(name);
  if (!refusals.isEmpty()) {
    RightsPage::reportRefusals(name, refusals);
    ok = false;
  }
  const QString newName = txtUserName->text();
  if (newName.isEmpty() || newName == LoadedUserName) return ok;
  attempt([&] {
    const QString parent = DirectoryMode && DirectoryUser ? DirectoryUser.get("Parent").toString() : QString();
    if (!accountnetx::ChangeUserName(PDCName, name, newName)) return false;
    // The account goes by its new name from now on.
    LoadedUserName = newName;
    NTUser = platform::adsi::GetObject(QStringLiteral("WinNT://") + WinNTBase + QLatin1Char('/') + newName + QStringLiteral(",user"));
    // The directory may rename the account's entry with it; the list item
    // follows the entry.
    const QString entry = parent.isEmpty() ? QString() : renamedentry::find(parent, QStringLiteral("person"), newName);
    if (!entry.isEmpty()) DirectoryUser = platform::adsi::GetObject(entry);
    const ObjectListModel& items = MainWindow().listItems();
    const int row = items.rowOfKey(TargetListItem);
    if (row < 0) return true;
    ListItem item = items.item(row);
    item.text = newName;
    if (!DirectoryMode) {
      item.key = QStringLiteral("WinNT://") + DomainName + QLatin1Char('/') + newName;
    } else if (!entry.isEmpty()) {
      item.key = entry;
      if (item.subItems.isEmpty()) item.subItems << QString();
      item.subItems[0] = DirectoryUser.call("Get", {QStringLiteral("cn")}).toString();
    }
    if (listHandBack.changeInList) listHandBack.changeInList(TargetListItem, item);
    TargetListItem = item.key;
    return true;
  });
  return ok;
}

bool frmUser::CopyUser(const QString& Username, const QString& FullName, const QString& Description, const QString& password,
                       const QString& HomeDrive, const QString& HomeDirectory, const QString& ProfilePath) {
  CreatingUser = true;
  CopyingUser = true;
  // The source's objects: the new account gets its own.
  NTUser.release();
  DirectoryUser.release();
  txtUserName->setText(Username);
  txtFullName->setText(FullName);
  txtDescription->setText(Description);
  txtPassword->setText(password);
  const int drive = lstHomeDrive->findText(HomeDrive, Qt::MatchFixedString);
  lstHomeDrive->setCurrentIndex(drive < 0 ? 0 : drive);
  txtLogonInfo[0]->setText(ProfilePath);
  txtLogonInfo[1]->setText(HomeDirectory);
  try {
    if (!CreateUserAccount() || !SaveGeneralProperties()) return false;
    QStringList failures;
    writeTabs(failures);
    if (!failures.isEmpty()) return false;
    offerExchangeMailbox();
  } catch (const com::Error&) {
    return false;
  }
  NTUser.release();
  DirectoryUser.release();
  return true;
}

void frmUser::offerExchangeMailbox() {
  const Settings& s = console().settings;
  if (!s.CreateExchangeAccounts || SingleComputerMode) return;
  if (ui::MsgBox(QStringLiteral("Would you like to add this user to Microsoft Exchange?"), ui::vbYesNo | ui::vbInformation) != ui::vbYes)
    return;
  if (!CreateExchangeMailbox()) form::warn(QStringLiteral("The user could not be added to Microsoft Exchange."));
}
