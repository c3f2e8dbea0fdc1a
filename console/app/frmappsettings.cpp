/*
 * Builds the tabbed preferences dialog, fills it from the shared settings and writes it back on
 * OK. The constructor builds the pages first and then runs the Load methods, which use the
 * controls directly and so need them to exist. Control events change only this dialog, its enabled
 * states and the pending organizational unit; nothing is stored until cmdOK_Click runs the Save
 * methods one after another. These write through settingsstore and copy a value into
 * console().settings only after its write succeeds, so memory does not run ahead of the store. A
 * page that fails is reported by name and keeps the dialog open.
 */
#include "console/app/frmappsettings.h"

#include "console/core/consolecontext.h"
#include "console/core/contextids.h"
#include "console/core/formbuilder.h"
#include "console/core/machine.h"
#include "console/core/ostests.h"
#include "console/core/settingsstore.h"
#include "console/core/tabrows.h"
#include "console/core/texthelpers.h"
#include "console/core/viewflags.h"

#include "common/didovov.h"
#include "console/directory/domainlookup.h"
#include "console/directory/frmdomainconfig.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "platform/com/automation.h"
#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace com = platform::com;

namespace {

// COM class that cmdBrowse_Click creates by name at run time. An automation error while creating
// or using it is caught there and ends the same way as choosing nothing.
const QString kOUPickerProgId = QStringLiteral("Unitscope.OUPicker");

// Ties a check box to one bit of a stored mask. The position in the table is the check box index,
// so the Load and Save loops can pair control and bit by index alone.
struct Box {
  const char* caption;
  qint32 bit;
};

// Rows stand in display order, not bit order: box 0 carries bit 4 and box 1 carries bit 2. The
// bits run from 2 to 0x80000 with no gaps; bit 1 belongs to no box, so saving leaves it as it was.
// Loops over this table run to the size of chkCategories, so that array must not be longer than
// the table. Reordering rows moves boxes on screen but keeps stored masks valid; changing a bit
// does not.
constexpr Box kCategories[] = {
    {"All 95/98/ME", 4},
    {"All NT/2000/XP/2003/Vista/2008 (Browse List)", 2},
    {"NT/2000/2003/2008 Servers", 8},
    {"PDC / AD Server", 16},
    {"BDCs / Other AD Servers", 32},
    {"Member Servers", 64},
    {"SQL Servers", 128},
    {"Dial-In (RAS) Servers", 256},
    {"Print Servers", 512},
    {"Master Browser", 1024},
    {"User Accounts", 2048},
    {"Group Accounts", 4096},
    {"Computer Accounts", 8192},
    {"All NT/2K/XP/2003/Vista/2008 (Accounts) ", 0x4000},
    {"Contacts", 0x8000},
    {"File Shares", 0x10000},
    {"Printers", 0x20000},
    {"Organizational Units", 0x40000},
    {"Terminal Servers", 0x80000},
};

// Here box i carries bit 1 << i, from 1 to 512. A stored UserDefaults of 5, for example, is 1 + 4
// and checks boxes 0 and 2: account enabled and no password expiration. The loops run to the size
// of chkUserSettings, which must not exceed this table.
constexpr Box kUserSettings[] = {
    {"Account is Enabled", 1},          {"Prevent Password Modification", 2}, {"Prevent Password Expiration", 4},
    {"Require Password Change", 8},     {"Require Smart Card Logon", 16},     {"Trusted for Delegation", 32},
    {"Cannot be Delegated", 64},        {"Support Apple(TM) Clients", 128},   {"Use DES Encryption", 256},
    {"No Kerberos Preauthentication", 512},
};

// Index i labels txtExchangeServer[i]. LoadExchangeSettings and SaveExchangeSettings use the same
// fixed order of server, organization, site and email domain, so a change of order here must be
// made there too.
const char* const kExchangeLabels[] = {"Exchange Server: ", "Exchange Organization:", "Exchange Site",
                                       "Email Domain (e.g. xyz.com)"};

// The new layout needs no variable: a layout constructed with a widget installs itself on it and
// is owned by it. That is what lets add() find it later through layout().
QWidget* page(QTabWidget* tabs, const QString& caption) {
  auto* w = new QWidget(tabs);
  tabs->addTab(w, caption);
  new QVBoxLayout(w);
  return w;
}

// The container must already have a layout, as widgets from page() and frameIn() do; layout() is
// null on a bare widget and this would dereference it.
void add(QWidget* container, QWidget* child) { container->layout()->addWidget(child); }

// A frame with a vertical layout.
QGroupBox* frameIn(QWidget* parent, const QString& name, const QString& caption) {
  // The vertical layout set here is also what makes the static_casts to QVBoxLayout in the build
  // methods valid. Giving frames another layout type means changing those casts.
  QGroupBox* f = form::frame(parent, name, caption);
  new QVBoxLayout(f);
  add(parent, f);
  return f;
}

// A pair of options 0 and 1 in a frame.
void optionPair(QGroupBox* f, std::array<QRadioButton*, 2>& options, const QString& name, const QString& first,
                const QString& second) {
  // The index is the meaning of the choice: Load methods check options[0] or options[1] from a
  // setting, and Save methods read the same position back. Swapping the two captions at a call
  // would invert the stored setting. Qt makes sibling radio buttons exclusive, so a pair needs a
  // frame of its own.
  options[0] = form::option(f, name, 0, first);
  options[1] = form::option(f, name, 1, second);
  add(f, options[0]);
  add(f, options[1]);
}

// A frame holding a pair of options 0 and 1.
QGroupBox* optionFrame(QWidget* tab, const QString& frameName, const QString& frameCaption,
                       std::array<QRadioButton*, 2>& options, const QString& name, const QString& first,
                       const QString& second) {
  QGroupBox* f = frameIn(tab, frameName, frameCaption);
  optionPair(f, options, name, first, second);
  return f;
}

}  // namespace

