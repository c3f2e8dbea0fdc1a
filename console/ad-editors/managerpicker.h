// The manager tab of the directory sheets: the current manager of the bound
// object (a user or contact, by distinguished name), and a picker that
// chooses another from the contacts and users of any domain of the forest.
// The choice stays pending until the sheet's OK writes it.
#pragma once

#include "console/ad-editors/sheetcontext.h"

#include "platform/com/object.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The captions of one sheet's manager tab.
struct ManagerCaptions {
  QString frame, tab, current, change, clear, set, abort, domain, user;
};

class ManagerPicker : public QWidget {
  Q_OBJECT

public:
  // attribute: "manager" or "managedBy".
  ManagerPicker(const SheetContext& context, QString attribute, const ManagerCaptions& captions, QWidget* parent = nullptr);

  QGroupBox* fraManager = nullptr;
  QLabel* lblManager = nullptr;
  QLineEdit* txtManager = nullptr;
  QPushButton* cmdChange = nullptr;
  QPushButton* cmdClear = nullptr;
  QLabel* lblDomain = nullptr;
  QComboBox* lstDomain = nullptr;
  QLabel* lblUser = nullptr;
  QComboBox* lstUsers = nullptr;
  QPushButton* cmdSet = nullptr;
  QPushButton* cmdAbort = nullptr;

  // Loads the current manager of the object.
  void InitializeManager(const platform::com::Object& object);
  // Queues the pending manager: nothing when it is the loaded one, a put of
  // a chosen one, a clear (when set) of an emptied one. Errors are ignored.
  void WriteManager(const platform::com::Object& object) const;

  QString loadedManager() const { return loaded_; }
  QString pendingManager() const { return pending_; }

  void cmdChange_Click();
  void lstDomain_Click();
  void cmdSet_Click();
  void cmdAbort_Click();
  void cmdClear_Click();

  // The name shown for a manager's distinguished name: its relative name's value.
  static QString shownName(const QString& dn);

private:
  void showPicker(bool on);

  const SheetContext& context_;
  QString attribute_;
  QString loaded_, pending_;
  bool filling_ = false;   // Change is filling the domain list
};
