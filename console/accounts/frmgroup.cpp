/*
 * Shows one group on three tabs: names with scope and type, membership, and rights. InitForm takes
 * a snapshot of the main window's selection and the current domain into members, and the later
 * steps read those members instead of asking again. An existing group is bound through WinNT and,
 * in directory mode, through its directory path as well; loadAll then fills the tabs from these
 * objects. A new directory group skips binding and loading and gets only the first tab. Callers
 * that need Islocal or listHandBack set them before InitForm.
 */
#include "console/accounts/frmgroup.h"

#include "console/accounts/pagewidgets.h"

#include "console/accounts/accountlist.h"
#include "console/accounts/accountmessages.h"
#include "console/accounts/rightspage.h"
#include "console/core/consolecontext.h"
#include "console/core/formbuilder.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/frmmain.h"

#include "console/main-window/mainwindow.h"
#include "platform/adsi/adsi.h"
#include "platform/adsi/adspath.h"
#include "platform/com/error.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace com = platform::com;
namespace adsi = platform::adsi;

namespace {

const QString kChangeFirst = QStringLiteral("Change Group Scope or T&ype...");
constexpr int kOrgUnitView = 256;
// Twips to pixels, for the column widths (15 twips a pixel at 96 dpi).
constexpr int kTwipsPerPixel = 15;

}  // namespace

