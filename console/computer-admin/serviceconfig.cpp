// The services window's configuration panel: the start type of the selected
// service, its log-on account and password (with the right to log on as a
// service granted on the domain controller), and the "Ad&vanced" button
// that opens and closes the panel.
#include "console/computer-admin/frmservices.h"

#include "console/computer-admin/adminnetx.h"
#include "console/computer-admin/reportlist.h"
#include "console/directory/domainlookup.h"

#include "platform/com/error.h"
#include "platform/ui/ui.h"
#include "console/core/consolecontext.h"
#include "console/core/domaincontext.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace com = platform::com;
namespace ui = platform::ui;

namespace {

// Start types written and shown by the three options.
constexpr qint32 kStartTypes[3] = {3, 2, 4};

// Overwrites a password's characters before the text is let go.
void wipe(QString& secret) {
  secret.fill(QChar(0));
  secret.clear();
}

}  // namespace

void frmServices::cmdAdvanced_Click() {
  // A fill adds SYSTEM first, so a filled list has at least one item and is not read again. With
  // ViewServiceAccounts off nothing is added, and the next click comes here again.
  if (txtAccountName->count() == 0) {
    setCursor(Qt::WaitCursor);
    FillAccountList();
    unsetCursor();
  }
  advanced_ = !advanced_;
  fraAdvanced->setVisible(advanced_);
  cmdAdvanced->setText(advanced_ ? QStringLiteral("&Basic") : QStringLiteral("Ad&vanced"));
  cmdAdvanced->setAccessibleName(advanced_ ? QStringLiteral("Basic") : QStringLiteral("Advanced"));
  adjustSize();
}

void frmServices::FillAccountList() {
  if (!console().settings.ViewServiceAccounts) return;
  // The prefix goes with the source of the names: read from computer PC1, bob is listed as
  // PC1\bob; read from the domain's controller, it gets the domain in front.
  const bool fromDomain = !request_.workgroupLabel && !customList_;
  const QString source = fromDomain ? modMain::GetDomainPDC(domain_) : computer_;
  const QString prefix = fromDomain ? domain_ : computer_;
  const QString keep = txtAccountName->currentText();
  // Adding the first item can change the box's text. Blocked signals keep that from counting as a
  // change of account, which would clear the password and enable Set; the kept text is put back at
  // the end.
  txtAccountName->blockSignals(true);
  txtAccountName->hide();
  txtAccountName->addItem(QStringLiteral("SYSTEM"));
  QString name;
  if (adminnetx::EnumUsers(source, name, 1)) {
    txtAccountName->addItem(prefix + QLatin1Char('\\') + name);
    bool more = true;
    while (more) {
      // The answer tells whether more names follow, so the name that comes with false is the last
      // one and is added too.
      more = adminnetx::EnumUsers(source, name, 0);
      txtAccountName->addItem(prefix + QLatin1Char('\\') + name);
    }
  } else if (!name.isEmpty()) {
    // False on the first call, but with a name, is treated as a list of one account.
    txtAccountName->addItem(prefix + QLatin1Char('\\') + name);
  }
  txtAccountName->setEditText(keep);
  txtAccountName->show();
  txtAccountName->blockSignals(false);
}

void frmServices::showStartType(qint32 startType) {
  // A type outside the table checks no option, so the one chosen before stays.
  for (int i = 0; i < 3; ++i)
    if (kStartTypes[i] == startType) optStartup[i]->setChecked(true);
}

void frmServices::optStartup_Click(int Index) {
  if (Index < 0 || Index > 2) return;
  setCursor(Qt::WaitCursor);
  try {
    const com::Object service = selectedService();
    if (!service.isNull()) {
      // Options 0, 1 and 2 write 3, 2 and 4. The put changes only the local copy of the property;
      // SetInfo writes it to the service.
      service.put("StartType", kStartTypes[Index]);
      service.call("SetInfo");
      lstServices_ItemClick();
    }
  } catch (const com::Error&) {
    // A refused write leaves the chosen option until the next selection.
  }
  unsetCursor();
}

void frmServices::fillAccountFields(const com::Object& service) {
  QString account = service.get("ServiceAccountName").toString();
  // LocalSystem is shown as SYSTEM, which cmdSet_Click turns back when writing. On computer PC1
  // the account .\bob is shown as PC1\bob.
  if (account == QLatin1String("LocalSystem")) account = QStringLiteral("SYSTEM");
  else if (account.startsWith(QLatin1String(".\\"))) account = computer_ + QLatin1Char('\\') + account.mid(2);
  txtAccountName->blockSignals(true);
  txtAccountName->setEditText(account);
  txtAccountName->blockSignals(false);
  txtAccountPassword->setText(kPasswordPlaceholder);
  const qint32 type = service.get("ServiceType").toInt();
  // 16 opens both boxes and 32 closes them; another type leaves them as they were.
  if (type == 16 || type == 32) {
    txtAccountName->setEnabled(type == 16);
    txtAccountPassword->setEnabled(type == 16);
  }
}

void frmServices::txtAccountName_Change() {
  cmdSet->setEnabled(true);
  // The password shown belonged to the earlier account. Emptied, it makes cmdSet_Click insist on a
  // new one, except for SYSTEM, which is written without a password.
  txtAccountPassword->clear();
}

void frmServices::txtAccountPassword_Change() { cmdSet->setEnabled(true); }

void frmServices::cmdSet_Click() {
  setCursor(Qt::WaitCursor);
  const QString internalName = txtInternalName->text();
  const QString account = txtAccountName->currentText();
  QString password = txtAccountPassword->text();
  if (account != QLatin1String("SYSTEM") && password.isEmpty()) {
    ui::MsgBox(QStringLiteral("You must type in a password for user ") + account + QStringLiteral("."), ui::vbExclamation);
    txtAccountPassword->setFocus();
    unsetCursor();
    return;
  }
  if (account != QLatin1String("SYSTEM")) {
    adminnetx::SetServiceAccountInfo(computer_, internalName, account, password);
    // In single computer mode the right is granted on the computer itself, otherwise on the domain
    // controller. It follows the account write, and neither answer is examined.
    const QString controller = request_.singleComputerMode ? QStringLiteral("\\\\") + computer_ : domainController_;
    adminnetx::AddAccountRight(controller, account, QStringLiteral("SeServiceLogonRight"));
  } else {
    adminnetx::SetServiceAccountInfo(computer_, internalName, QStringLiteral("LocalSystem"), QString());
  }
  // The password goes no further than the write: the box shows the placeholder again.
  wipe(password);
  // Blocked so that the placeholder does not count as a typed password in
  // txtAccountPassword_Change().
  txtAccountPassword->blockSignals(true);
  txtAccountPassword->setText(kPasswordPlaceholder);
  txtAccountPassword->blockSignals(false);
  cmdSet->setEnabled(false);
  unsetCursor();
}
