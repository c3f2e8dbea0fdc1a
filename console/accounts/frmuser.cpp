/*
 * Builds the five-tab surface of the user dialog and fills it from the account being edited, or
 * with starting values for a new one. The constructor only creates widgets; InitForm must run
 * before the dialog is shown, because it copies the console's domain state and the main window's
 * selection into members that the loaders and click handlers then read. InitForm works out the
 * account's WinNT path first, binds the account objects next and runs the tab loaders last, so a
 * COM error in any of these steps ends the opening. Flags such as dialinUnread_ and
 * passwordChosen_ carry what happened here on to the save.
 */
#include "console/accounts/frmuser.h"

#include "console/accounts/accountlist.h"
#include "console/accounts/accountmessages.h"
#include "console/accounts/accountnetx.h"
#include "console/accounts/frmchangepassword.h"
#include "console/accounts/logonhoursgrid.h"
#include "console/accounts/pagewidgets.h"
#include "console/accounts/rightspage.h"

#include "console/core/consolecontext.h"
#include "console/core/formbuilder.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/objectwindows.h"

#include "console/main-window/mainwindow.h"
#include "platform/adsi/adsi.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace com = platform::com;
namespace ui = platform::ui;

namespace {

// Position is the link between a caption and its check box: entry i labels chkUserParams[i], so
// the order here and the meaning of each index must change together. The count must stay at 11,
// the size of that array and the bound of the loop in buildGeneralTab.
const char* const kFlagCaptions[] = {"A&ccount is Enabled",
                                     "Account is Locked Out",
                                     "Prevent Password Modification",
                                     "Prevent Password Expiration",
                                     "Require Password Change",
                                     "Require Smart Card Logon",
                                     "Trusted for Delegation",
                                     "Cannot be Delegated",
                                     "Use Reversible Encryption on Password",
                                     "Use DES Encryption",
                                     "No Kerberos Preauthentication"};

}  // namespace

// No account is touched here. The name strings are still empty and the COM objects unbound until
// InitForm runs.
frmUser::frmUser(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmUser"), QStringLiteral("User Administration"), 0);
  buildSurface();
}

frmUser::~frmUser() = default;

// The order of the addTab calls fixes the tab indexes, and InitForm relies on it: it disables the
// dial-in tab by its index, 4. A tab inserted before that one would make InitForm disable the
// wrong page.
void frmUser::buildSurface() {
  tabMain = new QTabWidget(this);
  tabMain->setObjectName(QStringLiteral("tabMain"));
  tabMain->addTab(buildGeneralTab(), QStringLiteral("&General"));
  tabMain->addTab(buildLoginTab(), QStringLiteral("&Login Info"));
  tabMain->addTab(buildGroupsTab(), QStringLiteral("Grou&ps"));
  Rights = new RightsPage(tabMain, RightsPage::Dialog::User);
  tabMain->addTab(Rights, QStringLiteral("Pri&vileges and Rights"));
  tabMain->addTab(buildDialinTab(), QStringLiteral("&Dialin (RAS)"));

  cmdPrint = pagewidgets::pictureButton(this, QStringLiteral("cmdPrint"), QStringLiteral("Report on/Export This Object"), QStyle::SP_FileDialogDetailedView);
  // The lambda reads TargetListItem when the button is clicked, not when it is connected, so it
  // picks up the key that InitForm stores later.
  connect(cmdPrint, &QPushButton::clicked, this, [this] { objectwindows::openReporterPreset(TargetListItem, 0); });
  cmdOK = form::button(this, QStringLiteral("cmdOK"), QStringLiteral("OK"));
  cmdOK->setDefault(true);
  cmdCancel = form::button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdPrint);
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabMain);
  layout->addLayout(buttons);

  connect(cmdOK, &QPushButton::clicked, this, &frmUser::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmUser::cmdCancel_Click);
}

