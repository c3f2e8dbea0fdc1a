// frmSchedule: the scheduler ("AT") jobs of one computer through the
// Lanbridge control: the list with each job's frequency and status, the
// schedule of the selected job, and adding, changing and deleting jobs. On
// opening it offers to start a stopped Schedule service and set it to start
// automatically.
#pragma once

#include "console/computer-admin/inventorynetx.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;
class ReportList;

class frmSchedule : public QDialog {
  Q_OBJECT

public:
  explicit frmSchedule(QWidget* parent = nullptr);

  // Keeps the window's own reference and the computer (bare), checks the
  // Schedule service, fills the list and answers true.
  bool InitForm(frmSchedule* frmSched, const QString& computer);

  void FillScheduleList();
  void CheckScheduleService();
  void ShowJob(int row);
  void LockJobProperties();
  void UnlockJobProperties();
  void ClearJobProperties();

  void cmdAdd_Click();
  void cmdEdit_Click();
  void cmdDelete_Click();
  void cmdSubmit_Click();
  void cmdClose_Click();
  void cmdBrowse_Click();

  // The jobs of the last refill, in the order the computer listed them.
  const std::vector<inventorynetx::ATJob>& jobs() const { return jobs_; }

private:
  void addRow(const inventorynetx::ATJob& job, bool onlyJob);
  // The job of a list row (its key names it), or nullptr.
  const inventorynetx::ATJob* jobOfRow(int row) const;
  inventorynetx::ATJob gatheredJob() const;
  void setPropertiesEnabled(bool enabled);
  void setBrowsing(bool browsing);

  ReportList* lvwTasks = nullptr;
  QTimeEdit* dtTime = nullptr;
  QLineEdit* txtCommand = nullptr;
  QPushButton* cmdBrowse = nullptr;
  QCheckBox* chkDayOfWeek[7] = {};
  QCheckBox* chkDayOfMonth[31] = {};
  QCheckBox* chkRunInteractively = nullptr;
  QCheckBox* chkRunOnce = nullptr;
  QPlainTextEdit* txtWhen = nullptr;
  QPushButton *cmdAdd = nullptr, *cmdEdit = nullptr, *cmdDelete = nullptr, *cmdSubmit = nullptr, *cmdClose = nullptr;

  frmSchedule* self_ = nullptr;
  QString computer_;
  std::vector<inventorynetx::ATJob> jobs_;
};
