/*
 * Shows an object's manager and lets the user change or clear it through a picker that is hidden
 * until needed. InitializeManager sets the loaded and the pending distinguished name alike; Set
 * and Clear then alter only the pending one, and WriteManager compares the two to decide whether
 * to write. Change fills the domain list and runs the domain step, which looks up a controller and
 * fills the user list from it. Set takes the distinguished name out of the selected user's path,
 * while Abort only closes the picker.
 */
#include "console/ad-editors/managerpicker.h"

#include "console/ad-editors/attributes.h"

#include "console/core/formbuilder.h"
#include "console/core/texthelpers.h"
#include "console/directory/candidatelists.h"
#include "console/directory/domainlookup.h"
#include "console/directory/listitems.h"
#include "console/directory/trusts.h"

#include "platform/adsi/adspath.h"
#include "platform/adsi/dn.h"
#include "platform/com/error.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace adsi = platform::adsi;

namespace {

// Busy pointer over a picker step, restored however the step ends.
class Busy {
public:
  // The pointer is set on the top-level window, since the picker itself is only a tab page inside
  // the sheet.
  explicit Busy(QWidget& w) : w_(w) { modMain::SetFormHourglass(*w_.window(), true); }
  ~Busy() { modMain::SetFormHourglass(*w_.window(), false); }

private:
  QWidget& w_;
};

}  // namespace

// The picker keeps a reference to the context, not a copy, so the context must outlive it. It
// starts with the picker part hidden and no manager loaded.
ManagerPicker::ManagerPicker(const SheetContext& context, QString attribute, const ManagerCaptions& captions, QWidget* parent)
    : QWidget(parent), context_(context), attribute_(std::move(attribute)) {
  setObjectName(QStringLiteral("tabManager"));
  fraManager = form::frame(this, QStringLiteral("fraManager"), captions.frame);
  // remove() changes the string in place, so it runs on a copy and the caption keeps its access
  // key for the label.
  txtManager = form::text(fraManager, QStringLiteral("txtManager"), QString(captions.current).remove(QLatin1Char('&')));
  txtManager->setReadOnly(true);
  txtManager->setBackgroundRole(QPalette::Button);
  lblManager = form::label(fraManager, captions.current, txtManager);
  cmdChange = form::button(fraManager, QStringLiteral("cmdChange"), captions.change);
  cmdClear = form::button(fraManager, QStringLiteral("cmdClear"), captions.clear);
  lstDomain = new QComboBox(fraManager);
  lstDomain->setObjectName(QStringLiteral("lstDomain"));
  lstDomain->setAccessibleName(QString(captions.domain).remove(QLatin1Char('&')));
  lblDomain = form::label(fraManager, captions.domain, lstDomain);
  lstUsers = new QComboBox(fraManager);
  lstUsers->setObjectName(QStringLiteral("lstUsers"));
  lstUsers->setAccessibleName(QString(captions.user).remove(QLatin1Char('&')));
  lblUser = form::label(fraManager, captions.user, lstUsers);
  cmdSet = form::button(fraManager, QStringLiteral("cmdSet"), captions.set);
  cmdAbort = form::button(fraManager, QStringLiteral("cmdAbort"), captions.abort);

  auto* grid = new QGridLayout(fraManager);
  grid->addWidget(lblManager, 0, 0);
  grid->addWidget(txtManager, 0, 1, 1, 2);
  grid->addWidget(cmdChange, 1, 1);
  grid->addWidget(cmdClear, 1, 2);
  grid->addWidget(lblDomain, 2, 0);
  grid->addWidget(lstDomain, 2, 1);
  grid->addWidget(cmdSet, 2, 2);
  grid->addWidget(lblUser, 3, 0);
  grid->addWidget(lstUsers, 3, 1);
  grid->addWidget(cmdAbort, 3, 2);
  grid->setRowStretch(4, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fraManager);

  connect(cmdChange, &QPushButton::clicked, this, &ManagerPicker::cmdChange_Click);
  connect(cmdClear, &QPushButton::clicked, this, &ManagerPicker::cmdClear_Click);
  connect(cmdSet, &QPushButton::clicked, this, &ManagerPicker::cmdSet_Click);
  connect(cmdAbort, &QPushButton::clicked, this, &ManagerPicker::cmdAbort_Click);
  // activated reports user choices only, not changes made by code, which is why cmdChange_Click
  // calls lstDomain_Click itself.
  connect(lstDomain, &QComboBox::activated, this, &ManagerPicker::lstDomain_Click);
  showPicker(false);
}

