// The shutdown and restart window: the computers selected in the main
// window, the message their users see, the delay, whether programs are
// closed without saving and whether the computers restart. One click asks
// every listed computer; each row shows the answer and a summary follows.
#pragma once

#include "console/main-window/computerwindows.h"

#include <QDialog>

class ReportList;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class frmReboot : public QDialog {
  Q_OBJECT

public:
  explicit frmReboot(const ComputerWindowRequest& request, QWidget* parent = nullptr);

  void InitForm(frmReboot* frmReb);

  ReportList* lvComputers = nullptr;
  QPlainTextEdit* RebootMessageText = nullptr;
  QLineEdit* TimeToLiveText = nullptr;
  QCheckBox* ForceAppCheck = nullptr;
  QCheckBox* RebootCheck = nullptr;
  QPushButton* cmdShutdown = nullptr;
  QPushButton* cmdCancel = nullptr;

  void cmdShutdown_Click();

private:
  ComputerWindowRequest request_;
  frmReboot* self_ = nullptr;
};