frmAppSettings::frmAppSettings(QWidget* parent) : QDialog(parent) {
  // The context ID is handed over with the object name and title, before any control exists.
  form::setUpDialog(*this, QStringLiteral("frmAppSettings"), QStringLiteral("Corvana Preferences"), ContextIDs::kAppSettings);

  tabPreferences = new QTabWidget(this);
  tabPreferences->setObjectName(QStringLiteral("tabPreferences"));
  // The order of these calls is the order of the tabs. The domain page must stay first, since
  // cmdOK_Click goes to index 0 to show the missing organizational unit.
  buildDomainTab();
  buildCategoryTab();
  buildToolbarTab();
  buildUserTab();
  buildSharesTab();
  buildServicesTab();
  buildGeneralTab();
  buildExchangeTab();

  // Each page's controls stand at its top, at their own heights.
  for (int i = 0; i < tabPreferences->count(); ++i)
    if (auto* column = qobject_cast<QBoxLayout*>(tabPreferences->widget(i)->layout())) column->addStretch(1);
  // Eight tabs in two rows of four.
  form::addOkCancel(*this, tabsInRows(*tabPreferences, 4), cmdOK, cmdCancel);
  // Connected only now because cmdOK is null or unset until addOkCancel has created the button.
  // The handler itself decides whether to call accept(), so a refused or partly failed save leaves
  // the dialog open.
  connect(cmdOK, &QPushButton::clicked, this, &frmAppSettings::cmdOK_Click);

  tabPreferences->setCurrentIndex(0);
  // Loading sets controls from code, and QRadioButton::clicked is not emitted by setChecked. The
  // Load methods therefore call the click handlers themselves wherever an option enables or
  // disables other controls.
  LoadDomainSettings();
  LoadCategorySettings();
  LoadUserSettings();
  LoadSharesSettings();
  LoadGeneralSettings();
  LoadServicesSettings();
  LoadToolbarSettings();
  LoadExchangeSettings();
}

// ---- The tabs ----

