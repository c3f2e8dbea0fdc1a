/*
 * Builds the configuration dialog in code, fills it from the stored values, and writes the answers
 * back when OK is pressed. The constructor creates and lays out the widgets, then calls load(),
 * which picks a radio button and passes it to optDomain_Click() so that label and instructions
 * match. OK runs cmdOK_Click(), which asks ResolveStartupDomainName() to accept the name or
 * replace it with a NetBIOS one before anything is stored. The system test kept in win2000OrLater_
 * steers the wording, the default name and the treatment of dotted names, so load() sets it before
 * the others read it.
 */
#include "console/directory/frmloadconfiguration.h"

#include "console/core/consolecontext.h"
#include "console/core/contextids.h"
#include "console/core/ostests.h"
#include "console/directory/outsidecalls.h"

#include "common/didovov.h"
#include "platform/ui/ui.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ui = platform::ui;

namespace {

// Shared by the constructor and optDomain_Click(), so that switching back to domains restores the
// same text.
const QString kDomainLabel = QStringLiteral("&Startup Domain:");

// The NetBIOS name of the primary domain of server ("" = this machine).
QString primaryDomainOf(const platform::com::Object& dirbridge, const QString& server) {
  // The call's Boolean result can be ignored: both outputs are emptied before the lookup, so a
  // failure comes back as "". Index 1 with the primary flag asks for the server's own domain.
  QString netbios, dns;
  dirbridge::DsGetDomainTrustInfo(dirbridge, server, dirbridge::DS_DOMAIN_PRIMARY, 1, netbios, dns);
  return netbios;
}

}  // namespace

frmLoadConfiguration::frmLoadConfiguration(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmLoadConfiguration"));
  setWindowTitle(QStringLiteral("Corvana Preloader Configuration"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);

  // The widgets start without a parent. Adding them to the layouts further down hands them to the
  // frame or the dialog, which then deletes them.
  auto* frame = new QGroupBox(QStringLiteral("Please fill out the following fields correctly, and press OK:"));
  frame->setObjectName(QStringLiteral("fraFillOutFields"));
  auto* lblManaging = new QLabel(QStringLiteral("I am managing (a):"));
  lblManaging->setObjectName(QStringLiteral("lblManaging"));
  optDomain[0] = new QRadioButton(QStringLiteral("&Domain(s)"));
  optDomain[1] = new QRadioButton(QStringLiteral("&Workgroup(s)"));
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    optDomain[i]->setObjectName(QStringLiteral("optDomain(%1)").arg(i));
    group->addButton(optDomain[i]);
    // clicked is emitted for a user's click but not for setChecked(), so code that selects a
    // button must call optDomain_Click() itself, as load() does.
    connect(optDomain[i], &QRadioButton::clicked, this, [this, i] { optDomain_Click(i); });
  }
  optDomain[0]->setChecked(true);
  lblStartupDomain = new QLabel(kDomainLabel);
  lblStartupDomain->setObjectName(QStringLiteral("lblStartupDomain"));
  txtStartupDomain = new QLineEdit;
  txtStartupDomain->setObjectName(QStringLiteral("txtStartupDomain"));
  txtStartupDomain->setAccessibleName(QStringLiteral("Startup Domain"));
  // The buddy makes the label's "&S" mnemonic move the focus to the text field. It keeps working
  // after optDomain_Click() changes the text, as both captions begin with "&Startup".
  lblStartupDomain->setBuddy(txtStartupDomain);
  lblInstructions = new QLabel(QStringLiteral("Instructions"));
  lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
  lblInstructions->setWordWrap(true);
  auto* lblExtraSettings = new QLabel(QStringLiteral(
      "Additional Corvana configuration options can be found by selecting Set Application Preferences from the "
      "Options menu."));
  lblExtraSettings->setObjectName(QStringLiteral("lblExtraSettings"));
  lblExtraSettings->setWordWrap(true);
  cmdOK = new QPushButton(QStringLiteral("OK"));
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &frmLoadConfiguration::cmdOK_Click);

  auto* inFrame = new QVBoxLayout(frame);
  auto* managing = new QHBoxLayout;
  managing->addWidget(lblManaging);
  managing->addWidget(optDomain[0]);
  managing->addWidget(optDomain[1]);
  inFrame->addLayout(managing);
  auto* name = new QHBoxLayout;
  name->addWidget(lblStartupDomain);
  name->addWidget(txtStartupDomain);
  inFrame->addLayout(name);
  inFrame->addWidget(lblInstructions);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(lblExtraSettings);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(cmdOK);
  layout->addLayout(bottom);

  ContextIDs::setHelpContext(*this, ContextIDs::kLoadConfiguration);
  // Comes last because load() writes to the radio buttons, labels and text field created above.
  load();
}

void frmLoadConfiguration::showModal() {
  // The dialog is a local, so each call reads the stored values afresh in the constructor and
  // destroys the widgets on return.
  frmLoadConfiguration dialog;
  ui::exec(dialog);
}

// QDialog sends Esc and a close request here, and the empty body leaves the dialog open.
// cmdOK_Click() ends it through done(), which does not pass through reject().
void frmLoadConfiguration::reject() {}

