/*
 * Checks a new password typed twice and copies it into a line edit that belongs to the caller.
 * InitForm has to run before the dialog is used: it supplies both the target box and the minimum
 * length that cmdOK_Click tests. Without it, two equal non-empty entries would be accepted and
 * written nowhere.
 */
#include "console/accounts/frmchangepassword.h"

#include "console/accounts/accountnetx.h"

#include "console/core/formbuilder.h"

#include "platform/com/error.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmChangePassword::frmChangePassword(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmChangePassword"), QStringLiteral("Set New Password"), 0);
  auto* content = new QWidget(this);
  txtNewPassword = form::text(content, QStringLiteral("txtNewPassword"), QStringLiteral("New Password"));
  txtConfirmPassword = form::text(content, QStringLiteral("txtConfirmPassword"), QStringLiteral("Confirm Password"));
  for (QLineEdit* box : {txtNewPassword, txtConfirmPassword}) box->setEchoMode(QLineEdit::Password);
  auto* layout = new QFormLayout(content);
  layout->addRow(form::label(content, QStringLiteral("&New Password:"), txtNewPassword), txtNewPassword);
  layout->addRow(form::label(content, QStringLiteral("&Confirm:"), txtConfirmPassword), txtConfirmPassword);
  form::addOkCancel(*this, content, cmdOK, cmdCancel);
  connect(cmdOK, &QPushButton::clicked, this, &frmChangePassword::cmdOK_Click);
}

void frmChangePassword::InitForm(const QString& PDCName, const QString& DomainName, QLineEdit* txtPassword) {
  server_ = PDCName;
  domain_ = DomainName;
  target_ = txtPassword;
  setWindowTitle(QStringLiteral("Set New Password"));
  try {
    // A false result and a thrown error both end at 0, which turns the length check off, since no
    // text is shorter than 0.
    if (!accountnetx::GetAccountPolicy1(PDCName, minLength_)) minLength_ = 0;
  } catch (const platform::com::Error&) {
    minLength_ = 0;   // no policy to ask: the server's own check still holds at OK
  }
}

void frmChangePassword::cmdOK_Click() {
  const QString password = txtNewPassword->text();
  if (password.isEmpty()) {
    form::warn(QStringLiteral("You must enter a new password to continue."));
    txtNewPassword->setFocus();
    return;
  }
  if (txtConfirmPassword->text().isEmpty()) {
    form::warn(QStringLiteral("You must confirm the new password to continue."));
    txtConfirmPassword->setFocus();
    return;
  }
  // The comparison is exact: case and trailing spaces count, so "Secret1" and "secret1" do not
  // match.
  if (txtConfirmPassword->text() != password) {
    form::warn(QStringLiteral("The confirming password does not match.  Please try again."));
    txtConfirmPassword->setFocus();
    return;
  }
  // With a minimum of 8, seven characters are refused and eight pass.
  if (password.size() < minLength_) {
    form::warn(QStringLiteral("The new password must confirm to the domain/computer account policy of being ") +
               QString::number(minLength_) + QStringLiteral(" characters long or greater.  Please try again."));
    txtNewPassword->setFocus();
    return;
  }
  // The pointer turns null if the box is destroyed while this dialog is open; the dialog then
  // closes without writing.
  if (target_) target_->setText(password);
  accept();
}