QWidget* frmAppSettings::buildDomainTab() {
  QWidget* tab = page(tabPreferences, QStringLiteral("&Domain Chooser"));
  lstStartupDomain = new QComboBox(tab);
  lstStartupDomain->setObjectName(QStringLiteral("lstStartupDomain"));
  // Editable so that a domain missing from the list can be typed in; the handlers read
  // currentText() rather than an index for the same reason.
  lstStartupDomain->setEditable(true);
  lstStartupDomain->setAccessibleName(QStringLiteral("Select a Default Startup Domain or Workgroup:"));
  add(tab, form::label(tab, QStringLiteral("Sele&ct a Default Startup Domain or Workgroup:"), lstStartupDomain));
  add(tab, lstStartupDomain);
  // The activated signal comes from a user's choice, not from changes made in code, so
  // LoadDomainSettings calls the handler by hand.
  connect(lstStartupDomain, &QComboBox::activated, this, &frmAppSettings::lstStartupDomain_Click);

  QGroupBox* visibility = optionFrame(tab, QStringLiteral("fraDomainVisibility"), QStringLiteral("Do&main / Workgroup Visibility:"), optDomainView, QStringLiteral("optDomainView"),
                                QStringLiteral("View Only Trusting Domains"), QStringLiteral("View All Workgroups / Domains"));
  cmdAdvDomainConfig = form::button(visibility, QStringLiteral("cmdAdvDomainConfig"),
                                    QStringLiteral("Run Ad&vanced Domain Configuration..."));
  add(visibility, cmdAdvDomainConfig);
  connect(cmdAdvDomainConfig, &QPushButton::clicked, this, &frmAppSettings::cmdAdvDomainConfig_Click);

  QGroupBox* objects = frameIn(tab, QStringLiteral("fraDomainObjects"),
                               QStringLiteral("Corvana Should &Retrieve Domain Objects (e.g. users, groups, etc) From:"));
  // These options are numbered 1 and 2 to match the stored ComputerEnum values. Slot 0 has no
  // control and must not be dereferenced, which is why the connect loop below names 1 and 2
  // instead of walking the array.
  optRetrieve[0] = nullptr;
  optRetrieve[1] = form::option(objects, QStringLiteral("optRetrieve"), 1,
                                QStringLiteral("The AD server / domain controller (all objects in the domain)"));
  optRetrieve[1]->setToolTip(QStringLiteral("Choose this option to retrieve computer names directly from your domain controller."));
  optRetrieve[2] = form::option(objects, QStringLiteral("optRetrieve"), 2, QStringLiteral("A single OU in Active Directory:"));
  optRetrieve[2]->setToolTip(QStringLiteral("Choose this option to only retrieve computer accounts from a specific Organizational Unit."));
  txtOU = form::text(objects, QStringLiteral("txtOU"), QStringLiteral("Organizational unit"));
  // Read-only because the text is only the display name. The matching path is kept in ouPath_, and
  // a typed name would have no path to go with it.
  txtOU->setReadOnly(true);
  txtOU->setToolTip(QStringLiteral("Click the \"...\" button to the right to browse for organizational units in your domain."));
  cmdBrowse = form::button(objects, QStringLiteral("cmdBrowse"), QStringLiteral("..."));
  cmdBrowse->setAccessibleName(QStringLiteral("Browse for an organizational unit"));
  auto* row = new QHBoxLayout;
  row->addWidget(txtOU);
  row->addWidget(cmdBrowse);
  add(objects, optRetrieve[1]);
  add(objects, optRetrieve[2]);
  static_cast<QVBoxLayout*>(objects->layout())->addLayout(row);
  for (int i : {1, 2}) connect(optRetrieve[i], &QRadioButton::clicked, this, [this, i] { optRetrieve_Click(i); });
  connect(cmdBrowse, &QPushButton::clicked, this, &frmAppSettings::cmdBrowse_Click);
  return tab;
}

QWidget* frmAppSettings::buildCategoryTab() {
  QWidget* tab = page(tabPreferences, QStringLiteral("Category C&hooser"));
  QGroupBox* f = frameIn(tab, QStringLiteral("fraCategories"), QStringLiteral("Select/Unselect Vie&ws for the Category Chooser:"));
  // The index goes into both the control and the table lookup, so box i shows the caption of the
  // bit that LoadCategorySettings and SaveCategorySettings use for i.
  for (int i = 0; i < int(chkCategories.size()); ++i) {
    chkCategories[i] = form::check(f, QStringLiteral("chkCategories"), i, QString::fromLatin1(kCategories[i].caption));
    add(f, chkCategories[i]);
  }
  return tab;
}

QWidget* frmAppSettings::buildToolbarTab() {
  QWidget* tab = page(tabPreferences, QStringLiteral("Tool&bar"));
  optionFrame(tab, QStringLiteral("fraButtonVisibility"), QStringLiteral("Button Visibilit&y"), optButtonVisibility, QStringLiteral("optButtonVisibility"),
                                QStringLiteral("Hide when N/A"), QStringLiteral("Dim when N/A"));
  add(tab, form::label(tab, QStringLiteral(
      "Note:  Choosing to dim buttons as opposed to hiding them when they are not applicable makes the toolbar very "
      "wide.  Before enabling this option, you should be running a monitor resolution of 1024x760 or higher. ")));
  return tab;
}

QWidget* frmAppSettings::buildUserTab() {
  QWidget* tab = page(tabPreferences, QStringLiteral("&Users"));
  optionFrame(tab, QStringLiteral("fraUserStatusBar"), QStringLiteral("Select User Information For &Preview in the Status Bar:"), optUserStatusBar, QStringLiteral("optUserStatusBar"),
                                QStringLiteral("Description "), QStringLiteral("Full Name "));
  QGroupBox* password = frameIn(tab, QStringLiteral("fraUserDefaultPassword"),
                                QStringLiteral("Choose a Default Password &For New User Accounts:"));
  txtUserPassword = form::text(password, QStringLiteral("txtUserPassword"), QStringLiteral("Password:"));
  // Caps what can be typed at 240 characters; longer text set from code is cut to the same length
  // by QLineEdit.
  txtUserPassword->setMaxLength(240);
  txtUserPassword->setEchoMode(QLineEdit::Password);
  add(password, form::label(password, QStringLiteral("Password:"), txtUserPassword));
  add(password, txtUserPassword);
  QGroupBox* other = frameIn(tab, QStringLiteral("fraOtherUserSettings"),
                             QStringLiteral("&Other Default Settings for New User Accounts:"));
  for (int i = 0; i < int(chkUserSettings.size()); ++i) {
    chkUserSettings[i] = form::check(other, QStringLiteral("chkUserSettings"), i, QString::fromLatin1(kUserSettings[i].caption));
    add(other, chkUserSettings[i]);
  }
  chkHomeDirectory = form::check(tab, QStringLiteral("chkHomeDirectory"),
                                 QStringLiteral("Auto-creat&e home directory and set access rights"));
  add(tab, chkHomeDirectory);
  return tab;
}

