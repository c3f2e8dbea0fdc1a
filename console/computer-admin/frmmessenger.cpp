/*
 * Sends a text either to a whole domain or to the computers in the list. InitForm copies the
 * domain and targets from the request before the window is shown, and cmdSend_Click picks one of
 * the two routes from the option buttons. The domain route is one send with one result, while the
 * list route sends by computer and sums up the outcome.
 */
#include "console/computer-admin/frmmessenger.h"

#include "console/computer-admin/adminnetx.h"
#include "console/computer-admin/adminwidgets.h"
#include "console/computer-admin/reportlist.h"
#include "console/computer-admin/targetlist.h"

#include "platform/ui/ui.h"
#include "console/core/formbuilder.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ui = platform::ui;

frmMessenger::frmMessenger(const ComputerWindowRequest& request, QWidget* parent) : QDialog(parent), request_(request) {
  adminwidgets::setUpWindow(*this, QStringLiteral("frmMessenger"));
  setWindowTitle(QStringLiteral("Send A Message"));
  auto* grid = new QGridLayout(this);
  optSendTo[0] = form::option(this, QStringLiteral("optSendTo"), 0, QStringLiteral("The &Entire Domain"));
  optSendTo[1] = form::option(this, QStringLiteral("optSendTo"), 1, QStringLiteral("&Selected Computers Below:"));
  // The narrower choice is the default, so a domain broadcast has to be chosen on purpose.
  optSendTo[1]->setChecked(true);
  lvComputers = new ReportList(this, QStringLiteral("lvComputers"), QStringLiteral("Selected computers"), {QStringLiteral("Computers")});
  txtMessage = new QPlainTextEdit(this);
  txtMessage->setObjectName(QStringLiteral("txtMessage"));
  txtMessage->setAccessibleName(QStringLiteral("Message"));
  // Tab moves on to the next control instead of putting a tab character into the message.
  txtMessage->setTabChangesFocus(true);
  txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  cmdSend = form::button(this, QStringLiteral("cmdSend"), QStringLiteral("Send"));
  cmdSend->setDefault(true);
  cmdCancel = form::button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
  grid->addWidget(new QLabel(QStringLiteral("Send To:"), this), 0, 0);
  grid->addWidget(optSendTo[0], 1, 0);
  grid->addWidget(optSendTo[1], 2, 0);
  grid->addWidget(lvComputers, 3, 0);
  grid->addWidget(form::label(this, QStringLiteral("&Message:"), txtMessage), 0, 1);
  grid->addWidget(txtMessage, 1, 1, 3, 1);
  grid->addWidget(new QLabel(QStringLiteral("* The messenger service on targeted machines must be running to receive this message."), this), 4, 0, 1, 2);
  grid->addWidget(adminwidgets::pictureLegend(this, QStringLiteral("Indicates successful message delivery"),
                                              QStringLiteral("Indicates unsuccessful message delivery")),
                  5, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdSend);
  buttons->addWidget(cmdCancel);
  grid->addLayout(buttons, 6, 0, 1, 2);
  connect(cmdSend, &QPushButton::clicked, this, &frmMessenger::cmdSend_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
}

// Must run before a send, as domain_ is empty until then and the broadcast address is built from
// it.
void frmMessenger::InitForm(frmMessenger* frmMsg) {
  domain_ = request_.domain;
  self_ = frmMsg;
  targetlist::fill(*lvComputers, request_.targets);
  optSendTo[0]->setText(QStringLiteral("The &Entire ") + domain_ + QStringLiteral(" Domain"));
  // The same wording without the ampersand, which only marks the shortcut key in the visible
  // caption.
  optSendTo[0]->setAccessibleName(QStringLiteral("The Entire ") + domain_ + QStringLiteral(" Domain"));
  adminwidgets::centreOn(*this, request_.owner);
}

void frmMessenger::cmdSend_Click() {
  // Clears the result pictures of an earlier send, so old outcomes aren't mistaken for new ones.
  targetlist::resetPictures(*lvComputers);
  setCursor(Qt::WaitCursor);
  // Lets the cleared rows and the wait cursor appear before the sends block the thread.
  QCoreApplication::processEvents();
  const QString text = txtMessage->toPlainText();
  if (optSendTo[0]->isChecked()) {
    // The asterisk after the name addresses the domain instead of one computer: for a domain SALES
    // the target is "SALES*".
    const bool sent = adminnetx::SendMessage(domain_ + QLatin1Char('*'), text);
    if (sent) ui::MsgBox(QStringLiteral("Your message was broadcast successfully to the entire domain."), ui::vbInformation);
    else ui::MsgBox(QStringLiteral("Your message could not be broadcast to the domain."), ui::vbExclamation);
    unsetCursor();
    // Only a successful broadcast closes the window; after a failure the text stays for another
    // try.
    if (sent) close();
    return;
  }
  // The lambda's answer for a computer decides whether it counts as succeeded or failed. The same
  // text, read once above, goes to each.
  const targetlist::Tally tally =
      targetlist::run(*lvComputers, [&](const QString& computer) { return adminnetx::SendMessage(computer, text); });
  // With 5 rows and 3 successes the message reports 5 selected, 3 received and 2 not. The window
  // stays open, so the rows can be checked.
  ui::MsgBox(QString::number(tally.rows) + QStringLiteral(" computers selected to receive message:  ") + QString::number(tally.succeeded) +
                 QStringLiteral(" received the message, ") + QString::number(tally.failed) +
                 QStringLiteral(" could not receive the message."),
             ui::vbInformation);
  unsetCursor();
}