QWidget* frmUser::buildGeneralTab() {
  auto* tab = new QWidget;
  auto* names = new QGridLayout;
  // The box is passed by reference to the member pointer, so each call both creates the edit and
  // sets the member. The accessible name is the caption without its mnemonic and colon:
  // "&Username:" becomes "Username".
  const auto row = [&](int r, const char* name, const QString& caption, QLineEdit*& box) {
    box = form::text(tab, QString::fromLatin1(name), QString(caption).remove(QLatin1Char('&')).remove(QLatin1Char(':')));
    names->addWidget(form::label(tab, caption, box), r, 0);
    names->addWidget(box, r, 1);
  };
  row(0, "txtUserName", QStringLiteral("&Username:"), txtUserName);
  row(1, "txtFullName", QStringLiteral("Full Name:"), txtFullName);
  row(2, "txtDescription", QStringLiteral("Description:"), txtDescription);
  row(3, "txtPassword", QStringLiteral("Password:"), txtPassword);
  txtPassword->setEchoMode(QLineEdit::Password);
  // The box cannot be typed into; a password is entered through the Change window, which is given
  // this box. The text set below is a fixed filler and says nothing about the account's real
  // password, so the box's content alone does not show whether one was chosen. passwordChosen_
  // records that.
  txtPassword->setEnabled(false);
  txtPassword->setText(QStringLiteral("$$$$$$$$$$$$$$"));
  cmdChangePassword = form::button(tab, QStringLiteral("cmdChangePassword"), QStringLiteral("C&hange..."));
  names->addWidget(cmdChangePassword, 3, 2);
  connect(cmdChangePassword, &QPushButton::clicked, this, &frmUser::cmdChangePassword_Click);

  fraGeneralOptions = form::frame(tab, QStringLiteral("fraGeneralOptions"), QStringLiteral("&Other Properties"));
  auto* options = new QGridLayout(fraGeneralOptions);
  for (int i = 0; i < 11; ++i) {
    chkUserParams[size_t(i)] = form::check(fraGeneralOptions, QStringLiteral("chkUserParams"), i, QString::fromLatin1(kFlagCaptions[i]));
    // The boxes fill two columns of six rows, going down first: i = 4 lands in row 4, column 0,
    // and i = 7 in row 1, column 1. They take up rows 0 to 5, which is why the path and expiration
    // layouts are added at rows 6 and 7.
    options->addWidget(chkUserParams[size_t(i)], i % 6, i / 6);
    // Only the first five flags, indexes 0 to 4, start visible. The other six are hidden and also
    // disabled, so code that wants to offer one has to both show and enable it.
    if (i >= 5) {
      chkUserParams[size_t(i)]->hide();
      chkUserParams[size_t(i)]->setEnabled(false);
    }
  }
  auto* paths = new QGridLayout;
  txtLogonInfo[0] = form::text(fraGeneralOptions, form::arrayName(QStringLiteral("txtLogonInfo"), 0), QStringLiteral("Path Where User Profile Is Stored"));
  txtLogonInfo[1] = form::text(fraGeneralOptions, form::arrayName(QStringLiteral("txtLogonInfo"), 1), QStringLiteral("Home Directory/UNC Sharename"));
  txtLogonInfo[2] = form::text(fraGeneralOptions, form::arrayName(QStringLiteral("txtLogonInfo"), 2), QStringLiteral("Name Of User Logon Script"));
  lstHomeDrive = new QComboBox(fraGeneralOptions);
  lstHomeDrive->setObjectName(QStringLiteral("lstHomeDrive"));
  lstHomeDrive->setAccessibleName(QStringLiteral("Map To"));
  // This entry takes index 0, so a drive letter sits one past its place in the alphabet: A: is
  // index 1, H: is 8 and Z: is 26.
  lstHomeDrive->addItem(QStringLiteral("<local>"));
  for (char c = 'A'; c <= 'Z'; ++c) lstHomeDrive->addItem(QString(QChar::fromLatin1(c)) + QLatin1Char(':'));
  paths->addWidget(form::label(fraGeneralOptions, QStringLiteral("Path &Where User Profile Is Stored:"), txtLogonInfo[0]), 0, 0, 1, 2);
  paths->addWidget(txtLogonInfo[0], 1, 0, 1, 2);
  paths->addWidget(form::label(fraGeneralOptions, QStringLiteral("Map To"), lstHomeDrive), 2, 0);
  paths->addWidget(form::label(fraGeneralOptions, QStringLiteral("Home Directory/UNC Sharename"), txtLogonInfo[1]), 2, 1);
  paths->addWidget(lstHomeDrive, 3, 0);
  paths->addWidget(txtLogonInfo[1], 3, 1);
  paths->addWidget(form::label(fraGeneralOptions, QStringLiteral("Name Of User Logon Script:"), txtLogonInfo[2]), 4, 0);
  paths->addWidget(txtLogonInfo[2], 4, 1);
  optAccountExpiration[0] = form::option(fraGeneralOptions, QStringLiteral("optAccountExpiration"), 0, QStringLiteral("Never"));
  optAccountExpiration[1] = form::option(fraGeneralOptions, QStringLiteral("optAccountExpiration"), 1, QStringLiteral("End Of:"));
  // This choice and the disabled date box below belong together: the date can be edited only while
  // "End Of:" is chosen.
  optAccountExpiration[0]->setChecked(true);
  dtAccountExpiration = new QDateEdit(QDate::currentDate(), fraGeneralOptions);
  dtAccountExpiration->setObjectName(QStringLiteral("dtAccountExpiration"));
  dtAccountExpiration->setAccessibleName(QStringLiteral("Account Expiration"));
  dtAccountExpiration->setCalendarPopup(true);
  dtAccountExpiration->setEnabled(false);
  auto* expiry = new QHBoxLayout;
  expiry->addWidget(form::label(fraGeneralOptions, QStringLiteral("Account Expiration:")));
  expiry->addWidget(optAccountExpiration[0]);
  expiry->addWidget(optAccountExpiration[1]);
  expiry->addWidget(dtAccountExpiration);
  // clicked fires for the user's action but not for setChecked, so code that selects an option
  // itself must also enable or disable the date box.
  for (int i = 0; i < 2; ++i) connect(optAccountExpiration[size_t(i)], &QRadioButton::clicked, this, [this, i] { optAccountExpiration_Click(i); });
  options->addLayout(paths, 6, 0, 1, 2);
  options->addLayout(expiry, 7, 0, 1, 2);

  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(names);
  layout->addWidget(fraGeneralOptions);
  return tab;
}