QWidget* frmAppSettings::buildSharesTab() {
  QWidget* tab = page(tabPreferences, QStringLiteral("Sh&ares"));
  optionFrame(tab, QStringLiteral("fraShare2Click"), QStringLiteral("When a share name is double-clic&ked:"), optShareClickAction, QStringLiteral("optShareClickAction"),
                                QStringLiteral("Browse to the share"), QStringLiteral("Begin editing the share"));
  return tab;
}

QWidget* frmAppSettings::buildServicesTab() {
  QWidget* tab = page(tabPreferences, QStringLiteral("&Services"));
  optionFrame(tab, QStringLiteral("frmPopulateUserAccounts"), QStringLiteral("Auto Populate the User Account &List"), optViewUserAccounts, QStringLiteral("optViewUserAccounts"),
                                QStringLiteral("Yes"), QStringLiteral("No"));
  return tab;
}

QWidget* frmAppSettings::buildGeneralTab() {
  QWidget* tab = page(tabPreferences, QStringLiteral("&General"));
  QGroupBox* ping = optionFrame(tab, QStringLiteral("fraPing"), QStringLiteral("&ICMP Activity Verification"), optICMP, QStringLiteral("optICMP"),
                                QStringLiteral("Ping computers before administering them"), QStringLiteral("Turn off pinging"));
  txtICMPTTL = form::text(ping, QStringLiteral("txtICMPTTL"), QStringLiteral("TTL (hops):"));
  // The text follows the spin box instead of being typed. SaveGeneralSettings nevertheless reads
  // this field, not the spin box, so the valueChanged connection below is what carries a new value
  // to the store.
  txtICMPTTL->setReadOnly(true);
  udICMP = new QSpinBox(ping);
  udICMP->setObjectName(QStringLiteral("udICMP"));
  udICMP->setAccessibleName(QStringLiteral("TTL (hops)"));
  // Limits new choices to 5 through 255. SaveGeneralSettings accepts 0 through 255, so a lower
  // number already stored, such as 3, can stay until the spin box is moved.
  udICMP->setRange(5, 255);
  auto* row = new QHBoxLayout;
  row->addWidget(form::label(ping, QStringLiteral("TTL (hops):"), udICMP));
  row->addWidget(txtICMPTTL);
  row->addWidget(udICMP);
  static_cast<QVBoxLayout*>(ping->layout())->addLayout(row);
  connect(udICMP, &QSpinBox::valueChanged, this, [this](int v) { txtICMPTTL->setText(QString::number(v)); });
  for (int i : {0, 1}) connect(optICMP[i], &QRadioButton::clicked, this, [this, i] { optICMP_Click(i); });
  optionFrame(tab, QStringLiteral("fraAdmin"), QStringLiteral("Admi&nistrative Rights Verification"), optAdmin, QStringLiteral("optAdmin"),
                                QStringLiteral("Check for domain admin rights at startup"), QStringLiteral("Do not check for domain admin rights at startup"));
  return tab;
}

QWidget* frmAppSettings::buildExchangeTab() {
  QWidget* tab = page(tabPreferences, QStringLiteral("E&xchange"));
  QGroupBox* f = optionFrame(tab, QStringLiteral("Frame1"), QStringLiteral("Exchange / N&T User Integration"), optExchange, QStringLiteral("optExchange"),
                                QStringLiteral("Do not create Exchange mailboxes "), QStringLiteral("Create Exchange mailboxes"));
  auto* fields = new QFormLayout;
  for (int i = 0; i < 4; ++i) {
    const QString caption = QString::fromLatin1(kExchangeLabels[i]);
    txtExchangeServer[i] = form::text(f, form::arrayName(QStringLiteral("txtExchangeServer"), i), caption);
    QLabel* l = form::label(f, caption, txtExchangeServer[i]);
    // optExchange_Click finds the label by this exact name, as no member holds it. Both places
    // must build the name with the same base text and index, or findChild returns null there.
    l->setObjectName(form::arrayName(QStringLiteral("lblExchangeServer"), i));
    fields->addRow(l, txtExchangeServer[i]);
  }
  static_cast<QVBoxLayout*>(f->layout())->addLayout(fields);
  chkExchangeDelete = form::check(f, QStringLiteral("chkExchangeDelete"),
                                  QStringLiteral("Automatically delete mailbox when user account is deleted"));
  add(f, chkExchangeDelete);
  // Either click passes its own index, and the handler treats 1 as on. LoadExchangeSettings calls
  // the same handler once to set the first state.
  for (int i : {0, 1}) connect(optExchange[i], &QRadioButton::clicked, this, [this, i] { optExchange_Click(i); });
  return tab;
}

