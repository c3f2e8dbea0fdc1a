// The warning every permanent deletion of a start-up program passes: the
// user must tick that the deletion cannot be undone before OK goes on.
#pragma once

#include <QDialog>

class QCheckBox;

class frmDeletionWarning : public QDialog {
  Q_OBJECT

public:
  explicit frmDeletionWarning(QWidget* parent = nullptr);

  // Shows a fresh, unticked warning modal and answers DeletionWarningAccepted.
  static bool ask(QWidget* parent);
  // True only after OK with the box ticked; false when the dialog opens.
  bool DeletionWarningAccepted = false;

  void cmdOK_Click();
  void cmdCancel_Click();

private:
  QCheckBox* chkWarning = nullptr;
};