frmGroup::frmGroup(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmGroup"), QStringLiteral("Group Management"), 0);
  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  tabGroup = new QTabWidget(content);
  tabGroup->setObjectName(QStringLiteral("tabGroup"));
  // The dialog takes the width of all three tabs, so that none hides behind a scroll arrow.
  tabGroup->setUsesScrollButtons(false);
  column->addWidget(tabGroup);

  // Name, description, scope and type.
  auto* names = new QWidget;
  auto* grid = new QGridLayout(names);
  txtGroupName = form::text(names, QStringLiteral("txtGroupName"), QStringLiteral("Name"));
  txtADName = form::text(names, QStringLiteral("txtADName"), QStringLiteral("Active Directory Name"));
  txtDescription = form::text(names, QStringLiteral("txtDescription"), QStringLiteral("Description"));
  lblGroupName = form::label(names, QStringLiteral("Na&me:"), txtGroupName);
  lblADName = form::label(names, QStringLiteral("&Active Directory Name:"), txtADName);
  lblDescription = form::label(names, QStringLiteral("&Description:"), txtDescription);
  lblGroupName->setObjectName(QStringLiteral("lblGroupName"));
  lblADName->setObjectName(QStringLiteral("lblADName"));
  lblDescription->setObjectName(QStringLiteral("lblDescription"));
  // One counter runs through the whole grid: the three label and box pairs take rows 0 to 5 across
  // both columns, the two frames share row 6, and the change button takes row 7.
  int row = 0;
  for (auto [label, box] : {std::pair{lblGroupName, txtGroupName}, std::pair{lblADName, txtADName},
                            std::pair{lblDescription, txtDescription}}) {
    grid->addWidget(label, row++, 0, 1, 2);
    grid->addWidget(box, row++, 0, 1, 2);
  }
  fraScope = form::frame(names, QStringLiteral("fraScope"), QStringLiteral("Group Scope:"));
  fraType = form::frame(names, QStringLiteral("fraType"), QStringLiteral("Group Type:"));
  auto* scopes = new QVBoxLayout(fraScope);
  // Scope and type each have a button group of their own, so a choice in one never clears the
  // other.
  auto* scopeGroup = new QButtonGroup(this);
  const char* scopeCaptions[] = {"&Local", "&Global", "Uni&versal"};
  for (int i = 0; i < 3; ++i) {
    optScope[i] = form::option(fraScope, QStringLiteral("optScope"), i, QString::fromLatin1(scopeCaptions[i]));
    scopeGroup->addButton(optScope[i]);
    scopes->addWidget(optScope[i]);
    // The clicked signal comes from the user and not from setChecked, so showing a loaded group's
    // scope does not run optScope_Click. The index is captured by value because the loop variable
    // is gone by the time the signal arrives.
    connect(optScope[i], &QRadioButton::clicked, this, [this, i] { optScope_Click(i); });
  }
  auto* types = new QVBoxLayout(fraType);
  auto* typeGroup = new QButtonGroup(this);
  const char* typeCaptions[] = {"&Security", "Dis&tribution"};
  for (int i = 0; i < 2; ++i) {
    optType[i] = form::option(fraType, QStringLiteral("optType"), i, QString::fromLatin1(typeCaptions[i]));
    typeGroup->addButton(optType[i]);
    types->addWidget(optType[i]);
  }
  // These defaults matter for a new directory group, whose path through InitForm does not touch
  // the buttons: until the user chooses, ChosenGroupType yields a domain local security group.
  optScope[0]->setChecked(true);
  optType[0]->setChecked(true);
  grid->addWidget(fraScope, row, 0);
  grid->addWidget(fraType, row++, 1);
  cmdChangeScope = form::button(names, QStringLiteral("cmdChangeScope"), kChangeFirst);
  grid->addWidget(cmdChangeScope, row, 0, 1, 2);
  tabGroup->addTab(names, QStringLiteral("&Name / Description"));

  // Members and candidates.
  auto* membership = new QWidget;
  auto* m = new QVBoxLayout(membership);
  lstDomains = new QComboBox(membership);
  lstDomains->setObjectName(QStringLiteral("lstDomains"));
  lstDomains->setAccessibleName(QStringLiteral("Domain / Computer"));
  auto* domainRow = new QHBoxLayout;
  QLabel* lblDomain = form::label(membership, QStringLiteral("Domain / C&omputer:"), lstDomains);
  lblDomain->setObjectName(QStringLiteral("lblDomain"));
  domainRow->addWidget(lblDomain);
  domainRow->addWidget(lstDomains, 1);
  m->addLayout(domainRow);
  lvwCurrentMembers = new AccountList(membership, QStringLiteral("lvwCurrentMembers"), QStringLiteral("Members"));
  lvwUserAccounts = new AccountList(membership, QStringLiteral("lvwUserAccounts"), QStringLiteral("Accounts that may join"));
  fraCurrentMembers = pagewidgets::framed(membership, QStringLiteral("fraCurrentMembers"), QStringLiteral("Members:"), lvwCurrentMembers);
  fraUserAccounts = pagewidgets::framed(membership, QStringLiteral("fraUserAccounts"), QStringLiteral("&User Accounts in:"), lvwUserAccounts);
  cmdAdd = pagewidgets::pictureButton(membership, QStringLiteral("cmdAdd"), QStringLiteral("Add a New User/Group Member"), QStyle::SP_ArrowUp);
  cmdDelete = pagewidgets::pictureButton(membership, QStringLiteral("cmdDelete"), QStringLiteral("Delete a User/Group Member"),
                                         QStyle::SP_ArrowDown);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdAdd);
  buttons->addWidget(cmdDelete);
  buttons->addStretch();
  m->addWidget(fraCurrentMembers);
  m->addLayout(buttons);
  m->addWidget(fraUserAccounts);
  tabGroup->addTab(membership, QStringLiteral("Mem&bership"));

  // Created without a parent because addTab takes the page over; the tab widget then destroys it.
  rights = new RightsPage(nullptr, RightsPage::Dialog::Group);
  tabGroup->addTab(rights, QStringLiteral("Privileges and Rig&hts"));

  form::addOkCancel(*this, content, cmdOK, cmdCancel);
  // The report button stands with OK and Cancel, on their left.
  cmdPrint = pagewidgets::pictureButton(this, QStringLiteral("cmdPrint"), QStringLiteral("Report on/Export This Object"),
                                        QStyle::SP_FileDialogDetailedView);
  // The button box is created by addOkCancel, so this search must come after that call. Adding the
  // button also moves it from the dialog into the box.
  findChild<QDialogButtonBox*>()->addButton(cmdPrint, QDialogButtonBox::HelpRole);
  connect(cmdPrint, &QPushButton::clicked, this, &frmGroup::cmdPrint_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmGroup::cmdOK_Click);
  connect(cmdAdd, &QPushButton::clicked, this, &frmGroup::cmdAdd_Click);
  connect(cmdDelete, &QPushButton::clicked, this, &frmGroup::cmdDelete_Click);
  connect(cmdChangeScope, &QPushButton::clicked, this, &frmGroup::cmdChangeScope_Click);
  // The activated signal is sent for a user's choice only, so filling the list or setting its
  // index from code does not start lstDomains_Click.
  connect(lstDomains, &QComboBox::activated, this, &frmGroup::lstDomains_Click);
  // A drop means the same as the button that moves accounts that way: onto the members list it
  // adds, onto the candidates it removes.
  connect(lvwCurrentMembers, &AccountList::dropped, this, &frmGroup::cmdAdd_Click);
  connect(lvwUserAccounts, &AccountList::dropped, this, &frmGroup::cmdDelete_Click);
}