// ---- Loading ----

void frmAppSettings::LoadDomainSettings() {
  const Settings& s = console().settings;
  // The items go in before the text: adding items to an empty combo box selects the first one and
  // would overwrite the startup domain shown in the edit field.
  lstStartupDomain->addItems(MainWindow().domainEntries());
  lstStartupDomain->setEditText(s.StartupDomain);
  // Several flags map true to option 0, as here, because the first caption is the "on" choice. The
  // Exchange pair is the other way round, with true at option 1.
  optDomainView[s.ViewOnlyTrusted ? 0 : 1]->setChecked(true);
  // Read from the product key rather than from the settings object. Only the exact text "2"
  // selects the single unit; an empty or unexpected value falls back to 1, so the index used on
  // optRetrieve is never the null slot 0.
  const QString stored = Didovov::GetKeyValue(kProductKey, QStringLiteral("ComputerEnum"));
  const int computerEnum = stored == QLatin1String("2") ? 2 : 1;
  optRetrieve_Click(computerEnum);
  optRetrieve[computerEnum]->setChecked(true);
  // Starts from the path in memory and is replaced by the stored one when the single unit is in
  // use, so that name and path come from the same source.
  ouPath_ = s.OUPath;
  if (computerEnum == 2) {
    txtOU->setText(Didovov::DeNullString(Didovov::GetKeyValue(kProductKey, QStringLiteral("OUName"))));
    ouPath_ = Didovov::DeNullString(Didovov::GetKeyValue(kProductKey, QStringLiteral("OUPath")));
  }
  // On a local machine that fails this test the single-unit choice is unavailable. This runs after
  // the stored choice is applied, since it has to override both the Browse state set by
  // optRetrieve_Click and a checked option 2, which moves to option 1.
  if (!modMain::IsRemoteMachineWin2000OrLater(modMain::LocalComputerName())) {
    optRetrieve[2]->setEnabled(false);
    txtOU->setEnabled(false);
    cmdBrowse->setEnabled(false);
    if (optRetrieve[2]->isChecked()) optRetrieve[1]->setChecked(true);
  }
  // Puts the domain name into the caption of option 2. With an empty list the caption from
  // buildDomainTab stays.
  if (lstStartupDomain->count() > 0) lstStartupDomain_Click();
}

void frmAppSettings::LoadCategorySettings() {
  for (int i = 0; i < int(chkCategories.size()); ++i) chkCategories[i]->setChecked(modMain::IsViewBitSet(kCategories[i].bit));
}

void frmAppSettings::LoadUserSettings() {
  const Settings& s = console().settings;
  // Any nonzero number selects option 1, so an unexpected stored value cannot index past the pair.
  optUserStatusBar[s.UserStatusBarInfo != 0 ? 1 : 0]->setChecked(true);
  txtUserPassword->setText(s.DefaultPassword);
  for (int i = 0; i < int(chkUserSettings.size()); ++i)
    chkUserSettings[i]->setChecked((s.UserDefaults & kUserSettings[i].bit) != 0);
  chkHomeDirectory->setChecked(s.HomeDir);
}

void frmAppSettings::LoadSharesSettings() {
  optShareClickAction[console().settings.ShareClickBehavior != 0 ? 1 : 0]->setChecked(true);
}

void frmAppSettings::LoadGeneralSettings() {
  const Settings& s = console().settings;
  // The spin box gets the clamped value first, because its valueChanged signal also writes the
  // text field; the next line then puts the stored number there. With 3 stored, the spin box
  // stands at 5 while the text shows 3, and OK writes back 3.
  udICMP->setValue(qBound(5, s.IPTTL, 255));
  txtICMPTTL->setText(QString::number(s.IPTTL));
  optICMP[s.VerifyIP ? 0 : 1]->setChecked(true);
  // Needed because setChecked does not emit clicked. Without it the TTL controls would stay
  // enabled with pinging turned off, and SaveGeneralSettings relies on that enabled state.
  optICMP_Click(s.VerifyIP ? 0 : 1);
  optAdmin[s.CheckForAdmin ? 0 : 1]->setChecked(true);
}

void frmAppSettings::LoadServicesSettings() {
  optViewUserAccounts[console().settings.ViewServiceAccounts ? 0 : 1]->setChecked(true);
}

void frmAppSettings::LoadToolbarSettings() {
  optButtonVisibility[console().settings.HideInactiveButtons ? 0 : 1]->setChecked(true);
}

