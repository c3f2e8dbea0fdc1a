// Logging on to a remote computer with another account: the user name and
// password go to the Lanbridge control's Authenticate and nowhere else.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

class frmAuthenticate : public QDialog {
  Q_OBJECT

public:
  explicit frmAuthenticate(QWidget* parent = nullptr);

  // Targets the main window's selected computer and captions the window
  // after it; the caller then shows the window.
  void InitForm();
  // The same for a computer named by the caller (the ping gate's reply names
  // the computer it pinged); "\\" in front is dropped.
  void InitForm(const QString& computer);

  QLineEdit* txtUserName;
  QLineEdit* txtPassword;
  QPushButton* cmdLogon;
  QPushButton* cmdCancel;

  void cmdLogon_Click();

private:
  QString computer_;
};