frmGroup::~frmGroup() = default;

void frmGroup::cmdPrint_Click() { objectwindows::openReporterPreset(SelectedKey, 0); }

// Returns false, after a warning, when a com::Error gets past the inner handlers; the caller
// should then drop the dialog, since its fields may be only partly filled. The modes and paths are
// set first because each later step depends on them.
bool frmGroup::InitForm(bool CreatingNewGroup) {
  tabGroup->setCurrentIndex(0);
  CreatingGroup_ = CreatingNewGroup;
  frmMain& main = MainWindow();
  SelectedName = main.GetSelectedItemText();
  SelectedKey = SelectedName.isEmpty() ? QString() : main.GetSelectedItemKey();
  const DomainContext& domain = console().domain;
  DomainName = modMain::GetCurrentDomainName();
  ServerName_ = modMain::GetCurrentDomainPDC();
  DomainDN = domain.CurrentDomainDN;
  DirectoryMode = modMain::IsADDomainMode();
  DomainMode = domain.ConsoleDomainType;
  ComputerModeDomain = domain.SingleComputerDomain;
  CurrentEntryIsDomain = domain.IsDomainSelected;
  ManagingComputer = domain.SingleComputerMode;
  // The slash doubles as a marker. A domain SALES gives "SALES", while computer WS1 managed alone
  // under CORP gives "CORP/WS1"; BindGroupObjects splits the path at the slash, and
  // SetCaptionsAndColumns tells the two cases apart by it.
  DomainPath = ComputerModeDomain.isEmpty() ? DomainName : ComputerModeDomain + QLatin1Char('/') + DomainName;
  try {
    if (DirectoryMode) {
      // The container open in the organizational-unit view wins over the configured single unit,
      // and the domain's Users container is the last resort. For that one, mid(2) strips the
      // leading backslashes: \\DC1 becomes DC1.
      if (main.viewType() == kOrgUnitView)
        TargetContainer = main.lastContainerOpened();
      else if (modMain::IsSingleOUMode())
        TargetContainer = console().settings.OUPath;
      else
        TargetContainer = adsi::ldapPath(ServerName_.mid(2), QStringLiteral("CN=Users,") + modMain::GetPDCDomainDN(ServerName_));
    }
    FillingDomainList = false;
    // A new directory group has no object yet to read members, type or rights from, so loading
    // ends here.
    if (CreatingGroup_ && DirectoryMode) {
      PrepareNewDirectoryGroup();
      return true;
    }
    // Binding comes first because ShowGroupName reads the bound object. It also sets
    // LoadedGroupName, which loadAll hands to the rights page.
    if (!CreatingGroup_) {
      BindGroupObjects();
      ShowGroupName();
      ShowDescription();
    }
    loadAll();
    return true;
  } catch (const com::Error&) {
    form::warn(accountmessages::OperationFailed());
    return false;
  }
}

// Shared by existing groups and by new groups outside directory mode. The columns are set up
// before the lists are filled, and the rights page gets an empty name for a new group, which has
// no stored rights to look up.
void frmGroup::loadAll() {
  ShowDirectoryName();
  ShowScopeAndType();
  SetCaptionsAndColumns();
  FillDomainList();
  LoadMembersAndCandidates();
  rights->LoadRights(ServerName_, CreatingGroup_ ? QString() : LoadedGroupName);
}

