// The password window of the user dialog: asks for a new password twice and,
// when both agree and are long enough for the server's account policy,
// writes it into the user dialog's password box. Nothing reaches the account
// before the user dialog's OK.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QLineEdit;
class QPushButton;

class frmChangePassword : public QDialog {
  Q_OBJECT

public:
  explicit frmChangePassword(QWidget* parent = nullptr);

  // Keeps the server, the domain and the password box the confirmed password
  // goes to, and reads the server's minimum password length.
  void InitForm(const QString& PDCName, const QString& DomainName, QLineEdit* txtPassword);

  QLineEdit* txtNewPassword = nullptr;
  QLineEdit* txtConfirmPassword = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  void cmdOK_Click();
  qint32 MinimumLength() const { return minLength_; }

private:
  QString server_;
  QString domain_;
  QPointer<QLineEdit> target_;
  qint32 minLength_ = 0;
};
