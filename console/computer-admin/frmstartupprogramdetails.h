// One start-up program, opened modal from a start-up list of the computer
// properties window: up to three labelled facts, the path of its file (which
// the user may correct), and the actions to view the file's properties,
// delete the file and delete the registry entries that start it. Both
// deletions pass frmDeletionWarning.
#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// What a start-up list hands over. The key, value and file lists are kept
// as lists: a name read from the computer may hold a comma.
struct StartupObjectDetails {
  QString Label1, Label2, Label3;
  QString Text1, Text2, Text3;
  QString ObjectPath;
  QString Instructions;
  quint32 RegHive = 0;           // Didovov::HKEY_LOCAL_MACHINE or HKEY_USERS; 0: no registry entries
  QStringList RegKey;            // keys below the hive
  QStringList RegValueToDelete;  // value i of key i; empty: the keys themselves go
  QStringList FileToDelete;
  QString ComputerName;          // bare
};

class frmStartupProgramDetails : public QDialog {
  Q_OBJECT

public:
  explicit frmStartupProgramDetails(QWidget* parent = nullptr);

  void InitForm(const StartupObjectDetails& details);

  void cmdViewObjProps_Click();
  void cmdDeleteFile_Click();
  void cmdDeleteReg_Click();

private:
  QLabel* lblParam[3] = {};
  QLineEdit* txtParam[3] = {};
  QPlainTextEdit* txtPathToObject = nullptr;
  QPushButton* cmdViewObjProps = nullptr;
  QPushButton* cmdDeleteReg = nullptr;
  QPushButton* cmdDeleteFile = nullptr;
  QLabel* lblInstructions = nullptr;
  StartupObjectDetails details_;
};
