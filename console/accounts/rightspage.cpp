/*
 * Shows the rights an account holds beside those its server offers, and keeps the user's changes
 * until the dialog saves them. LoadRights comes first: it sets the server that later calls use and
 * empties the pending collections. Adding and deleting then change only the held list and
 * RightsToAdd and RightsToRemove. SaveRightsChanges writes these two, GrantHeldRights writes the
 * whole held list instead, and both return the refused changes, which reportRefusals can show.
 */
#include "console/accounts/rightspage.h"

#include "console/accounts/accountlist.h"
#include "console/accounts/accountnetx.h"
#include "console/accounts/pagewidgets.h"
#include "console/accounts/privilegetable.h"

#include "console/core/formbuilder.h"

#include "platform/com/error.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kPrivilegeIcon = 15;   // "privilege" in the small image list

}  // namespace

RightsPage::RightsPage(QWidget* parent, Dialog dialog) : QWidget(parent) {
  setObjectName(QStringLiteral("RightsPage"));
  lvwRightsHeld = new AccountList(this, QStringLiteral("lvwRightsHeld"), QStringLiteral("Privileges and rights explicitly held"));
  lvwRightsAvailable = new AccountList(this, QStringLiteral("lvwRightsAvailable"), QStringLiteral("Privileges and rights available"));
  fraRightsHeld = pagewidgets::framed(this, QStringLiteral("fraRightsHeld"), QStringLiteral("Privileges and Rights E&xplicitly Held:"), lvwRightsHeld);
  fraRightsAvailable = pagewidgets::framed(this, QStringLiteral("fraRightsAvailable"),
                              dialog == Dialog::User ? QStringLiteral("Privileges and Rights Availa&ble:")
                                                     : QStringLiteral("Privileges and &Rights Available:"),
                              lvwRightsAvailable);
  cmdAddPriv = pagewidgets::pictureButton(this, QStringLiteral("cmdAddPriv"), QStringLiteral("Add a Privilege"), QStyle::SP_ArrowUp);
  cmdDeletePriv = pagewidgets::pictureButton(this, QStringLiteral("cmdDeletePriv"), QStringLiteral("Delete a Privilege"), QStyle::SP_ArrowDown);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdAddPriv);
  buttons->addWidget(cmdDeletePriv);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fraRightsHeld);
  layout->addLayout(buttons);
  layout->addWidget(fraRightsAvailable);

  connect(cmdAddPriv, &QPushButton::clicked, this, &RightsPage::cmdAddPriv_Click);
  connect(cmdDeletePriv, &QPushButton::clicked, this, &RightsPage::cmdDeletePriv_Click);
  // A drop does the same as the button: what moves is the selection in the other list, not
  // anything carried by the signal.
  connect(lvwRightsHeld, &AccountList::dropped, this, &RightsPage::cmdAddPriv_Click);
  connect(lvwRightsAvailable, &AccountList::dropped, this, &RightsPage::cmdDeletePriv_Click);
}

// With readHeld false the held list stays as it is, but the pending changes are dropped all the
// same.
void RightsPage::LoadRights(const QString& server, const QString& account, bool readHeld) {
  server_ = server;
  account_ = account;
  RightsToAdd.Clear();
  RightsToRemove.Clear();
  if (readHeld) LoadHeldRights();
  LoadAvailableRights();
}

void RightsPage::LoadHeldRights() {
  lvwRightsHeld->clear();
  // A new account holds nothing yet: it is not asked for.
  if (account_.isEmpty()) return;
  // The control keeps one cursor for the process: the walk runs from the
  // first right to the last without letting anything else in between.
  QString right;
  bool more = accountnetx::EnumAccountRights(server_, account_, right, true);
  // A false answer can still bring a right, the last one; only false with an empty name means
  // there are none. With a single right the first call gives false and its name, so it is added
  // here and the loop is skipped.
  if (!more && right.isEmpty()) return;
  addRight(*lvwRightsHeld, right, displayText(right));
  // With two rights the first call answers true, and the second gives false with the second name,
  // which is added before the loop ends.
  while (more) {
    more = accountnetx::EnumAccountRights(server_, account_, right, false);
    addRight(*lvwRightsHeld, right, displayText(right));
  }
  lvwRightsHeld->SelectFirst();
}

