// The Login Info and Dialin (RAS) tabs: the workstations the account may log
// on to, its last logon and logoff, the logon-hours grid's read, and the
// dial-in settings' write.
#include "console/accounts/frmuser.h"

#include "console/accounts/accountnetx.h"
#include "console/accounts/frmcompuchooser.h"
#include "console/accounts/logonhoursgrid.h"

#include "console/core/consolecontext.h"
#include "console/core/formbuilder.h"

#include "platform/com/error.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/timezone.h"
#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace com = platform::com;

namespace {

// Display text only: it stands in the disabled list and is not written to the account.
const QString kAllWorkstations = QStringLiteral("All Workstations/Servers");
constexpr int kMaxWorkstations = 8;

// A logon time as the host shows dates, or "Not Available".
QString timeText(const com::Object& user, const char* property) {
  // A property without a value can make Get fail, and a value that is not a date converts to an
  // invalid QDateTime; both end as "Not Available".
  try {
    const QDateTime when = user.call("Get", {QString::fromLatin1(property)}).toDateTime();
    if (when.isValid()) return platform::runtime::generalDate(platform::runtime::toLocal(when));
  } catch (const com::Error&) {
  }
  return QStringLiteral("Not Available");
}

}  // namespace

void frmUser::LoadWorkstationsAndLogonTimes() {
  // A new account has no object to read yet, so it starts unrestricted and the time labels stay
  // untouched.
  if (CreatingUser) {
    setUnrestricted();
    return;
  }
  LoadLogonWorkstations();
  lblLogonTxt->setText(timeText(NTUser, "LastLogin"));
  lblLogoffTxt->setText(timeText(NTUser, "LastLogoff"));
  if (fraLogonHours->Built()) fraLogonHours->ReadLogonHours(PDCName, SelectedName);
}

void frmUser::LoadLogonWorkstations() {
  lstWorkstations->clear();
  QVariant value;
  try {
    value = NTUser.call("Get", {QStringLiteral("LoginWorkstations")});
  } catch (const com::Error& e) {
    if (e.number == platform::E_ADS_PROPERTY_NOT_FOUND) setUnrestricted();
    return;
  }
  // Every name is kept, even past the eight the chooser lets one add.
  const QVariantList names = value.typeId() == QMetaType::QVariantList ? value.toList() : QVariantList{value};
  for (const QVariant& name : names)
    if (!name.toString().isEmpty()) lstWorkstations->addItem(name.toString());
  // Empty names were dropped above, so a value holding nothing else, such as the empty string
  // SaveLogonWorkstations puts for an unrestricted account, ends here.
  if (lstWorkstations->count() == 0) {
    setUnrestricted();
    return;
  }
  lstWorkstations->setEnabled(true);
  lstWorkstations->setCurrentIndex(0);
}

void frmUser::setUnrestricted() {
  lstWorkstations->clear();
  lstWorkstations->addItem(kAllWorkstations);
  lstWorkstations->setCurrentIndex(0);
  lstWorkstations->setEnabled(false);
}

// The list's enabled state is the record of whether logon is restricted. isEnabledTo leaves the
// frame and its parents out of the answer, so disabling the frame does not make a restricted
// account look unrestricted.
bool frmUser::workstationsRestricted() const { return lstWorkstations->isEnabledTo(fraWkstnLogon); }

void frmUser::cmdAddWkstn_Click() {
  frmCompuChooser chooser(this);
  chooser.WasListEnabled = workstationsRestricted();
  chooser.ChoosingDomains = false;
  chooser.InitForm(DomainName, this);
  platform::ui::exec(chooser);
}

void frmUser::addWorkstation(const QString& name) {
  // The first name replaces the placeholder entry, which would otherwise be saved as a workstation
  // name once the list is enabled.
  if (!workstationsRestricted()) {
    lstWorkstations->clear();
    lstWorkstations->setEnabled(true);
  }
  lstWorkstations->addItem(name);
  lstWorkstations->setCurrentIndex(lstWorkstations->count() - 1);
}

void frmUser::cmdRemoveWkstn_Click() {
  if (!workstationsRestricted()) return;
  // Removing the last name lifts the restriction altogether; the list goes back to its placeholder
  // instead of standing enabled and empty.
  if (lstWorkstations->count() == 1) {
    cmdReset_Click();
    return;
  }
  const int at = lstWorkstations->currentIndex();
  lstWorkstations->removeItem(at);
  // The selection moves to the entry above: removing index 2 selects 1, removing 0 selects the new
  // 0.
  lstWorkstations->setCurrentIndex(at > 0 ? at - 1 : 0);
}

void frmUser::cmdReset_Click() { setUnrestricted(); }

// Put changes only the object's property cache. The names reach the account with the SetInfo in
// CommitUserAccount, which writeTabs runs later, so true here means accepted, not yet stored.
bool frmUser::SaveLogonWorkstations() {
  QVariantList names;
  if (workstationsRestricted())
    for (int i = 0; i < lstWorkstations->count(); ++i) names << lstWorkstations->itemText(i);
  try {
    if (names.isEmpty()) NTUser.call("Put", {QStringLiteral("LoginWorkstations"), QString()});
    else NTUser.call("Put", {QStringLiteral("LoginWorkstations"), names});
    return true;
  } catch (const com::Error&) {
    return false;
  }
}

// The callback options exclude each other, so at most one adds to the flags: a ticked box with
// optCallback[1] gives 8 + 4 = 12. Skipped settings return true, which keeps writeTabs from
// listing them as failed.
bool frmUser::SaveDialinSettings() {
  qint32 flags = chkDialin->isChecked() ? 8 : 0;
  if (optCallback[0]->isChecked()) flags += 1;
  else if (optCallback[1]->isChecked()) flags += 4;
  else if (optCallback[2]->isChecked()) flags += 2;
  // Settings that could not be read are left as the account has them.
  if (console().host.HostIsVistaOrLater || dialinUnread_) return true;
  const QString number = txtPhoneNumber->text();
  try {
    return accountnetx::SetDialupInfo(PDCName, NTUser.get("Name").toString(), flags, number, number.isEmpty() ? 0 : 1);
  } catch (const com::Error&) {
    return false;
  }
}