QWidget* frmUser::buildLoginTab() {
  auto* tab = new QWidget;
  auto* times = new QGridLayout;
  lblLogonTxt = form::label(tab, QString());
  lblLogonTxt->setObjectName(QStringLiteral("lblLogonTxt"));
  lblLogoffTxt = form::label(tab, QString());
  lblLogoffTxt->setObjectName(QStringLiteral("lblLogoffTxt"));
  times->addWidget(form::label(tab, QStringLiteral("Last Logon Occurred:")), 0, 0);
  times->addWidget(lblLogonTxt, 0, 1);
  times->addWidget(form::label(tab, QStringLiteral("Last Logoff Occurred:")), 1, 0);
  times->addWidget(lblLogoffTxt, 1, 1);

  fraWkstnLogon = form::frame(tab, QStringLiteral("fraWkstnLogon"), QStringLiteral("User Can Log&in To:"));
  lstWorkstations = new QComboBox(fraWkstnLogon);
  lstWorkstations->setObjectName(QStringLiteral("lstWorkstations"));
  lstWorkstations->setAccessibleName(QStringLiteral("Logon workstations"));
  cmdAddWkstn = form::button(fraWkstnLogon, QStringLiteral("cmdAddWkstn"), QStringLiteral("Add"));
  cmdRemoveWkstn = form::button(fraWkstnLogon, QStringLiteral("cmdRemoveWkstn"), QStringLiteral("Delete"));
  cmdReset = form::button(fraWkstnLogon, QStringLiteral("cmdReset"), QStringLiteral("Reset"));
  auto* wk = new QHBoxLayout(fraWkstnLogon);
  wk->addWidget(lstWorkstations, 1);
  wk->addWidget(cmdAddWkstn);
  wk->addWidget(cmdRemoveWkstn);
  wk->addWidget(cmdReset);
  connect(cmdAddWkstn, &QPushButton::clicked, this, &frmUser::cmdAddWkstn_Click);
  connect(cmdRemoveWkstn, &QPushButton::clicked, this, &frmUser::cmdRemoveWkstn_Click);
  connect(cmdReset, &QPushButton::clicked, this, &frmUser::cmdReset_Click);

  fraLogonHours = new LogonHoursGrid(tab);
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(times);
  layout->addWidget(fraWkstnLogon);
  layout->addWidget(fraLogonHours);
  return tab;
}

