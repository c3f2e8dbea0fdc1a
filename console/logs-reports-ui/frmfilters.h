// "Create a Filter": the modal dialog in which the administrator says which
// records the log viewer keeps. OK writes the viewer's filter variables and
// FilterEnabled True; Cancel writes FilterEnabled False and nothing else.
#pragma once

#include <QDialog>

struct EventFilter;
class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmFilters : public QDialog {
  Q_OBJECT

public:
  explicit frmFilters(QWidget* parent = nullptr);

  // Keeps the viewer's filter and starts with the date range off.
  void InitForm(EventFilter* frmLog);

  void optFilterByDate_Click(int index);
  void EnableDateRange();
  void DisableDateRange();
  void cmdOK_Click();
  void cmdCancel_Click();

  QRadioButton* optFilterByDate[2] = {};
  QDateTimeEdit* dtBegin = nullptr;
  QDateTimeEdit* dtEnd = nullptr;
  QLabel* lblBeginDate = nullptr;
  QLabel* lblEndDate = nullptr;
  QLineEdit* txtSource = nullptr;
  QLineEdit* txtCategory = nullptr;
  QLineEdit* txtUser = nullptr;
  QLineEdit* txtComputer = nullptr;
  QLineEdit* txtEventID = nullptr;
  QCheckBox* chkType[5] = {};
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

private:
  void setDateRange(bool on);
  EventFilter* frmLog_ = nullptr;
};
