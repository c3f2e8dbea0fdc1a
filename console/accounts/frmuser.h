// The user account dialog: creates, edits and copies one user account of an
// NT 4 domain, of a directory domain (the WinNT account and its directory
// object) or of one computer, on five tabs: general properties and account
// flags, logon information (workstations, logon times, the logon-hours
// grid), group memberships and the primary group, rights and privileges, and
// dial-in settings. Every change waits until OK, which writes the tabs in a
// fixed order.
//
// The procedures keep their names; their bodies live in files by job:
// frmuser.cpp (the surface, InitForm and the small handlers),
// usergeneral.cpp, userhomedir.cpp, userok.cpp, usergroups.cpp, userlogon.cpp and
// exchangemailbox.cpp.
//
// Where a write fails the dialog says so and stays open with what was not
// saved; a value the loader could not read is not written back.
#pragma once

#include "console/accounts/keyedcollection.h"
#include "console/main-window/objectwindows.h"

#include "platform/com/object.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class AccountList;
class LogonHoursGrid;
class RightsPage;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidgetItem;

class frmUser : public QDialog {
  Q_OBJECT

public:
  explicit frmUser(QWidget* parent = nullptr);
  ~frmUser() override;

  // Prepares the dialog for a new account (CreatingUser) or for the account
  // selected in the main window's object list. False: a warning was shown
  // and the caller unloads the dialog.
  bool InitForm(bool CreatingUser);
  // Turns a dialog loaded on a source account into the creation of a new
  // account with the source's settings; never shown. False when the account
  // could not be created or written.
  bool CopyUser(const QString& Username, const QString& FullName, const QString& Description, const QString& password,
                const QString& HomeDrive, const QString& HomeDirectory, const QString& ProfilePath);

  // Where the dialog opens the windows of other subsystems; an empty one is
  // skipped. The directory property sheet of the main list's selected user:
  std::function<void()> BeginUserADEditing;
  // How the new or renamed account goes back to the main window's list (its
  // opener's request); an empty one is skipped.
  ListHandBack listHandBack;

  // ---- Controls, by their names. ----
  QTabWidget* tabMain = nullptr;
  QPushButton* cmdPrint = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  // General
  QLineEdit* txtUserName = nullptr;
  QLineEdit* txtFullName = nullptr;
  QLineEdit* txtDescription = nullptr;
  QLineEdit* txtPassword = nullptr;
  QPushButton* cmdChangePassword = nullptr;
  QGroupBox* fraGeneralOptions = nullptr;
  std::array<QCheckBox*, 11> chkUserParams{};
  std::array<QLineEdit*, 3> txtLogonInfo{};
  QComboBox* lstHomeDrive = nullptr;
  std::array<QRadioButton*, 2> optAccountExpiration{};
  QDateEdit* dtAccountExpiration = nullptr;
  // Login Info
  QLabel* lblLogonTxt = nullptr;
  QLabel* lblLogoffTxt = nullptr;
  QGroupBox* fraWkstnLogon = nullptr;
  QComboBox* lstWorkstations = nullptr;
  QPushButton* cmdAddWkstn = nullptr;
  QPushButton* cmdRemoveWkstn = nullptr;
  QPushButton* cmdReset = nullptr;
  LogonHoursGrid* fraLogonHours = nullptr;
  // Groups
  QLabel* lblPrimaryGroup = nullptr;
  QPushButton* cmdChangePriGroup = nullptr;
  QGroupBox* fraMember = nullptr;
  AccountList* lstMember = nullptr;
  QGroupBox* fraDomainGroups = nullptr;
  AccountList* lstDomainGroups = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdDelete = nullptr;
  // Privileges and Rights
  RightsPage* Rights = nullptr;
  // Dialin (RAS)
  QGroupBox* fraDialin = nullptr;
  QCheckBox* chkDialin = nullptr;
  std::array<QRadioButton*, 3> optCallback{};
  QLineEdit* txtPhoneNumber = nullptr;

  // ---- The dialog's state. ----
  bool CreatingUser = false;
  bool CopyingUser = false;
  QString SelectedName;
  QString SelectedKey;
  QString TargetListItem;   // the Key of the main list's item the dialog works on ("" when none)
  QString DomainName;
  QString PDCName;          // "\\" + the controller, or the managed computer
  QString DomainDN;
  QString TargetContainer;
  bool DirectoryMode = false;
  qint32 DomainMode = 0;
  QString ComputerModeDomain;
  bool SingleComputerMode = false;
  QString WinNTBase;
  platform::com::Object NTUser;
  platform::com::Object DirectoryUser;
  QString LoadedUserName;
  KeyedCollection GroupsToJoin, JoinGroupKinds, GroupsToLeave, LeaveGroupKinds;
  QString PrimaryGroupName;
  QString LoadedPrimaryGroup;

  // ---- Handlers. ----
  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdChangePassword_Click();
  void optAccountExpiration_Click(int Index);
  void cmdAdd_Click();
  void cmdDelete_Click();
  void cmdChangePriGroup_Click();
  void lstGroups_ColumnClick(AccountList& list, int column);
  void cmdAddWkstn_Click();
  void cmdRemoveWkstn_Click();
  void cmdReset_Click();

  // The tab loaders and writers, in the order InitForm and OK run them.
  void SetCaptionsAndColumns();
  void BindUserObjects();
  void LoadGeneralProperties();
  void LoadGroupLists();
  void LoadWorkstationsAndLogonTimes();
  void LoadDialinSettings();
  bool SaveGeneralProperties();
  bool SaveGroupMemberships();
  bool SaveLogonWorkstations();
  bool SaveDialinSettings();
  bool SavePrimaryGroup();
  bool CommitUserAccount();
  void SaveDirectoryAccountFlags();
  bool CreateExchangeMailbox();

  // The computer chooser hands its choice to the workstation list here.
  void addWorkstation(const QString& name);

private:
  void buildSurface();
  QWidget* buildGeneralTab();
  QWidget* buildLoginTab();
  QWidget* buildGroupsTab();
  QWidget* buildDialinTab();

  // OK
  bool IsPrimaryGroupListed() const;
  bool CreateUserAccount();
  bool createByWinNT(const QString& name);
  bool createByDirectory(const QString& name);
  void writeTabs(QStringList& failures);
  void offerExchangeMailbox();
  void listNewAccount(const QString& key, const QString& text, const QStringList& subItems);
  // General
  bool checkHomeDirectory();
  void CreateHomeDirectory();
  // Groups
  bool LoadDirectoryPrimaryGroup(const platform::com::Object& groups);
  void LoadNTPrimaryGroup(const platform::com::Object& groups);
  void AddGroupMembership(const QTreeWidgetItem& item);
  bool DeleteGroupMembership(const QTreeWidgetItem& item);
  bool saveNTGroupMemberships();
  bool saveDirectoryGroupMemberships();
  QString notPrimaryGroupReason(const QTreeWidgetItem& item) const;
  // Logon
  void LoadLogonWorkstations();
  void setUnrestricted();
  bool workstationsRestricted() const;

  // What the loaders could not read, and so is left as it is on save.
  bool directoryFlagsUnread_ = false;
  bool expirationUnread_ = false;
  bool dialinUnread_ = false;
  // The administrator chose a password through the password window.
  bool passwordChosen_ = false;
  // The groups the account was in when the dialog loaded (names in NT mode,
  // ADsPaths in directory mode).
  KeyedCollection loadedGroups_;
  // The account exists on the server: a later OK of a new account edits it.
  bool accountCreated_ = false;
};
