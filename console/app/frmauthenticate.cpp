/*
 * Collects a user name and password and hands them, with a computer name, to the NetX control's
 * Authenticate call. InitForm has to run before the window is shown, because it sets computer_,
 * which the caption, the logon call and the success message share. A failed logon leaves the
 * window open for another try, while a successful one closes it with accept().
 */
#include "console/app/frmauthenticate.h"

#include "console/core/consolecontext.h"
#include "console/core/contextids.h"
#include "console/core/formbuilder.h"
#include "console/core/texthelpers.h"

#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ui = platform::ui;

frmAuthenticate::frmAuthenticate(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmAuthenticate"), QStringLiteral("Authenticate with "), ContextIDs::kAuthenticate);
  QGroupBox* frame = form::frame(this, QStringLiteral("fraUserInfo"), QString());
  // The frame has no caption, so assistive tools get this name instead.
  frame->setAccessibleName(QStringLiteral("Credentials"));
  txtUserName = form::text(frame, QStringLiteral("txtUserName"), QStringLiteral("Username:"));
  txtPassword = form::text(frame, QStringLiteral("txtPassword"), QStringLiteral("Password:"));
  txtPassword->setEchoMode(QLineEdit::Password);
  auto* fields = new QFormLayout(frame);
  fields->addRow(form::label(frame, QStringLiteral("&Username:"), txtUserName), txtUserName);
  fields->addRow(form::label(frame, QStringLiteral("&Password:"), txtPassword), txtPassword);
  cmdLogon = form::button(this, QStringLiteral("cmdLogon"), QStringLiteral("Logon"));
  cmdCancel = form::button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
  cmdLogon->setDefault(true);
  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(cmdLogon, QDialogButtonBox::AcceptRole);
  buttons->addButton(cmdCancel, QDialogButtonBox::RejectRole);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(buttons);
  connect(cmdLogon, &QPushButton::clicked, this, &frmAuthenticate::cmdLogon_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmAuthenticate::InitForm() { InitForm(MainWindow().GetSelectedItemText()); }

void frmAuthenticate::InitForm(const QString& computer) {
  // Leading backslashes are stripped one by one, so \\SRV1 and SRV1 both end as SRV1; the caption
  // and the logon then put exactly two back in front.
  computer_ = computer;
  while (computer_.startsWith(QLatin1Char('\\'))) computer_.remove(0, 1);
  setWindowTitle(QStringLiteral("Authenticate with \\\\") + computer_);
}

void frmAuthenticate::cmdLogon_Click() {
  modMain::SetFormHourglass(*this, true);
  bool ok = false;
  const platform::com::Object& netx = console().host.NetX;
  try {
    // Without a control the && skips the call and ok stays false. A false answer and a thrown
    // Error end the same way, so the user sees one message for every kind of failure.
    ok = netx && netx.call("Authenticate", {QStringLiteral("\\\\") + computer_, txtUserName->text(), txtPassword->text()}).toBool();
  } catch (const platform::com::Error&) {
    ok = false;
  }
  if (!ok) {
    ui::MsgBox(QStringLiteral("Logon failure.  Please check your username and password and try again."), ui::vbExclamation);
    modMain::SetFormHourglass(*this, false);
    // Returning without accept() keeps the dialog and the typed text in place for a retry.
    return;
  }
  ui::MsgBox(QStringLiteral("You have been successfully authenticated as ") + txtUserName->text() +
                 QStringLiteral(" with remote machine \\\\") + computer_,
             ui::vbInformation);
  modMain::SetFormHourglass(*this, false);
  accept();
}
