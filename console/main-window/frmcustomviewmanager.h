// "Manage Custom Computer View": edits the custom computer list on a copy
// loaded from "cc.dat" when the dialog opens; OK writes the copy back,
// Cancel drops it. Shown modal from the Options menu.
#pragma once

#include <QDialog>
#include <QSet>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class frmCustomViewManager : public QDialog {
  Q_OBJECT

public:
  explicit frmCustomViewManager(QWidget* parent = nullptr);

  QLineEdit* txtAddComputer;
  QRadioButton* optOSType[2];   // 0 Windows 95/98/Millenium, 1 the NT family
  QPushButton* cmdAdd;
  QTreeWidget* lvwComputers;
  QPushButton* cmdRemove;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

  void cmdAdd_Click();
  void cmdRemove_Click();
  void cmdOK_Click();

private:
  void Form_Load();
  void LoadCustomComputers();
  bool SaveCustomComputers();
  void addItem(const QString& name, bool win9x);

  QString fileName_;
  QSet<QString> keys_;   // the listed names' keys
};
