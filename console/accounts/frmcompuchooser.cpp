/*
 * Fills an editable combo box with the computers of a domain and passes the picked or typed name
 * to a user dialog. The two public flags steer it at different moments: InitForm reads
 * ChoosingDomains for the caption, and cmdOK_Click reads WasListEnabled for the limit. A domain
 * that cannot be listed does not stop the dialog, because a name can still be typed.
 */
#include "console/accounts/frmcompuchooser.h"

#include "console/accounts/frmuser.h"

#include "console/core/formbuilder.h"

#include "platform/adsi/adsi.h"
#include "platform/com/error.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace com = platform::com;

namespace {

constexpr int kMaxWorkstations = 8;

}  // namespace

frmCompuChooser::frmCompuChooser(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmCompuChooser"), QStringLiteral("Select a Computer"), 0);
  auto* content = new QWidget(this);
  lstComputers = new QComboBox(content);
  lstComputers->setObjectName(QStringLiteral("lstComputers"));
  lstComputers->setAccessibleName(QStringLiteral("Computer"));
  lstComputers->setEditable(true);
  // Without this, Enter in the edit field would add the typed text to the list as a new entry.
  lstComputers->setInsertPolicy(QComboBox::NoInsert);
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lstComputers);
  form::addOkCancel(*this, content, cmdOK, cmdCancel);
  connect(cmdOK, &QPushButton::clicked, this, &frmCompuChooser::cmdOK_Click);
}

void frmCompuChooser::InitForm(const QString& DomainName, frmUser* frmUsr) {
  domainName_ = DomainName;
  user_ = frmUsr;
  setWindowTitle(ChoosingDomains ? QStringLiteral("Choose Domain or Local Computer") : QStringLiteral("Select Computer"));
  try {
    com::Object domain = platform::adsi::GetObject(QStringLiteral("WinNT://") + DomainName);
    // Must be set before the enumeration: a WinNT domain also contains users and groups, which
    // would otherwise be listed as computers.
    domain.put("Filter", QVariantList{QStringLiteral("Computer")});
    for (const QVariant& child : domain.call("NewEnum").toList()) lstComputers->addItem(child.value<com::Object>().get("Name").toString());
  } catch (const com::Error&) {
    // The domain's computers cannot be listed: a name can still be typed.
    lstComputers->setToolTip(QStringLiteral("The computers of ") + DomainName + QStringLiteral(" could not be listed; type a name."));
  }
  if (lstComputers->count() > 0) lstComputers->setCurrentIndex(0);
}

void frmCompuChooser::cmdOK_Click() {
  if (user_) {
    // The limit counts names already listed: at 7 another is added, at 8 it is refused with a
    // warning.
    const int listed = user_->lstWorkstations->count();
    const QString name = lstComputers->currentText().trimmed();
    if (WasListEnabled && listed >= kMaxWorkstations) form::warn(QStringLiteral("Only 8 workstations can be specified for logon purposes."));
    else if (!name.isEmpty()) user_->addWorkstation(name);
  }
  accept();
}
