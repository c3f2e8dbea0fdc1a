// frmADObjectSelector ("Add a New Active Directory Object"): the kind of a
// new directory object. OK hands the chosen entry back in capital letters
// ("COMPUTER", "FILE SHARE", ...); Cancel hands back nothing. The main
// window then runs its own creation command for the kind.
#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

class frmADObjectSelector : public QDialog {
  Q_OBJECT

public:
  explicit frmADObjectSelector(QWidget* parent = nullptr);

  QLabel* lblCreate = nullptr;
  QComboBox* lstADObjects = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  // The answer: empty until OK.
  QString ADObjectSelected;

  void cmdOK_Click();
};
