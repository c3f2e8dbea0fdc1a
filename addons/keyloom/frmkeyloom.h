// frmKeyloom: the add-on's one window. Three tabs: the SID of an account, the
// account of a SID, and the export of a computer's users and groups with
// their SIDs to a text file, a database file or an ODBC data source.
#pragma once

#include "platform/com/object.h"

#include <QDialog>

#include <array>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

class frmKeyloom : public QDialog {
  Q_OBJECT

public:
  // The window as it loads: the Lanbridge control created (a failure raises
  // com::Error), the help bound, the database-file option applied, the first
  // tab shown.
  explicit frmKeyloom(QWidget* parent = nullptr);
  ~frmKeyloom() override;

  // The file formats of the export tab, by option index.
  enum FileFormat { ffDatabase = 0, ffText = 1, ffOdbc = 2 };

  QTabWidget* tabMain;
  QLabel* lblStatus;
  QProgressBar* prgExport;
  QPushButton* cmdClose;
  // First tab.
  QComboBox* txtServerName;
  QLineEdit* txtAccountName;
  QPushButton* cmdLookupSID;
  QLineEdit* txtSID;
  // Second tab.
  QComboBox* txtServerName2;
  QLineEdit* txtTargetSID;
  QPushButton* cmdLookupAccountName;
  QLineEdit* txtLookupAccountName;
  // Third tab.
  std::array<QRadioButton*, 3> optFileFormat;
  QGroupBox* fraFileName;
  QLineEdit* txtPathFileName;
  QPushButton* cmdBrowse;
  QGroupBox* fraTableName;
  QLineEdit* txtTableName;
  QGroupBox* fraUserName;
  QLineEdit* txtUserName;
  QGroupBox* fraPassword;
  QLineEdit* txtPassword;
  QComboBox* txtSourceServer;
  QPushButton* cmdBeginExport;

  // NetX, the window's Lanbridge control.
  const platform::com::Object& NetX() const { return netX_; }
  // The three computer lists: the SID lookup's, the account lookup's, the export's.
  std::array<QComboBox*, 3> computerLists() const { return {txtServerName, txtServerName2, txtSourceServer}; }
  // The selected file-format option.
  int fileFormat() const;

  // The status line's text, painted at once.
  void SetStatus(const QString& text);

  void cmdLookupSID_Click();
  void cmdLookupAccountName_Click();
  void optFileFormat_Click(int Index);
  void cmdBrowse_Click();
  void cmdBeginExport_Click();   // the export run (exportrun.cpp)
  void mnuHelpAbout_Click();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The account of a SID typed as text, asked of ServerName; false when it
  // cannot be found (or the text cannot be passed on).
  bool SidStringToName(const QString& ServerName, QString& AccountName, const QString& SidText);
  void buildMenus();
  QWidget* buildLookupSidTab();
  QWidget* buildLookupAccountTab();
  QWidget* buildExportTab();

  platform::com::Object netX_;
  bool exporting_ = false;
};
