// The network message window: a pop-up message to every computer of the
// current domain at once, or to each computer selected in the main window,
// whose rows then show whether it took the message.
#pragma once

#include "console/main-window/computerwindows.h"

#include <QDialog>

class ReportList;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class frmMessenger : public QDialog {
  Q_OBJECT

public:
  explicit frmMessenger(const ComputerWindowRequest& request, QWidget* parent = nullptr);

  void InitForm(frmMessenger* frmMsg);

  QRadioButton* optSendTo[2] = {};
  ReportList* lvComputers = nullptr;
  QPlainTextEdit* txtMessage = nullptr;
  QPushButton* cmdSend = nullptr;
  QPushButton* cmdCancel = nullptr;

  void cmdSend_Click();

private:
  ComputerWindowRequest request_;
  QString domain_;
  frmMessenger* self_ = nullptr;
};