// Tabs 1 and 2 are membership and rights. The change button goes too, because the scope and type
// buttons stay enabled here: ShowScopeAndType, which locks them, is not called on this path.
void frmGroup::PrepareNewDirectoryGroup() {
  tabGroup->setTabEnabled(1, false);
  tabGroup->setTabEnabled(2, false);
  form::setCaption(*cmdOK, QStringLiteral("Create"));
  cmdChangeScope->setEnabled(false);
  cmdChangeScope->setVisible(false);
  setWindowTitle(QStringLiteral("Add a New Group in Active Directory"));
}

// Both objects are released first, so outside directory mode no directory object from an earlier
// load stays behind.
void frmGroup::BindGroupObjects() {
  NTGroupObject.release();
  DirectoryGroupObject.release();
  // "CORP/WS1" and a group Staff give the parts CORP, WS1 and Staff. The class "group" keeps the
  // lookup from matching another kind of object with the same name.
  adsi::TryGetObject(adsi::winntPath(DomainPath.split(QLatin1Char('/')) << SelectedName, QStringLiteral("group")), NTGroupObject);
  if (DirectoryMode) adsi::TryGetObject(SelectedKey, DirectoryGroupObject);
}

// LoadedGroupName keeps the name as it was read, while the text in the box can be edited.
void frmGroup::ShowGroupName() {
  LoadedGroupName = NTGroupObject.get("Name").toString();
  txtGroupName->setText(LoadedGroupName);
}

void frmGroup::ShowDirectoryName() {
  if (DirectoryMode) {
    // A name that cannot be read is tolerated: the box and LoadedADName keep what they had, and
    // loading goes on.
    try {
      LoadedADName = DirectoryGroupObject.call("Get", {QStringLiteral("cn")}).toString();
      txtADName->setText(LoadedADName);
    } catch (const com::Error&) {
    }
    return;
  }
  LoadedADName.clear();
  lblADName->hide();
  txtADName->hide();
  txtADName->setEnabled(false);
}

// Asks the directory object on every call. On failure it returns 0, in which no scope or security
// bit is set, so hasBit answers false for each of them.
qint32 frmGroup::GroupType() const {
  try {
    return DirectoryGroupObject.call("Get", {QStringLiteral("groupType")}).toInt();
  } catch (const com::Error&) {
    return 0;
  }
}

// Adding a bit that is already set changes nothing. With type 2 (global), testing 4 (domain local)
// gives 6, which differs from 2, so the bit is absent.
bool frmGroup::hasBit(qint32 bit) const { return (GroupType() | bit) == GroupType(); }

// Combines one scope bit with the security bit; a distribution group is the scope bit alone. The
// security bit is the sign bit, so a global security group is 0x80000002, a negative qint32: test
// such values by bits, never by comparing size.
qint32 frmGroup::ChosenGroupType() const {
  const qint32 scope = optScope[0]->isChecked() ? adsi::ADS_GROUP_TYPE_DOMAIN_LOCAL_GROUP
                       : optScope[1]->isChecked() ? adsi::ADS_GROUP_TYPE_GLOBAL_GROUP
                                                  : adsi::ADS_GROUP_TYPE_UNIVERSAL_GROUP;
  return optType[0]->isChecked() ? scope | adsi::ADS_GROUP_TYPE_SECURITY_ENABLED : scope;
}

void frmGroup::ShowScopeAndType() {
  if (!DirectoryMode) {
    for (QRadioButton* o : {optScope[0], optScope[1], optScope[2], optType[0], optType[1]}) {
      o->setEnabled(false);
      o->hide();
    }
    fraScope->hide();
    fraType->hide();
    cmdChangeScope->hide();
    cmdChangeScope->setEnabled(false);
    return;
  }
  // Read once and tested through the lambda, where hasBit would query the directory again for each
  // test.
  const qint32 type = GroupType();
  const auto has = [type](qint32 bit) { return (type | bit) == type; };
  optScope[has(adsi::ADS_GROUP_TYPE_DOMAIN_LOCAL_GROUP) ? 0 : has(adsi::ADS_GROUP_TYPE_GLOBAL_GROUP) ? 1 : 2]->setChecked(true);
  optType[has(adsi::ADS_GROUP_TYPE_SECURITY_ENABLED) ? 0 : 1]->setChecked(true);
  // The buttons only display the stored type of a loaded group, so all five are locked after being
  // set.
  for (QRadioButton* o : {optScope[0], optScope[1], optScope[2], optType[0], optType[1]}) o->setEnabled(false);
  if (DomainMode == DomainType::Mixed) cmdChangeScope->setEnabled(false);
  // ADSI raises an error for an attribute that has no value, and many groups lack this one. The
  // empty handler therefore treats the group as not critical and leaves the change button as it
  // was.
  try {
    if (DirectoryGroupObject.call("Get", {QStringLiteral("isCriticalSystemObject")}).toBool()) cmdChangeScope->setEnabled(false);
  } catch (const com::Error&) {
  }
}