void frmAppSettings::LoadExchangeSettings() {
  const Settings& s = console().settings;
  const int index = s.CreateExchangeAccounts ? 1 : 0;
  optExchange[index]->setChecked(true);
  // Sets the enabled state only. The fields are filled afterwards even when disabled, so their
  // values are visible and survive the next save.
  optExchange_Click(index);
  txtExchangeServer[0]->setText(s.ExchangeServer);
  txtExchangeServer[1]->setText(s.ExchangeOrganization);
  txtExchangeServer[2]->setText(s.ExchangeSite);
  txtExchangeServer[3]->setText(s.ExchangeEmailDomain);
  chkExchangeDelete->setChecked(s.DeleteExchangeAccounts);
}

// ---- Control events ----

void frmAppSettings::optRetrieve_Click(int index) { cmdBrowse->setEnabled(index == 2); }

// Keeps the caption of option 2 in step with the chosen domain, using the same StripParenSuffix
// form that is saved and looked up.
void frmAppSettings::lstStartupDomain_Click() {
  optRetrieve[2]->setText(QStringLiteral("A single &Organizational Unit in ") +
                          modMain::StripParenSuffix(lstStartupDomain->currentText()) + QLatin1Char(':'));
}

void frmAppSettings::optICMP_Click(int index) {
  txtICMPTTL->setEnabled(index == 0);
  udICMP->setEnabled(index == 0);
}

void frmAppSettings::optExchange_Click(int index) {
  const bool on = index == 1;
  // Covers the four fields and their labels. The text is left alone, so turning the option off and
  // on again loses nothing.
  for (int i = 0; i < 4; ++i) {
    txtExchangeServer[i]->setEnabled(on);
    findChild<QLabel*>(form::arrayName(QStringLiteral("lblExchangeServer"), i))->setEnabled(on);
  }
  chkExchangeDelete->setEnabled(on);
}

void frmAppSettings::cmdAdvDomainConfig_Click() { frmDomainConfig::showModal(this); }

// Finds a domain controller for the current entry, hands it to the picker and keeps the result in
// txtOU and ouPath_. Nothing is stored here; SaveDomainSettings writes both on OK.
void frmAppSettings::cmdBrowse_Click() {
  const QString entry = lstStartupDomain->currentText();
  if (entry.isEmpty()) {
    form::warn(QStringLiteral("You must enter a default domain before attempting to choose an organizational unit!"));
    lstStartupDomain->setFocus();
    return;
  }
  const QString domain = modMain::StripParenSuffix(entry);
  // An empty result means no controller was found, and the method stops before creating the
  // picker. The earlier choice in txtOU and ouPath_ then stays as it was.
  const QString pdc = modMain::GetDomainPDC(domain);
  if (pdc.isEmpty()) {
    form::warn(QStringLiteral("An Active Directory server for domain ") + entry +
               QStringLiteral(" could not be located.  Please enter a valid domain name and try again."));
    return;
  }
  QString path, name;
  try {
    // The three properties are the picker's input and must be set before LoadOUPicker; the path
    // and name are read only after it returns. One try block covers the whole exchange, so a
    // failure at any step lands in the same handler.
    com::Object picker = com::CreateObject(kOUPickerProgId);
    picker.put("ApplicationName", QStringLiteral("Corvana"));
    picker.put("Domain", domain);
    picker.put("PDC", pdc);
    picker.call("LoadOUPicker");
    path = picker.get("OUPath").toString();
    name = picker.get("OUName").toString();
  } catch (const com::Error&) {
    // Clearing matters when the path was read but reading the name failed: without it, half a
    // result would be taken as a choice.
    path.clear();   // no picker: as if nothing was chosen
  }
  if (!path.isEmpty()) {
    txtOU->setText(name);
    ouPath_ = path;
  } else {
    form::warn(QStringLiteral("You did not select an organizational unit or container.  Please select one if you wish to use this option."));
    // Only the name is cleared; ouPath_ keeps its earlier value. That path is not written with an
    // empty name, because cmdOK_Click refuses option 2 while txtOU is empty and option 1 does not
    // write a path.
    txtOU->clear();
  }
}

// ---- Saving ----