QWidget* frmUser::buildGroupsTab() {
  auto* tab = new QWidget;
  lblPrimaryGroup = form::label(tab, QStringLiteral("Primary Group:"));
  lblPrimaryGroup->setObjectName(QStringLiteral("lblPrimaryGroup"));
  lblPrimaryGroup->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  cmdChangePriGroup = form::button(tab, QStringLiteral("cmdChangePriGroup"), QStringLiteral("Adjus&t.."));
  lstMember = new AccountList(tab, QStringLiteral("lstMember"), QStringLiteral("Member of"));
  lstDomainGroups = new AccountList(tab, QStringLiteral("lstDomainGroups"), QStringLiteral("Groups available"));
  fraMember = pagewidgets::framed(tab, QStringLiteral("fraMember"), QStringLiteral("Member o&f:"), lstMember);
  fraDomainGroups = pagewidgets::framed(tab, QStringLiteral("fraDomainGroups"), QStringLiteral("Dom&ain/Machine Groups Available:"), lstDomainGroups);
  cmdAdd = pagewidgets::pictureButton(tab, QStringLiteral("cmdAdd"), QStringLiteral("Add Group"), QStyle::SP_ArrowUp);
  cmdDelete = pagewidgets::pictureButton(tab, QStringLiteral("cmdDelete"), QStringLiteral("Remove Group"), QStyle::SP_ArrowDown);
  auto* primary = new QHBoxLayout;
  primary->addStretch();
  primary->addWidget(lblPrimaryGroup);
  primary->addWidget(cmdChangePriGroup);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdAdd);
  buttons->addWidget(cmdDelete);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(tab);
  layout->addLayout(primary);
  layout->addWidget(fraMember);
  layout->addLayout(buttons);
  layout->addWidget(fraDomainGroups);

  connect(cmdAdd, &QPushButton::clicked, this, &frmUser::cmdAdd_Click);
  connect(cmdDelete, &QPushButton::clicked, this, &frmUser::cmdDelete_Click);
  connect(cmdChangePriGroup, &QPushButton::clicked, this, &frmUser::cmdChangePriGroup_Click);
  // A drop does the same as the button for that direction: dropping on the member list runs the
  // Add command, and dropping on the available list runs the Remove command. A change to either
  // handler therefore affects both ways of moving a group.
  connect(lstMember, &AccountList::dropped, this, &frmUser::cmdAdd_Click);
  connect(lstDomainGroups, &AccountList::dropped, this, &frmUser::cmdDelete_Click);
  // Qt numbers header sections from 0 while the handler takes columns from 1, so a click on the
  // first header arrives as column 1.
  for (AccountList* list : {lstMember, lstDomainGroups})
    connect(list->header(), &QHeaderView::sectionClicked, this, [this, list](int section) { lstGroups_ColumnClick(*list, section + 1); });
  return tab;
}

QWidget* frmUser::buildDialinTab() {
  auto* tab = new QWidget;
  // This title is unfinished on purpose of order: SetCaptionsAndColumns replaces it once the
  // account's name is known.
  fraDialin = form::frame(tab, QStringLiteral("fraDialin"), QStringLiteral("Re&mote Access Settings for "));
  chkDialin = form::check(fraDialin, QStringLiteral("chkDialin"), QStringLiteral("Dialin Permission Enabled"));
  optCallback[0] = form::option(fraDialin, QStringLiteral("optCallback"), 0, QStringLiteral("Do Not Require Callback"));
  optCallback[1] = form::option(fraDialin, QStringLiteral("optCallback"), 1, QStringLiteral("Client Supplies Callback Number"));
  optCallback[2] = form::option(fraDialin, QStringLiteral("optCallback"), 2, QStringLiteral("Server Always Dials This Number:"));
  txtPhoneNumber = form::text(fraDialin, QStringLiteral("txtPhoneNumber"), QStringLiteral("Callback number"));
  // The limit also cuts text set by code, so a longer number put in by LoadDialinSettings would be
  // shortened to 100 characters.
  txtPhoneNumber->setMaxLength(100);
  auto* layout = new QVBoxLayout(fraDialin);
  layout->addWidget(chkDialin);
  for (QRadioButton* o : optCallback) layout->addWidget(o);
  layout->addWidget(txtPhoneNumber);
  auto* outer = new QVBoxLayout(tab);
  outer->addWidget(fraDialin);
  outer->addStretch();
  return tab;
}

