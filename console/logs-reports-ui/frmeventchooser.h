// "Choose an Event Log to Open": an active log of the main window's selected
// computer or a saved log file, and whether to see the newest or the oldest
// records first. OK hands the choice to a new log viewer and closes.
#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class frmLogView;

class frmEventChooser : public QDialog {
  Q_OBJECT

public:
  explicit frmEventChooser(QWidget* parent = nullptr);

  // The computer (the selected list item's text), the current domain and
  // "\\" + its primary domain controller, as the main window's command had them.
  void InitForm(frmEventChooser* frmEvent, const QString& computer, const QString& domain, const QString& pdc);
  bool ValidateFormFields();

  void optActiveLog_Click();
  void optSavedLog_Click();
  void cmdBrowse_Click();
  void cmdOK_Click();

  QGroupBox* fraActiveEventLog = nullptr;
  QRadioButton* optActiveLog = nullptr;
  QComboBox* cmbActiveLogType = nullptr;
  QGroupBox* fraSavedEventLog = nullptr;
  QRadioButton* optSavedLog = nullptr;
  QLineEdit* txtFileName = nullptr;
  QPushButton* cmdBrowse = nullptr;
  QComboBox* cmbSavedLogType = nullptr;
  QRadioButton* optViewEvents[2] = {};
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  // The viewer the last OK opened (tests read it); null before.
  frmLogView* openedViewer() const { return viewer_; }

private:
  void chooseSource(bool active);

  QString domain_, computer_, pdc_;
  bool optionGuard_ = true;
  frmLogView* viewer_ = nullptr;
};
