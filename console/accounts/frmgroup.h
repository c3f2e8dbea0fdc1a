// The group dialog ("Group Management"): creates, edits, copies and renames
// one group: a local or global group of an NT domain or computer (NT
// handling, through the WinNT provider and the Lanbridge control), or a
// directory group of any scope and type (directory handling, through LDAP
// objects). Three tabs: name, description, scope and type; members; rights.
//
// Its procedures live in files by job: frmgroup.cpp (the window, opening,
// the name and scope display), groupdomains.cpp (the domain list and the
// candidate loader), groupmembers.cpp (member loading and the member
// commands), groupsave.cpp (OK, creation, the writers, renaming, the scope
// and type change), groupcopy.cpp (CopyGroup).
//
// Nothing reaches the server before OK, except the scope and type change,
// which writes that change alone at once; the other pending changes wait
// for OK. A save writes only what changed, tells the user every change the
// server refused, and then keeps the dialog open with those changes still
// pending.
#pragma once

#include "console/accounts/groupmembership.h"
#include "console/directory/trusts.h"
#include "console/main-window/objectwindows.h"

#include "platform/com/object.h"

#include <QDialog>

#include <optional>
#include <vector>

class AccountList;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidgetItem;
class RightsPage;

class frmGroup : public QDialog {
  Q_OBJECT

public:
  explicit frmGroup(QWidget* parent = nullptr);
  ~frmGroup() override;

  // The group is a local group; the caller sets it before InitForm.
  bool Islocal = false;
  // How the new or changed group goes back to the main window's list (its
  // opener's request); an empty one is skipped.
  ListHandBack listHandBack;

  // Opens the dialog for a new group, or for the group selected in the main
  // window's list. False, after the account dialogs' failure message, when
  // the group cannot be read.
  bool InitForm(bool CreatingNewGroup);

  // Makes a new group like the loaded one (kind, scope and type, members,
  // rights) under the given name and description, and lists it in the main
  // window. No message of its own; False when the copy is not complete.
  bool CopyGroup(const QString& GroupName, const QString& Description);

  // ---- Controls, by their names. ----
  QTabWidget* tabGroup = nullptr;
  QLabel* lblGroupName = nullptr;
  QLineEdit* txtGroupName = nullptr;
  QLabel* lblADName = nullptr;
  QLineEdit* txtADName = nullptr;
  QLabel* lblDescription = nullptr;
  QLineEdit* txtDescription = nullptr;
  QGroupBox* fraScope = nullptr;
  QGroupBox* fraType = nullptr;
  QRadioButton* optScope[3] = {};
  QRadioButton* optType[2] = {};
  QPushButton* cmdChangeScope = nullptr;
  QComboBox* lstDomains = nullptr;
  QGroupBox* fraCurrentMembers = nullptr;
  AccountList* lvwCurrentMembers = nullptr;
  QPushButton* cmdAdd = nullptr;
  QPushButton* cmdDelete = nullptr;
  QGroupBox* fraUserAccounts = nullptr;
  AccountList* lvwUserAccounts = nullptr;
  RightsPage* rights = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdPrint = nullptr;

  // ---- Commands and events. ----
  void cmdOK_Click();
  // The report front-end preset to the group.
  void cmdPrint_Click();
  void cmdAdd_Click();
  void cmdDelete_Click();
  void cmdChangeScope_Click();
  void lstDomains_Click();
  void optScope_Click(int Index);

  // What the dialog works on, as InitForm took it.
  const QString& ServerName() const { return ServerName_; }
  bool CreatingGroup() const { return CreatingGroup_; }
  const GroupMembership& Membership() const { return membership_; }

private:
  // Opening (frmgroup.cpp).
  void PrepareNewDirectoryGroup();
  void BindGroupObjects();
  void ShowGroupName();
  void ShowDirectoryName();
  void ShowScopeAndType();
  void SetCaptionsAndColumns();
  qint32 GroupType() const;   // the bound directory group's groupType; 0 when it cannot be read
  bool hasBit(qint32 bit) const;
  // The scope and type the options choose, as a groupType.
  qint32 ChosenGroupType() const;
  void loadAll();

  // Domains and candidates (groupdomains.cpp).
  void FillDomainList();

  // Members (groupmembers.cpp).
  void LoadMembersAndCandidates();
  void collectListedMembers();
  bool CollectDirectoryMembers(const platform::com::Object& members, qint32 rid);
  qint32 GetGroupRID(const QString& name);
  bool IsPrimaryGroupMember(const QString& key) const;
  void AddMember(const QTreeWidgetItem& item);
  // Who a list item or a path is, for the member collections.
  QString identityOf(const QTreeWidgetItem& item) const;
  QString identityOfPath(const QString& path) const;

  // Saving (groupsave.cpp). Each writer adds what the server refused to refusals.
  bool CreateDirectoryGroup(QStringList& refusals);
  void SaveMembership(const QString& groupName, QStringList& refusals);
  void ShowDescription();
  void SaveDescription();
  // Both names, or neither in directory handling.
  void applyNames(QStringList& refusals);
  // True when the group was renamed.
  bool ApplyNTGroupName(QStringList& refusals);
  // Renames the group's account (and finds its directory entry again); false when refused.
  bool renameNTGroup(const QString& name);
  void findRenamedDirectoryGroup(const QString& parentPath);
  // False when the directory refused the new name.
  bool ApplyDirectoryName(QStringList& refusals);
  bool moveDirectoryGroup(const QString& name);
  void insertIntoMainList();
  void loadCreatedDirectoryGroup();
  void Close();
  // Tells the user the refused changes; false when there were some.
  bool reportRefusals(const QStringList& refusals);

  // ---- State, as InitForm took it. ----
  bool CreatingGroup_ = false;
  bool DirectoryMode = false;
  qint32 DomainMode = 0;
  QString DomainName, ServerName_, DomainDN, DomainPath, TargetContainer, ComputerModeDomain;
  bool CurrentEntryIsDomain = false;
  bool ManagingComputer = false;
  QString SelectedName, SelectedKey;
  QString LoadedGroupName, LoadedADName;
  platform::com::Object NTGroupObject, DirectoryGroupObject;
  std::vector<TrustInfo> DomainTrustTable;   // one record per entry of lstDomains
  bool FillingDomainList = false;
  bool CreatedByFirstOk = false;             // this dialog created the directory group
  QString filledADName_;                     // the Active Directory name OK filled in from the name
  enum class ScopeButton { Change, Commit } scopeButton_ = ScopeButton::Change;
  GroupMembership membership_;
};
