// The rights page of the user and group dialogs: the privileges and logon
// rights an account holds explicitly in the security policy of the dialog's
// server (lvwRightsHeld), and those the server offers (lvwRightsAvailable).
// The administrator moves rights between the two lists; the changes wait in
// RightsToAdd and RightsToRemove until the dialog's OK commits them.
//
// Invariants: a right is never pending in both sets; every right of
// RightsToAdd is shown as held and none of RightsToRemove is; the available
// list always shows the server's whole table, whatever the account holds.
#pragma once

#include "console/accounts/keyedcollection.h"

#include <QStringList>
#include <QWidget>

class AccountList;
class QGroupBox;
class QPushButton;
class QTreeWidgetItem;

class RightsPage : public QWidget {
  Q_OBJECT

public:
  // The page differs between the two dialogs only in the lower frame's caption.
  enum class Dialog { User, Group };
  RightsPage(QWidget* parent, Dialog dialog);

  QGroupBox* fraRightsHeld = nullptr;
  QGroupBox* fraRightsAvailable = nullptr;
  AccountList* lvwRightsHeld = nullptr;
  AccountList* lvwRightsAvailable = nullptr;
  QPushButton* cmdAddPriv = nullptr;
  QPushButton* cmdDeletePriv = nullptr;

  KeyedCollection RightsToAdd;
  KeyedCollection RightsToRemove;

  // Starts both pending sets afresh, then lists what account holds on server
  // (server "\\NAME"; nothing for an empty account, or with readHeld false)
  // and what the server offers. Errors of the control calls are raised
  // (com::Error) to the dialog's InitForm.
  void LoadRights(const QString& server, const QString& account, bool readHeld = true);
  void LoadHeldRights();
  void LoadAvailableRights();

  // The commands: the selection of the other list moves into this one.
  void cmdAddPriv_Click();
  void cmdDeletePriv_Click();
  void AddPrivilege(const QTreeWidgetItem& item);
  void DeletePrivilege(const QString& rightName);

  // The commits of the dialog's OK, naming the account as it exists on the
  // server at that moment: the pending grants in the order they were added,
  // then the pending revocations; or, for a copy, a grant of every right of
  // the held list. Each answers the refusals ("" when every write went
  // through); reportRefusals shows them to the administrator.
  QStringList SaveRightsChanges(const QString& account) const;
  QStringList GrantHeldRights(const QString& account) const;
  static void reportRefusals(const QString& account, const QStringList& refusals);

  const QString& Server() const { return server_; }

private:
  void addRight(AccountList& list, const QString& name, const QString& text);
  QString displayText(const QString& name) const;
  void writeRight(bool grant, const QString& account, const QString& right, QStringList& refusals) const;

  QString server_;
  QString account_;
};
