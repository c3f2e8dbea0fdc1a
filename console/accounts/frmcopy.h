// The copy dialog: a new user from the selected user, or a new group from
// the selected group. It checks the few fields it asks for, then has the
// user or group dialog load the selected account unseen and create the copy.
#pragma once

#include "console/main-window/objectwindows.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmCopy : public QDialog {
  Q_OBJECT

public:
  explicit frmCopy(QWidget* parent = nullptr);

  // 1 copies a user, 2 a group.
  void InitForm(qint32 ObjectType);
  // How the copy goes to the main window's list; handed on to the user or group dialog.
  ListHandBack listHandBack;

  static constexpr int kLabels = 7, kBoxes = 6;
  QLabel* lblCopyParam[kLabels] = {};
  QLineEdit* txtCopyParam[kBoxes] = {};
  QComboBox* lstHomeDrive = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  void cmdOK_Click();

private:
  bool ValidateUserCopy();
  bool ValidateGroupCopy();
  bool copySelectedUser();
  bool copySelectedGroup();
  // True when an item of the main window's list has that text (any case).
  static bool IsNameInObjectList(const QString& name);

  qint32 CopyObjectType = 0;
  QString selectedText_;
};
