/*
 * Shows a target's audit policy as check boxes and writes the edited policy back. InitForm must
 * run before OK is used: it stores the target name, finds out whether the target has the two later
 * categories, and keeps the policy it read. The handler for OK relies on all three, packing the
 * boxes into a new policy and using the stored one to roll back. Categories are addressed by index
 * throughout, so captions, boxes and packed bytes share one order.
 */
#include "console/logs-reports-ui/frmauditpolicy.h"

#include "console/core/formbuilder.h"
#include "console/core/ostests.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace auditpolicy;

// Sets up the widgets with placeholder titles that end in "\\\\"; InitForm puts the target's name
// in later. No policy is read here.
frmAuditPolicy::frmAuditPolicy(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmAuditPolicy"), QStringLiteral("Event Audit Policy on \\\\"), 0);
  auto* content = new QWidget(this);
  fraAuditingEnabled = form::frame(content, QStringLiteral("fraAuditingEnabled"), QStringLiteral("&Auditing (Security Event Logging) on \\\\ is:"));
  optAuditingEnabled[0] = form::option(fraAuditingEnabled, QStringLiteral("optAuditingEnabled"), 0, QStringLiteral("Enabled"));
  optAuditingEnabled[1] = form::option(fraAuditingEnabled, QStringLiteral("optAuditingEnabled"), 1, QStringLiteral("Disabled"));
  auto* enabledRow = new QHBoxLayout(fraAuditingEnabled);
  enabledRow->addWidget(optAuditingEnabled[0]);
  enabledRow->addWidget(optAuditingEnabled[1]);
  lblAudit = new QLabel(QStringLiteral("What events would you like to audit?"), content);
  lblAudit->setObjectName(QStringLiteral("lblAudit"));
  lblAudit->setAlignment(Qt::AlignCenter);
  lblAudit->setForegroundRole(QPalette::Highlight);

  // The position is the category index handed to categoryByte and setCategoryByte, so the order
  // must match theirs. The last two entries, indexes 7 and 8, are the ones InitForm hides on older
  // systems.
  static const char* const kCaptions[kCategories] = {"&System Events",  "&Logon Events",      "&Object Access",
                                                     "Pri&vilege Use",  "Process &Tracking",  "&Policy Change",
                                                     "A&ccount Management", "&Directory Service Access", "Account Logo&ns"};
  auto* grid = new QGridLayout;
  for (int k = 0; k < kCategories; ++k) {
    fraAuditOptions[k] = form::frame(content, form::arrayName(QStringLiteral("fraAuditOptions"), k), QString::fromLatin1(kCaptions[k]));
    chkSuccess[k] = form::check(fraAuditOptions[k], QStringLiteral("chkSuccess"), k, QStringLiteral("Success"));
    chkFailure[k] = form::check(fraAuditOptions[k], QStringLiteral("chkFailure"), k, QStringLiteral("Failure"));
    // The boxes speak with their category, which the frame's caption names.
    const QString category = QString::fromLatin1(kCaptions[k]).remove(QLatin1Char('&'));
    chkSuccess[k]->setAccessibleName(category + QStringLiteral(" Success"));
    chkFailure[k]->setAccessibleName(category + QStringLiteral(" Failure"));
    auto* row = new QHBoxLayout(fraAuditOptions[k]);
    row->addWidget(chkSuccess[k]);
    row->addWidget(chkFailure[k]);
    // Fills two columns row by row: index 5 lands in row 2, column 1, and index 8 sits alone in
    // row 4.
    grid->addWidget(fraAuditOptions[k], k / 2, k % 2);
  }
  auto* layout = new QVBoxLayout(content);
  layout->addWidget(fraAuditingEnabled);
  layout->addWidget(lblAudit);
  layout->addLayout(grid);
  form::addOkCancel(*this, content, cmdOK, cmdCancel);
  connect(cmdOK, &QPushButton::clicked, this, &frmAuditPolicy::cmdOK_Click);
}

bool frmAuditPolicy::InitForm(const QString& PDCName, const QString& ActiveDomainOrComputer, bool DomainFocus, frmAuditPolicy*) {
  PDCName_ = PDCName;
  // A domain name is shown bare, while a computer name gets the leading backslashes.
  const QString shown = DomainFocus ? ActiveDomainOrComputer : QStringLiteral("\\\\") + ActiveDomainOrComputer;
  setWindowTitle(QStringLiteral("Event Audit Policy on ") + shown);
  fraAuditingEnabled->setTitle(QStringLiteral("Auditing (Security Event Logging) on ") + shown + QStringLiteral(" is:"));
  // The version is asked of the machine that holds the policy: the domain controller for a domain,
  // otherwise the computer itself.
  isWin2K_ = modMain::IsRemoteMachineWin2000OrLater(DomainFocus ? PDCName : QStringLiteral("\\\\") + ActiveDomainOrComputer);
  for (int k = 7; k < kCategories; ++k) {
    fraAuditOptions[k]->setEnabled(isWin2K_);
    fraAuditOptions[k]->setVisible(isWin2K_);
  }
  // Kept beyond this method because cmdOK_Click writes it back when the new policy is refused.
  read_ = {};
  if (!GetAuditPolicy(PDCName_, read_)) return false;
  optAuditingEnabled[read_.AuditingEnabled ? 0 : 1]->setChecked(true);
  for (int k = 0; k < kCategories; ++k) {
    // Bit 1 means success, bit 2 failure, and bit 4 means none and is tested last so that it wins.
    // A byte of 3 ticks both boxes; 4 unticks both, even if a lower bit is set with it.
    const quint8 b = categoryByte(read_, k);
    if (b & 1) chkSuccess[k]->setChecked(true);
    if (b & 2) chkFailure[k]->setChecked(true);
    if (b & 4) {
      chkSuccess[k]->setChecked(false);
      chkFailure[k]->setChecked(false);
    }
  }
  return true;
}

// Builds both policies before the first write, so the target spends as little time as possible
// between the cleared state and the chosen one.
void frmAuditPolicy::cmdOK_Click() {
  Packed cleared;
  cleared.PolicyEnum[0] = cleared.PolicyEnum[1] = cleared.PolicyEnum[2] = kAllNone;
  Packed chosen;
  chosen.AuditingEnabled = optAuditingEnabled[0]->isChecked();
  // Matches the boxes InitForm left visible: nine categories on Windows 2000 or later, else seven.
  // The two hidden categories then keep the defaults of a fresh Packed.
  const int written = isWin2K_ ? kCategories : 7;
  for (int k = 0; k < written; ++k)
    setCategoryByte(chosen, k, optionsOf(chkSuccess[k]->checkState() == Qt::Checked, chkFailure[k]->checkState() == Qt::Checked));
  SetAuditPolicy(PDCName_, cleared, isWin2K_);
  if (!SetAuditPolicy(PDCName_, chosen, isWin2K_)) {
    // The clear went through but the new policy did not: the policy as it
    // was read goes back, so the target is not left without auditing.
    SetAuditPolicy(PDCName_, read_, isWin2K_);
    form::warn(QStringLiteral("The audit policy could not be changed on ") + PDCName_ + QStringLiteral("."));
    return;
  }
  // Reached after a successful write; a failed one returns earlier and leaves the dialog open with
  // the user's choices intact.
  accept();
}