void frmLoadConfiguration::load() {
  // Set before the early return below, because OK needs the flag even when no stored values are
  // found.
  win2000OrLater_ = modMain::IsWin2000OrLater();
  bool numeric = false;
  const qint32 managing =
      Didovov::DeNullString(Didovov::GetKeyValue(kProductKey, QStringLiteral("ManagingADomain"))).toInt(&numeric);
  // A missing value reads as empty text, which toInt() does not accept, so it ends here just as
  // non-numeric text does.
  if (!numeric) return;   // the load ends here; the dialog shows its design state
  const QString stored = Didovov::DeNullString(Didovov::GetKeyValue(kProductKey, QStringLiteral("StartupDomain")));
  // Only 1 selects domains. A stored 0, or another number such as 2, selects workgroups (index 1).
  const int index = managing == 1 ? 0 : 1;
  optDomain[index]->setChecked(true);
  optDomain_Click(index);
  // An empty stored name is replaced by a default for domains alone; for a workgroup the field
  // stays empty and the user has to type one.
  if (index == 1 || !stored.isEmpty())
    txtStartupDomain->setText(stored);
  else
    FillDefaultStartupDomain();
  QCoreApplication::processEvents();
}

void frmLoadConfiguration::optDomain_Click(int index) {
  if (index == 0) {
    lblStartupDomain->setText(kDomainLabel);
    lblInstructions->setText(
        win2000OrLater_ ? QStringLiteral("Enter the DNS (e.g. mydomain.com) or NetBIOS (e.g. MYDOMAIN) formatted name "
                                         "of your primary domain, and press 'OK.'  Press 'F1' for additional help.")
                        : QStringLiteral("Enter the NetBIOS (e.g. MYDOMAIN) formatted name of your primary domain, and "
                                         "press 'OK.'  Press 'F1' for addition help."));
    return;
  }
  lblStartupDomain->setText(QStringLiteral("&Startup Workgroup:"));
  lblInstructions->setText(QStringLiteral(
      "Enter the NetBIOS (e.g. MYWORKGROUP) formatted name of your primary workgroup, and press 'OK.'"));
}

void frmLoadConfiguration::cmdOK_Click() {
  // Tested before the name is resolved, so an empty field leads to neither a lookup nor a write.
  if (txtStartupDomain->text().isEmpty()) {
    ui::MsgBox(QStringLiteral("You must enter a startup domain/workgroup name before continuing.  Press 'F1' for "
                              "additional help."),
               ui::vbExclamation);
    return;
  }
  // May replace the text in the field, so the name is read for storing only after this call. On
  // false the dialog stays open and nothing has been written.
  if (!ResolveStartupDomainName()) return;
  const qint32 managing = optDomain[0]->isChecked() ? 1 : 0;
  Didovov::SetKeyValue(kProductKey, QStringLiteral("ManagingADomain"), managing, Didovov::REG_DWORD);
  Didovov::SetKeyValue(kProductKey, QStringLiteral("ViewOnlyTrusted"), managing, Didovov::REG_DWORD);
  Didovov::SetKeyValue(kProductKey, QStringLiteral("StartupDomain"), txtStartupDomain->text().toUpper(),
                       Didovov::REG_SZ);
  // The in-memory name keeps the field's case while the stored one is upper-cased: "Sales" is
  // stored as "SALES" but stays "Sales" here.
  console().settings.StartupDomain = txtStartupDomain->text();
  done(QDialog::Accepted);
}

bool frmLoadConfiguration::ResolveStartupDomainName() {
  const QString typed = txtStartupDomain->text();
  // A name without a period is taken as a NetBIOS name and accepted without a lookup.
  if (!typed.contains(QLatin1Char('.'))) return true;
  // On older systems no lookup is tried. The user decides: Yes keeps the dotted name as it is, No
  // returns to the dialog.
  if (!win2000OrLater_)
    return ui::MsgBox(QStringLiteral("You must enter the NetBIOS name of the domain (e.g. MYDOMAIN) before continuing.  "
                                     "Does the NetBIOS name of your domain contain a period (uncommon)?  If so, press "
                                     "'Yes' to continue, 'No' to re-enter the NetBIOS name. "),
                      ui::vbExclamation | ui::vbYesNo) == ui::vbYes;
  const platform::com::Object bridge = dirbridge::create();
  // Two steps turn a DNS name into a NetBIOS one: find a controller for the typed domain, then ask
  // that controller for its primary domain. If Dirbridge cannot be created, the controller comes
  // back empty and the message below is shown.
  const QString controller = dirbridge::DsGetFlatDCName(bridge, QString(), typed);
  const QString netbios = controller.isEmpty() ? QString() : primaryDomainOf(bridge, controller);
  if (!netbios.isEmpty()) {
    txtStartupDomain->setText(netbios);
    return true;
  }
  ui::MsgBox(QStringLiteral("Corvana could not locate the domain controller for the domain you have entered.  Please "
                            "make sure your domain is spelled correctly."),
             ui::vbExclamation);
  return false;
}

void frmLoadConfiguration::FillDefaultStartupDomain() {
  // The empty server name means this machine. On an older system, or when the lookup fails, the
  // field ends up empty and OK asks for a name.
  txtStartupDomain->setText(win2000OrLater_ ? primaryDomainOf(dirbridge::create(), QString()) : QString());
}
