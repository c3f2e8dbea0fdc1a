/*
 * Creates a computer account and then brings the main window's list up to date. InitForm notes the
 * domain, its primary controller, its type and the open container, which the later steps use. When
 * OK is pressed, the account is made either as a directory object, in single-OU mode or in the
 * organizational unit view, or otherwise by a call to the primary controller. A failure offers
 * Retry or Cancel; a success refreshes the list, selects the new computer and closes the dialog.
 */
#include "console/accounts/frmaddmachineaccounts.h"

#include "console/accounts/accountnetx.h"
#include "console/core/consolecontext.h"
#include "console/core/formbuilder.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/frmmain.h"

#include "console/main-window/mainwindow.h"
#include "platform/adsi/adsi.h"
#include "platform/adsi/dn.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

#include <QGroupBox>
#include <QLabel>
#include <QTreeView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace com = platform::com;
namespace ui = platform::ui;

namespace {

// Limits typing only. Both ways of creating add a "$" afterwards, so a full name of 14 goes out as
// 15 characters.
constexpr int kMaxComputerName = 14;
constexpr int kPasswordLength = 32;
// The Windows account flags 0x1000 and 0x2000; createOnController passes one of them, according to
// the option chosen.
constexpr qint32 kWorkstationTrust = 4096;
constexpr qint32 kServerTrust = 8192;
// Workstation trust account (0x1000) whose password is not required (0x20).
constexpr qint16 kDirectoryAccountControl = 4128;
constexpr int kOrgUnitView = 256, kComputerAccountsView = 16;

}  // namespace

frmAddMachineAccounts::frmAddMachineAccounts(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmAddMachineAccounts"), QStringLiteral("Add New Computer Account"), 0);
  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  txtAccountName = form::text(content, QStringLiteral("txtAccountName"), QStringLiteral("Name"));
  txtAccountName->setMaxLength(kMaxComputerName);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(form::label(content, QStringLiteral("&Name:"), txtAccountName));
  nameRow->addWidget(txtAccountName);
  column->addLayout(nameRow);
  fraType = form::frame(content, QStringLiteral("fraType"), QStringLiteral("Type Of Account:"));
  auto* types = new QHBoxLayout(fraType);
  optWorkstationServer = new QRadioButton(QStringLiteral("&Workstation/Member Server"), fraType);
  optWorkstationServer->setObjectName(QStringLiteral("optWorkstationServer"));
  optBDC = new QRadioButton(QStringLiteral("&Domain Controller"), fraType);
  optBDC->setObjectName(QStringLiteral("optBDC"));
  optWorkstationServer->setChecked(true);
  types->addWidget(optWorkstationServer);
  types->addWidget(optBDC);
  column->addWidget(fraType);
  form::addOkCancel(*this, content, cmdOK, cmdCancel);
  connect(cmdOK, &QPushButton::clicked, this, &frmAddMachineAccounts::cmdOK_Click);
}

// The fields are filled before InitializeComputerDialog, which reads the domain name and type from
// them.
void frmAddMachineAccounts::InitForm() {
  domainName_ = modMain::GetCurrentDomainName();
  pdcName_ = modMain::GetCurrentDomainPDC();
  domainType_ = console().domain.ConsoleDomainType;
  const frmMain& main = MainWindow();
  // Outside the organizational unit view there is no container to remember, and the path stays
  // empty.
  ouContainer_ = main.viewType() == kOrgUnitView ? main.lastContainerOpened() : QString();
  InitializeComputerDialog();
}

void frmAddMachineAccounts::InitializeComputerDialog() {
  setWindowTitle(QStringLiteral("Add Computer Account To ") + domainName_);
  // In mixed and native domains the type is fixed to workstation or member server, so optBDC stays
  // unchecked and createOnController would pass 4096.
  if (domainType_ == DomainType::Mixed || domainType_ == DomainType::Native) {
    fraType->setEnabled(false);
    optWorkstationServer->setChecked(true);
    optWorkstationServer->setEnabled(false);
    optBDC->setEnabled(false);
  }
}

// Draws 32 characters one at a time from the operating system's random source. bounded(n) gives 0
// to n - 1, so the index stays inside the alphabet whatever its length. The alphabet has no
// quotes, comma, slash or backslash. The result is handed to CreateMachineAccount and is neither
// shown nor stored by the dialog.
QString frmAddMachineAccounts::newAccountPassword() {
  static const QString kAlphabet =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&()*+-.:;<=>?@[]^_{|}~");
  QString password;
  for (int i = 0; i < kPasswordLength; ++i)
    password += kAlphabet.at(int(QRandomGenerator::system()->bounded(quint32(kAlphabet.size()))));
  return password;
}