// The order inside matters: the selection and domain values come first, WinNTBase is built from
// them, and only then can the captions, the binding and the loaders run. When False is returned
// the controls may be partly filled.
bool frmUser::InitForm(bool creating) {
  CreatingUser = creating;
  try {
    const HostContext& host = console().host;
    if (host.HostIsVistaOrLater) tabMain->setTabEnabled(4, false);
    frmMain& main = MainWindow();
    // With nothing selected these three strings keep what they held, which is empty in a fresh
    // dialog. Editing needs a selection, since BindUserObjects builds its paths from them.
    if (main.selectedCount() > 0) {
      SelectedName = main.GetSelectedItemText();
      SelectedKey = main.GetSelectedItemKey();
      TargetListItem = SelectedKey;
    }
    const DomainContext& domain = console().domain;
    DomainName = modMain::GetCurrentDomainName();
    PDCName = modMain::GetCurrentDomainPDC();
    DomainDN = domain.CurrentDomainDN;
    DirectoryMode = modMain::IsADDomainMode();
    DomainMode = domain.ConsoleDomainType;
    ComputerModeDomain = domain.SingleComputerDomain;
    SingleComputerMode = domain.SingleComputerMode;
    if (DirectoryMode) {
      if (main.viewType() == 256) TargetContainer = main.lastContainerOpened();
      else if (modMain::IsSingleOUMode()) TargetContainer = console().settings.OUPath;
      else TargetContainer = QStringLiteral("LDAP://") + QString(PDCName).remove(0, 2) + QStringLiteral("/CN=Users,") + modMain::GetPDCDomainDN(PDCName);
    }
    tabMain->setCurrentIndex(0);
    CopyingUser = false;
    // A new account has no loaded name even if an item is selected in the main list, so LoadRights
    // below gets an empty name rather than the selected user's.
    LoadedUserName = CreatingUser ? QString() : SelectedName;
    const bool single = !ComputerModeDomain.isEmpty();
    // For a single computer the path needs both parts: ComputerModeDomain SALES and DomainName PC1
    // give SALES/PC1. Otherwise the domain name alone is enough. BindUserObjects puts this base in
    // front of the user name.
    WinNTBase = single ? ComputerModeDomain + QLatin1Char('/') + DomainName : DomainName;
    // Workstation limits, logon hours and the primary group are offered only for domain accounts.
    // For a single computer their controls are hidden and LoadLogonHours is not called.
    fraWkstnLogon->setEnabled(!single);
    fraWkstnLogon->setVisible(!single);
    for (QPushButton* b : {cmdAddWkstn, cmdRemoveWkstn, cmdReset}) b->setEnabled(!single);
    if (single) fraLogonHours->HideLogonHoursGrid();
    else fraLogonHours->LoadLogonHours();
    lblPrimaryGroup->setVisible(!single);
    cmdChangePriGroup->setVisible(!single);

    // Captions come first because LoadDialinSettings may append a note to the dial-in title, which
    // a later call would overwrite, and because the list columns should exist before the groups
    // are loaded. Binding comes before the loaders so that NTUser and DirectoryUser are set when
    // they run.
    SetCaptionsAndColumns();
    BindUserObjects();
    LoadGeneralProperties();
    LoadGroupLists();
    LoadWorkstationsAndLogonTimes();
    LoadDialinSettings();
    Rights->LoadRights(PDCName, LoadedUserName);
    return true;
  } catch (const com::Error&) {
    form::warn(accountmessages::OperationFailed());
    return false;
  }
}