bool frmAppSettings::SaveGeneralSettings() {
  Settings& s = console().settings;
  // Unlike most Save methods, this one carries on after a failed write. The three settings are
  // independent, so each is copied to memory on its own success and ok records whether any of them
  // failed.
  bool ok = settingsstore::writeFlag(QStringLiteral("VerifyIP"), optICMP[0]->isChecked());
  if (ok) s.VerifyIP = optICMP[0]->isChecked();
  bool numeric = false;
  const int ttl = txtICMPTTL->text().toInt(&numeric);
  // The TTL is touched only while its field is enabled, that is, with pinging on. With pinging
  // off, or with a number outside 0 to 255, the stored value stays and this does not count as a
  // failure.
  if (txtICMPTTL->isEnabled() && numeric && ttl >= 0 && ttl <= 255) {
    // Applied to the main window before the write, so the new TTL takes effect for the running
    // program even if it cannot be stored.
    MainWindow().setPingTimeToLive(ttl);
    if (settingsstore::writeNumber(QStringLiteral("IPTTL"), ttl))
      s.IPTTL = ttl;
    else
      ok = false;
  }
  if (settingsstore::writeFlag(QStringLiteral("CheckForAdmin"), optAdmin[0]->isChecked()))
    s.CheckForAdmin = optAdmin[0]->isChecked();
  else
    ok = false;
  return ok;
}

bool frmAppSettings::SaveSharesSettings() {
  const qint32 value = optShareClickAction[1]->isChecked() ? 1 : 0;
  if (!settingsstore::writeNumber(QStringLiteral("ShareClickBehavior"), value)) return false;
  console().settings.ShareClickBehavior = value;
  return true;
}

bool frmAppSettings::SaveUserSettings() {
  Settings& s = console().settings;
  const qint32 statusBar = optUserStatusBar[1]->isChecked() ? 1 : 0;
  // Starts from the current mask, so bits without a check box survive. With 5 stored, unchecking
  // box 2 (bit 4) and checking box 1 (bit 2) gives 1 + 2 = 3.
  qint32 defaults = s.UserDefaults;
  for (int i = 0; i < int(chkUserSettings.size()); ++i) {
    if (chkUserSettings[i]->isChecked())
      modMain::SetBits(kUserSettings[i].bit, defaults);
    else
      modMain::ClearBits(kUserSettings[i].bit, defaults);
  }
  // The chain stops at the first failed write, and none of the four values reaches memory unless
  // all were written.
  if (!settingsstore::writeNumber(QStringLiteral("UserStatusBarInfo"), statusBar) ||
      !settingsstore::writeDefaultPassword(txtUserPassword->text()) ||
      !settingsstore::writeNumber(QStringLiteral("UserDefaults"), defaults) ||
      !settingsstore::writeFlag(QStringLiteral("HomeDir"), chkHomeDirectory->isChecked()))
    return false;
  s.UserStatusBarInfo = statusBar;
  s.DefaultPassword = txtUserPassword->text();
  s.UserDefaults = defaults;
  s.HomeDir = chkHomeDirectory->isChecked();
  return true;
}

bool frmAppSettings::SaveDomainSettings() {
  Settings& s = console().settings;
  // The stripped name is stored, not the text of the list entry, and it is worked out once so that
  // store and memory get the same string.
  const QString startup = modMain::StripParenSuffix(lstStartupDomain->currentText());
  const bool trusted = optDomainView[0]->isChecked();
  if (!settingsstore::writeText(QStringLiteral("StartupDomain"), startup) ||
      !settingsstore::writeFlag(QStringLiteral("ViewOnlyTrusted"), trusted))
    return false;
  s.StartupDomain = startup;
  s.ViewOnlyTrusted = trusted;
  // Option 1 writes only the number and clears the unit in memory. The stored name and path are
  // left alone, which is harmless to loading because LoadDomainSettings reads them only when the
  // number is 2.
  if (optRetrieve[1]->isChecked()) {
    if (!settingsstore::writeNumber(QStringLiteral("ComputerEnum"), 1)) return false;
    s.ComputerEnum = QStringLiteral("1");
    s.OUName.clear();
    s.OUPath.clear();
    return true;
  }
  // Name and path are written as a pair: the name is for display, the path is what identifies the
  // unit. Memory takes them over only after both writes and the number succeed.
  if (!settingsstore::writeNumber(QStringLiteral("ComputerEnum"), 2) ||
      !settingsstore::writeText(QStringLiteral("OUName"), txtOU->text()) ||
      !settingsstore::writeText(QStringLiteral("OUPath"), ouPath_))
    return false;
  s.ComputerEnum = QStringLiteral("2");
  s.OUName = txtOU->text();
  s.OUPath = ouPath_;
  return true;
}

bool frmAppSettings::SaveCategorySettings() {
  // Starts from the current mask for the same reason as the user defaults: a bit outside
  // kCategories, such as 1, passes through unchanged.
  qint32 mask = console().settings.ObjectViewMask;
  for (int i = 0; i < int(chkCategories.size()); ++i) {
    if (chkCategories[i]->isChecked())
      modMain::SetBits(kCategories[i].bit, mask);
    else
      modMain::ClearBits(kCategories[i].bit, mask);
  }
  if (!settingsstore::writeNumber(QStringLiteral("ObjectViewMask"), mask)) return false;
  console().settings.ObjectViewMask = mask;
  return true;
}