// "CN=Ann Lee,OU=Sales,DC=example,DC=test" gives "Ann Lee". The result is for display; pending_
// keeps the full name.
QString ManagerPicker::shownName(const QString& dn) {
  QList<adsi::Rdn> parsed;
  if (adsi::parseDn(dn, parsed) && !parsed.isEmpty() && !parsed.first().isEmpty()) return parsed.first().first().value;
  // Not a DN this program can read: the text after the first "=" up to the next ",".
  const qsizetype eq = dn.indexOf(QLatin1Char('='));
  // Without an "=" the search starts at the beginning, and without a comma it runs to the end, so
  // some text is shown for any non-empty name of that kind.
  const QString rest = eq < 0 ? dn : dn.mid(eq + 1);
  return rest.left(rest.indexOf(QLatin1Char(',')) < 0 ? rest.size() : rest.indexOf(QLatin1Char(',')));
}

void ManagerPicker::InitializeManager(const platform::com::Object& object) {
  const std::optional<QString> dn = adeditors::GetText(object, attribute_);
  // Both values start equal, so a sheet closed with OK and no change writes nothing. A missing
  // attribute counts as an empty name.
  loaded_ = pending_ = dn.value_or(QString());
  txtManager->setText(pending_.isEmpty() ? QString() : shownName(pending_));
}

void ManagerPicker::WriteManager(const platform::com::Object& object) const {
  // Picking another manager and then the loaded one again also ends here, as only the final value
  // counts.
  if (pending_ == loaded_) return;
  adeditors::WriteText(object, attribute_, pending_);
}

// Shows or hides the six picker controls together. Change is disabled while the picker is open, so
// the lists cannot be refilled midway; Clear stays available.
void ManagerPicker::showPicker(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(lblDomain), static_cast<QWidget*>(lstDomain), static_cast<QWidget*>(lblUser),
                     static_cast<QWidget*>(lstUsers), static_cast<QWidget*>(cmdSet), static_cast<QWidget*>(cmdAbort)}) {
    w->setVisible(on);
    w->setEnabled(on);
  }
  cmdChange->setEnabled(!on);
}

void ManagerPicker::cmdChange_Click() {
  {
    // The inner block ends this busy pointer before lstDomain_Click sets and restores its own.
    Busy busy(*this);
    filling_ = true;
    lstDomain->clear();
    lstUsers->clear();
    // The context's own domain goes in first, so index 0 selects it as the starting choice.
    lstDomain->addItem(context_.domainEntry);
    modMain::FillForestDomainsCombo(*lstDomain, context_.pdc, context_.domainDN);
    lstDomain->setCurrentIndex(0);
    filling_ = false;
  }
  lstDomain_Click();
  showPicker(true);
}

void ManagerPicker::lstDomain_Click() {
  if (filling_) return;
  Busy busy(*this);
  const QString entry = lstDomain->currentText();
  bool available = false;
  // An empty controller name and a COM error from the lookup or the fill come to the same:
  // available stays false, the user list is disabled and the warning follows.
  try {
    const QString controller = modMain::GetDomainPDC(modMain::StripParenSuffix(entry));
    if (!controller.isEmpty()) {
      modMain::FillUsersAndContactsCombo(*lstUsers, controller);
      available = true;
    }
  } catch (const platform::com::Error&) {
    available = false;
  }
  lstUsers->setEnabled(available);
  if (!available)
    form::warn(QStringLiteral("The ") + entry +
               QStringLiteral(" domain is not available.  Please try again later, or select a manager from another domain."));
}

void ManagerPicker::cmdSet_Click() {
  Busy busy(*this);
  adsi::AdsPath path;
  // The item's key is an ADSI path; only its distinguished name is kept, because that is what the
  // attribute stores.
  const QString key = lstUsers->currentIndex() < 0 ? QString() : lstUsers->currentData(listitems::KeyRole).toString();
  if (!key.isEmpty() && adsi::parseAdsPath(key, path) == platform::S_OK && !path.dn.isEmpty()) {
    pending_ = path.dn;
    txtManager->setText(shownName(pending_));
  } else {
    // With no user selected, or a key without a distinguished name, Set empties the pending
    // manager just as Clear does.
    pending_.clear();
    txtManager->clear();
  }
  showPicker(false);
}

// Nothing needs undoing, because moving through the lists never touches pending_.
void ManagerPicker::cmdAbort_Click() { showPicker(false); }

void ManagerPicker::cmdClear_Click() {
  pending_.clear();
  txtManager->clear();
}