bool frmAddMachineAccounts::createInDirectory(const QString& name) {
  const frmMain& main = MainWindow();
  // In single-OU mode outside the organizational unit view, the container is the one from the
  // settings.
  const QString containerPath = main.viewType() == kOrgUnitView ? ouContainer_ : console().settings.OUPath;
  // Every step is tried; any failure fails the creation.
  bool failed = false;
  com::Object container, computer;
  try {
    container = platform::adsi::GetObject(containerPath);
  } catch (const com::Error&) {
    failed = true;
  }
  try {
    computer = container.call("Create", {QStringLiteral("Computer"),
                                         QStringLiteral("cn=") + platform::adsi::escapeDnValue(name)})
                   .value<com::Object>();
  } catch (const com::Error&) {
    failed = true;
  }
  // The account name is upper case with a "$", while cn keeps the typed case: "pc7" gives cn=pc7
  // and PC7$. The control value is 4096 + 32 = 4128, held as a 16-bit integer.
  const std::pair<const char*, QVariant> puts[] = {{"sAMAccountName", name.toUpper() + QStringLiteral("$")},
                                                    {"userAccountControl", QVariant::fromValue(kDirectoryAccountControl)}};
  for (const auto& [attribute, value] : puts) {
    try {
      computer.call("Put", {QString::fromLatin1(attribute), value});
    } catch (const com::Error&) {
      failed = true;
    }
  }
  try {
    // Create and Put only fill ADSI's local copy of the object; SetInfo is what writes it to the
    // directory, so it has to come after the attributes.
    computer.call("SetInfo");
  } catch (const com::Error&) {
    failed = true;
  }
  // failed is never cleared, so a later step that works cannot hide an earlier failure. The null
  // test also rejects a Create that returned no object without raising an error.
  return !failed && !computer.isNull();
}

bool frmAddMachineAccounts::createOnController(const QString& name) {
  const qint32 type = optBDC->isChecked() ? kServerTrust : kWorkstationTrust;
  try {
    // An error raised by the control is turned into false, so the user gets the same message as
    // for a plain refusal.
    return accountnetx::CreateMachineAccount(pdcName_, name.toUpper() + QStringLiteral("$"), newAccountPassword(), type);
  } catch (const com::Error&) {
    return false;
  }
}

// Retry leaves the dialog open with the typed name and returns true; any other answer closes it as
// cancelled.
bool frmAddMachineAccounts::retryOrClose(const QString& text) {
  if (ui::MsgBox(text, ui::vbRetryCancel | ui::vbExclamation) == ui::vbRetry) {
    txtAccountName->setFocus();
    return true;
  }
  reject();
  return false;
}

void frmAddMachineAccounts::cmdOK_Click() {
  const QString name = txtAccountName->text();
  if (name.isEmpty()) return form::warn(QStringLiteral("You must type in a valid computer name."));
  const frmMain& main = MainWindow();
  // Decided at each click from the view then showing, not from the view at opening.
  const bool directoryWay = modMain::IsSingleOUMode() || main.viewType() == kOrgUnitView;
  if (directoryWay) {
    if (!createInDirectory(name)) {
      retryOrClose(QStringLiteral("The computer account ") + name.toUpper() +
                   QStringLiteral(" could not be created in this OU or container.  You may have insufficient rights to perform "
                                  "this operation."));
      return;
    }
  } else if (!createOnController(name)) {
    retryOrClose(QStringLiteral("The computer account ") + name.toUpper() + QStringLiteral(" could not be added to ") +
                 domainName_ + QStringLiteral(".  You may have insufficient rights to perform this operation."));
    return;
  }
  afterCreation(name);
}

void frmAddMachineAccounts::afterCreation(const QString& name) {
  frmMain& main = MainWindow();
  // In other views nothing is refreshed or asked, and the dialog simply closes.
  if (main.viewType() == kComputerAccountsView || main.viewType() == kOrgUnitView) {
    // The refresh comes before the search, so that the new computer can be found in the list.
    main.RefreshCurrentView();
    const ObjectListModel& items = main.listItems();
    for (int row = 0; row < items.count(); ++row) {
      // Both names are compared in upper case, so "pc7" finds "PC7". Only the first match is
      // selected; without one, the selection is left alone.
      if (items.item(row).text.toUpper() != name.toUpper()) continue;
      main.selectOnlyItem(row);
      break;
    }
    // The domain type is tested first, so the question appears only in mixed and native domains.
    if ((domainType_ == DomainType::Mixed || domainType_ == DomainType::Native) &&
        ui::MsgBox(QStringLiteral("Would you like to edit this computer's Active Directory Information?"),
                   ui::vbYesNo | ui::vbInformation) == ui::vbYes)
      main.BeginComputerADEditing();
  }
  // Closing comes last because the opener has set this window to be deleted when it closes.
  accept();
}