void frmUser::SetCaptionsAndColumns() {
  setWindowTitle(CreatingUser ? QStringLiteral("Create a New User") : QStringLiteral("User Properties For ") + SelectedName);
  fraDomainGroups->setTitle(QStringLiteral("Available Groups on ") + WinNTBase);
  if (CreatingUser) {
    fraWkstnLogon->setTitle(QStringLiteral("User Can Log&in To:"));
    fraDialin->setTitle(QStringLiteral("Remote Access Settings:"));
  } else {
    fraWkstnLogon->setTitle(SelectedName + QStringLiteral(" Can Log&in To:"));
    fraDialin->setTitle(QStringLiteral("Remote Access Settings for ") + SelectedName + QLatin1Char(':'));
  }
  // Outside directory mode the group lists keep the columns AccountList gave them.
  if (!DirectoryMode) return;
  for (AccountList* list : {lstMember, lstDomainGroups}) {
    list->setHeaderHidden(false);
    list->setColumnCount(3);
    list->setHeaderLabels({QStringLiteral("Security Name"), QStringLiteral("Active Directory Name"), QStringLiteral("Object Type")});
    // Twips to pixels at 15 twips a pixel.
    list->setColumnWidth(0, 1500 / 15);
    // Integer division drops the remainder: the three columns become 100, 113 and 133 pixels wide.
    list->setColumnWidth(1, 1700 / 15);
    list->setColumnWidth(2, 2000 / 15);
    // Sorting is on before any group is loaded, so an item moves to its sorted place as it is
    // added. Code that fills these lists should hold on to the item, not to its row number.
    list->setSortingEnabled(true);
    list->sortByColumn(0, Qt::AscendingOrder);
  }
}

// For a new account both objects stay unbound, so code that also runs while creating must not use
// them before the account exists. In directory mode the account is bound twice, once by its
// directory path and once through WinNT.
void frmUser::BindUserObjects() {
  if (CreatingUser) return;
  if (DirectoryMode) DirectoryUser = platform::adsi::GetObject(SelectedKey);
  NTUser = platform::adsi::GetObject(QStringLiteral("WinNT://") + WinNTBase + QLatin1Char('/') + SelectedName + QStringLiteral(",user"));
}

void frmUser::LoadDialinSettings() {
  if (CreatingUser) {
    chkDialin->setChecked(false);
    optCallback[0]->setChecked(true);
    return;
  }
  // InitForm has disabled the dial-in tab on these hosts, so nothing is read and the controls stay
  // as they were built.
  if (console().host.HostIsVistaOrLater) return;
  qint32 flags = 0;
  QString number;
  if (!accountnetx::GetDialupInfo(PDCName, SelectedName, flags, number)) {
    // Not read: the tab keeps its first state and OK leaves the account's settings alone.
    dialinUnread_ = true;
    fraDialin->setTitle(fraDialin->title() + QStringLiteral(" (could not be read)"));
    return;
  }
  txtPhoneNumber->setText(number);
  // Bit 8 is the dial-in permission; the three lower bits hold the callback choice. Flags of 10 (8
  // + 2) check the permission and select "Server Always Dials This Number:".
  chkDialin->setChecked(flags & 8);
  for (QRadioButton* o : optCallback) {
    // Qt does not let the checked button of an exclusive group be unchecked directly, so
    // exclusivity is lifted for the moment. Afterwards no option is selected, and it stays that
    // way if the account has none of the callback bits.
    o->setAutoExclusive(false);
    o->setChecked(false);
    o->setAutoExclusive(true);
  }
  // The bit values do not follow the button order: 4 belongs to option 1 and 2 to option 2. Since
  // the buttons are exclusive again, a later match replaces an earlier one, so flags with both 4
  // and 2 end on option 2.
  if (flags & 1) optCallback[0]->setChecked(true);
  if (flags & 4) optCallback[1]->setChecked(true);
  if (flags & 2) optCallback[2]->setChecked(true);
}

void frmUser::cmdCancel_Click() { reject(); }

// passwordChosen_ is only ever set here, not cleared: cancelling the window on a second visit
// keeps the choice confirmed on the first.
void frmUser::cmdChangePassword_Click() {
  frmChangePassword dialog(this);
  dialog.InitForm(PDCName, DomainName, txtPassword);
  // A password confirmed there is set at OK, even the default one.
  if (platform::ui::exec(dialog) == QDialog::Accepted) passwordChosen_ = true;
}

// Index 1 is "End Of:", the only choice that needs a date.
void frmUser::optAccountExpiration_Click(int Index) { dtAccountExpiration->setEnabled(Index == 1); }