void RightsPage::LoadAvailableRights() {
  lvwRightsAvailable->clear();
  // Rights already held are listed here too. The display name is asked for only when the table has
  // no fixed text.
  for (const privileges::Row& row : privileges::AvailableRows(privileges::VersionOf(server_)))
    addRight(*lvwRightsAvailable, row.name, row.fixedText.isEmpty() ? displayText(row.name) : row.fixedText);
  lvwRightsAvailable->SelectFirst();
}

void RightsPage::cmdAddPriv_Click() {
  // AddPrivilege changes the held list and not this one, so the items stay valid during the walk.
  for (QTreeWidgetItem* item : lvwRightsAvailable->SelectedInListOrder()) AddPrivilege(*item);
}

void RightsPage::cmdDeletePriv_Click() {
  // The keys first: the walk must not skip items while they are removed.
  QStringList keys;
  for (QTreeWidgetItem* item : lvwRightsHeld->SelectedInListOrder()) keys << item->data(0, listitems::KeyRole).toString();
  for (const QString& key : keys) DeletePrivilege(key);
}

void RightsPage::AddPrivilege(const QTreeWidgetItem& item) {
  const listitems::Item right = listitems::of(item);
  // A right already waiting to be added needs nothing more, so selecting it again has no effect.
  if (!RightsToAdd.Add(right.key)) return;
  if (!lvwRightsHeld->AddItem(right)) return;
  // Deleting a held right and adding it back must end as a grant alone. SaveRightsChanges writes
  // revokes after grants, so an entry left here would take the right away again.
  RightsToRemove.Remove(right.key);
}

void RightsPage::DeletePrivilege(const QString& rightName) {
  // Taken out of the additions first, so that no right is in both collections.
  RightsToAdd.Remove(rightName);
  RightsToRemove.Add(rightName);
  // Deleting a tree item also takes it out of its list, and deleting null does nothing if the key
  // is not found.
  delete lvwRightsHeld->FindKey(rightName);
}

// Writes to the account named in the call, which need not be the one loaded, but on the server
// given to LoadRights. A refusal does not stop the rest. The pending collections are kept;
// LoadRights is what clears them.
QStringList RightsPage::SaveRightsChanges(const QString& account) const {
  QStringList refusals;
  for (const QString& right : RightsToAdd.Values()) writeRight(true, account, right, refusals);
  for (const QString& right : RightsToRemove.Values()) writeRight(false, account, right, refusals);
  return refusals;
}

// Goes by the rows of the held list and not by the pending collections, so each right shown is
// granted, whether it was loaded or added.
QStringList RightsPage::GrantHeldRights(const QString& account) const {
  QStringList refusals;
  for (int i = 0; i < lvwRightsHeld->topLevelItemCount(); ++i)
    writeRight(true, account, lvwRightsHeld->topLevelItem(i)->data(0, listitems::KeyRole).toString(), refusals);
  return refusals;
}

void RightsPage::writeRight(bool grant, const QString& account, const QString& right, QStringList& refusals) const {
  bool done = false;
  // Caught for each right by itself, so one failure is noted and the remaining rights are still
  // tried.
  try {
    done = grant ? accountnetx::AddAccountRight(server_, account, right) : accountnetx::DeleteAccountRight(server_, account, right);
  } catch (const platform::com::Error&) {
    done = false;   // no control to ask: refused like any other
  }
  if (!done) refusals << (grant ? QStringLiteral("grant ") : QStringLiteral("revoke ")) + right;
}

void RightsPage::reportRefusals(const QString& account, const QStringList& refusals) {
  if (refusals.isEmpty()) return;
  form::warn(QStringLiteral("The privileges and rights of ") + account +
             QStringLiteral(" could not all be changed.  These changes were refused:\r\n") + refusals.join(QStringLiteral("\r\n")));
}

void RightsPage::addRight(AccountList& list, const QString& name, const QString& text) {
  list.AddItem({name, text, kPrivilegeIcon, {}});
}

QString RightsPage::displayText(const QString& name) const {
  QString text;
  // If the server gives no display name, the right's own name is shown, so the row is never
  // dropped for want of a text.
  return accountnetx::GetPrivDisplayName(server_, name, text) ? text : name;
}
