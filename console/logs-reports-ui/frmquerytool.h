// frmQueryTool: "Corvana Database Query Tool", the modeless window in which
// the administrator searches a report database: choose the file, a table,
// up to five conditions joined by AND or OR; search, search within the
// results, reset. The work is modQueryTool's; this window holds the controls
// and decides which are usable at each step. One shared instance: the main
// window's menu shows it, and showing it again brings it forward.
#pragma once

#include <QDialog>
#include <QPointer>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;

class frmQueryTool : public QDialog {
  Q_OBJECT
public:
  explicit frmQueryTool(QWidget* owner = nullptr);

  // Shows the shared instance, loading it first when it is not loaded.
  static frmQueryTool* showShared(QWidget* owner);
  static frmQueryTool* sharedInstance();
  // Shows the window on its own, on the database at path, until it closes.
  static int runAlone(const QString& path);

  // Event handlers, by the controls' names.
  void txtDatabase_Change();
  void cmbObjectType_Click();
  void cmdBrowse_Click();
  void cmdAdd_Click();
  void cmdDelete_Click();
  void cmdList_Click();
  void cmdSearch_Click();
  void cmdSearchResults_Click();
  void cmdReset_Click();
  void cmdClose_Click();

  QGroupBox* fraDatabase;
  QLineEdit* txtDatabase;
  QPushButton* cmdBrowse;
  QGroupBox* fraObjectType;
  QComboBox* cmbObjectType;
  QGroupBox* fraProperties;
  QComboBox* cmbProperties;
  QComboBox* cmbComparison;
  QLineEdit* txtProperties;
  QComboBox* cmbValues;
  QToolButton* cmdList;
  QToolButton* cmdAdd;
  QToolButton* cmdDelete;
  QListWidget* lstProperties;
  QGroupBox* fraConcatination;
  QRadioButton* optAndOrMode[2];
  QGroupBox* fraResults;
  QTreeWidget* lvwResults;
  QPushButton* cmdSearch;
  QPushButton* cmdSearchResults;
  QPushButton* cmdReset;
  QProgressBar* pgbStatus;
  QPushButton* cmdClose;

protected:
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

private:
  void EnableControlGroup(int group, bool enabled);
  void SetGroupBackColor(QWidget* control, bool enabled);
  void UpdateConditionButtons();
  void fitColumns();
  // Runs a search with the hourglass; while it runs the window takes no
  // other command, and closing it stops the search.
  void runBusy(const std::function<void()>& search);
  bool busy_ = false;
  bool stopRequested_ = false;
  bool closeAfterSearch_ = false;
};

namespace logsreports {
// Registers the query tool's opener with the main window (ObjectWindow::QueryTool).
void registerQueryToolWindow();
}  // namespace logsreports