bool frmAppSettings::SaveServicesSettings() {
  const bool on = optViewUserAccounts[0]->isChecked();
  if (!settingsstore::writeFlag(QStringLiteral("ViewServiceAccounts"), on)) return false;
  console().settings.ViewServiceAccounts = on;
  return true;
}

bool frmAppSettings::SaveToolbarSettings() {
  const bool hide = optButtonVisibility[0]->isChecked();
  const bool ok = settingsstore::writeFlag(QStringLiteral("HideInactiveButtons"), hide);
  if (ok) console().settings.HideInactiveButtons = hide;
  frmMain& main = MainWindow();
  // Buttons hidden earlier have to be shown again when the user switches to dimming. This comes
  // before AdjustToolbar, which then works on the full set, and both run whatever the result of
  // the write.
  if (!hide) main.showAllToolbarButtons();
  main.AdjustToolbar();
  return ok;
}

bool frmAppSettings::SaveExchangeSettings() {
  Settings& s = console().settings;
  const bool create = !optExchange[0]->isChecked();
  // Read once, so that the strings written and the strings kept in memory are the same. They are
  // saved even with mailbox creation off, when the fields are disabled but still filled.
  const QString texts[] = {txtExchangeServer[0]->text(), txtExchangeServer[1]->text(), txtExchangeServer[2]->text(),
                           txtExchangeServer[3]->text()};
  if (!settingsstore::writeFlag(QStringLiteral("CreateExchangeAccounts"), create) ||
      !settingsstore::writeText(QStringLiteral("ExchangeServer"), texts[0]) ||
      !settingsstore::writeText(QStringLiteral("ExchangeOrganization"), texts[1]) ||
      !settingsstore::writeText(QStringLiteral("ExchangeSite"), texts[2]) ||
      !settingsstore::writeText(QStringLiteral("ExchangeEmailDomain"), texts[3]) ||
      !settingsstore::writeFlag(QStringLiteral("DeleteExchangeAccounts"), chkExchangeDelete->isChecked()))
    return false;
  s.CreateExchangeAccounts = create;
  s.ExchangeServer = texts[0];
  s.ExchangeOrganization = texts[1];
  s.ExchangeSite = texts[2];
  s.ExchangeEmailDomain = texts[3];
  s.DeleteExchangeAccounts = chkExchangeDelete->isChecked();
  return true;
}

// Checks the one combination that cannot be saved, runs the Save methods, refreshes what depends
// on them and closes only if all succeeded.
void frmAppSettings::cmdOK_Click() {
  // Checked before the first write, so a refusal changes nothing. The page is switched first
  // because a control on a hidden tab cannot show the focus.
  if (optRetrieve[2]->isChecked() && txtOU->text().isEmpty()) {
    form::warn(QStringLiteral("You must select an organizational unit with the current domain object retrieval option selected!"));
    tabPreferences->setCurrentIndex(0);
    txtOU->setFocus();
    return;
  }
  modMain::SetFormHourglass(*this, true);
  // Pairs the name shown to the user with the method that saves the page. A new page needs a row
  // here, or its settings are never written.
  const std::pair<const char*, bool (frmAppSettings::*)()> steps[] = {
      {"General", &frmAppSettings::SaveGeneralSettings},   {"Shares", &frmAppSettings::SaveSharesSettings},
      {"Users", &frmAppSettings::SaveUserSettings},         {"Domain Chooser", &frmAppSettings::SaveDomainSettings},
      {"Category Chooser", &frmAppSettings::SaveCategorySettings}, {"Services", &frmAppSettings::SaveServicesSettings},
      {"Toolbar", &frmAppSettings::SaveToolbarSettings},   {"Exchange", &frmAppSettings::SaveExchangeSettings},
  };
  QStringList failed;
  // A failure does not end the loop, so one page that cannot be written does not hold back the
  // others. Pressing OK again runs all the steps again, including those that succeeded.
  for (const auto& [name, save] : steps)
    if (!(this->*save)()) failed << QString::fromLatin1(name);
  // Runs after the saves and even when some failed, because the pages that succeeded are already
  // in effect.
  modMain::LoadViewFlags();
  // RefreshCategoryChooser is a callback that may be unset, so it is tested before the call. It is
  // also skipped while SingleComputerDomain holds a name.
  if (console().domain.SingleComputerDomain.isEmpty() && console().RefreshCategoryChooser) console().RefreshCategoryChooser();
  // Ends the wait cursor before the warning, so the message is not shown under an hourglass.
  modMain::SetFormHourglass(*this, false);
  if (!failed.isEmpty()) {
    form::warn(QStringLiteral("These preferences could not be saved: ") + failed.join(QStringLiteral(", ")) +
               QStringLiteral(".  The others were saved."));
    return;
  }
  accept();
}
