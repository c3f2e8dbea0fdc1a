// The add-on utility manager: up to ten command lines, each with a menu
// name, edited on a working copy of the add-on table. OK writes the table,
// the product key's add-on values and the menus; Cancel drops the copy.
#pragma once

#include "console/core/menutables.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class frmAddOnManager : public QDialog {
  Q_OBJECT

public:
  explicit frmAddOnManager(QWidget* parent = nullptr);

  QListWidget* lstAddOns;
  QToolButton* udAddOnsUp;     // the up arrow of udAddOns
  QToolButton* udAddOnsDown;   // the down arrow of udAddOns
  QPushButton* cmdCreate;
  QPushButton* cmdDelete;
  QPushButton* cmdEdit;
  QPushButton* cmdSubmit;
  QLineEdit* txtDisplayName;
  QLineEdit* txtCommandLine;
  QPushButton* cmdBrowse;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

  void lstAddOns_Click();
  void cmdCreate_Click();
  void cmdEdit_Click();
  void cmdSubmit_Click();
  void cmdDelete_Click();
  void cmdBrowse_Click();
  void udAddOns_Move(int step);   // -1 up, +1 down
  void cmdOK_Click();

  // The working copy: entries 1 to count.
  int count() const { return count_; }
  const AddOnUtility& entry(int n) const { return entries_[n]; }

private:
  enum class State { Idle, Creating, Editing };

  void EnableCommandButtons();
  void EnableListControls();
  void DisableListControls();
  void UnlockEditFields();
  void LockEditFields();
  void ClearEditFields();
  void LoadAddOnTable();
  void FillAddOnList();
  void showSelected();
  void undo(QPushButton* toggled, const QString& caption);

  State state_ = State::Idle;
  std::array<AddOnUtility, MenuTables::kAddOns + 1> entries_;
  int count_ = 0;
};