// A mixed-mode domain has no universal security groups, so choosing Universal forces Distribution
// and locks Security. Going back to another scope unlocks Security but leaves Distribution checked
// until the user changes it.
void frmGroup::optScope_Click(int Index) {
  if (DomainMode != DomainType::Mixed) return;
  if (Index == 2) {
    optType[1]->setChecked(true);
    optType[0]->setEnabled(false);
  } else {
    optType[0]->setEnabled(true);
  }
}

void frmGroup::SetCaptionsAndColumns() {
  setWindowTitle(CreatingGroup_ ? QStringLiteral("Add A New Group") : QStringLiteral("Group Properties For ") + SelectedName);
  fraCurrentMembers->setTitle(SelectedName + QStringLiteral(" Members:"));
  QString accounts;
  // A slash means a single computer: "CORP/WS1" is cut after the slash and the caption ends in
  // WS1.
  if (DomainPath.contains(QLatin1Char('/'))) {
    accounts = (Islocal ? QStringLiteral("User and Group Accounts on ") : QStringLiteral("User Accounts on ")) +
               DomainPath.mid(DomainPath.indexOf(QLatin1Char('/')) + 1);
  } else {
    // The caption names groups only where the group can take them as members. In mixed mode that
    // depends on the scope, since global groups cannot be nested there.
    if (DomainMode == DomainType::Mixed)
      accounts = hasBit(adsi::ADS_GROUP_TYPE_DOMAIN_LOCAL_GROUP) || hasBit(adsi::ADS_GROUP_TYPE_UNIVERSAL_GROUP)
                     ? QStringLiteral("User, Computer, Contact, and Group Accounts on ")
                     : QStringLiteral("User, Computer, and Contact Accounts on ");
    else if (DomainMode == DomainType::Native)
      accounts = QStringLiteral("User, Computer, Contact, and Group Accounts on ");
    else
      accounts = Islocal ? QStringLiteral("User and Group Accounts on ") : QStringLiteral("User Accounts on ");
    accounts += DomainPath;
  }
  fraUserAccounts->setTitle(accounts);
  // Widths in twips of "Security Name", "Active Directory Name", "Domain", "Object Type"; 0 hides.
  struct Columns {
    AccountList* list;
    int widths[4];
  };
  // All four columns exist in both modes and unused ones are merely hidden, so a column index
  // keeps its meaning. The candidates hide Domain because the title of their frame already names
  // it.
  const Columns columns[] = {
      {lvwCurrentMembers, {1500, DirectoryMode ? 1700 : 0, 1400, DirectoryMode ? 1400 : 1800}},
      {lvwUserAccounts, {1500, DirectoryMode ? 1700 : 0, 0, 1800}},
  };
  for (const Columns& c : columns) {
    c.list->setHeaderHidden(false);
    c.list->setColumnCount(4);
    c.list->setHeaderLabels({QStringLiteral("Security Name"), QStringLiteral("Active Directory Name"), QStringLiteral("Domain"),
                             QStringLiteral("Object Type")});
    for (int i = 0; i < 4; ++i) {
      c.list->setColumnHidden(i, c.widths[i] == 0);
      // Integer division: 1500 twips give 100 pixels, and 1700 give 113.
      if (c.widths[i]) c.list->setColumnWidth(i, c.widths[i] / kTwipsPerPixel);
    }
    // A click on a column header sorts by it, ascending, then descending.
    c.list->setSortingEnabled(true);
    // Sets the starting order explicitly; enabling sorting alone would follow whatever column the
    // header's indicator points to.
    c.list->sortByColumn(0, Qt::AscendingOrder);
  }
}
