// The "Add New Computer Account" dialog: one computer account in the
// current domain, either as a trust account on the primary controller (the
// NT way) or as a directory object of class "Computer" in a container (the
// directory way: in single-organizational-unit mode, or when the main window
// shows the organizational-unit tree).
#pragma once

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmAddMachineAccounts : public QDialog {
  Q_OBJECT

public:
  explicit frmAddMachineAccounts(QWidget* parent = nullptr);

  // Takes the current domain, its controller, its kind and (in the
  // organizational-unit view) the container shown, as they are now.
  void InitForm();

  QLineEdit* txtAccountName = nullptr;
  QGroupBox* fraType = nullptr;
  QRadioButton* optWorkstationServer = nullptr;
  QRadioButton* optBDC = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  void cmdOK_Click();

  // The password a new trust account is given: random, never derived from
  // the account's name.
  static QString newAccountPassword();

private:
  void InitializeComputerDialog();
  bool createInDirectory(const QString& name);
  bool createOnController(const QString& name);
  // After Retry/Cancel on a failure: false when the dialog closed.
  bool retryOrClose(const QString& text);
  void afterCreation(const QString& name);

  QString domainName_, pdcName_, ouContainer_;
  qint32 domainType_ = 0;
};
