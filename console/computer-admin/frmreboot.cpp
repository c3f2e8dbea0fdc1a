/*
 * Builds a dialog that sends one shutdown or restart request to each computer in a list and then
 * reports the tally. The constructor lays out the fields and copies the request it is given;
 * InitForm must follow, since it supplies the message text and the computer rows. The click
 * handler checks the delay, reads the fields once, and hands targetlist::run a callback that
 * returns success or failure for one computer. Input errors leave the window open for another try,
 * while a finished run closes it even if some computers failed.
 */
#include "console/computer-admin/frmreboot.h"

#include "console/computer-admin/adminwidgets.h"
#include "console/computer-admin/reportlist.h"
#include "console/computer-admin/targetlist.h"

#include "platform/runtime/rounding.h"
#include "platform/system/shutdown.h"
#include "platform/ui/ui.h"
#include "console/core/formbuilder.h"
#include "console/core/machine.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace ui = platform::ui;

// The request is copied into request_ because InitForm reads its targets and owner after
// construction. The computer list and the message box are still empty when the constructor ends.
frmReboot::frmReboot(const ComputerWindowRequest& request, QWidget* parent) : QDialog(parent), request_(request) {
  adminwidgets::setUpWindow(*this, QStringLiteral("frmReboot"));
  auto* grid = new QGridLayout(this);
  lvComputers = new ReportList(this, QStringLiteral("lvComputers"), QStringLiteral("Computers Being Shutdown"), {QStringLiteral("Computers")});
  RebootMessageText = new QPlainTextEdit(this);
  RebootMessageText->setObjectName(QStringLiteral("RebootMessageText"));
  RebootMessageText->setAccessibleName(QStringLiteral("Message to Logged-On Users"));
  // Without this, Tab would type a tab character into the message, and keyboard users could not
  // leave the box with it.
  RebootMessageText->setTabChangesFocus(true);
  TimeToLiveText = form::text(this, QStringLiteral("TimeToLiveText"), QStringLiteral("Shutdown in seconds"));
  // Five characters hold the largest accepted delay, 1200, and also short fractions such as 12.5.
  TimeToLiveText->setMaxLength(5);
  TimeToLiveText->setText(QStringLiteral("15"));
  ForceAppCheck = form::check(this, QStringLiteral("ForceAppCheck"), QStringLiteral("&Do Not Allow User to Save Work"));
  RebootCheck = form::check(this, QStringLiteral("RebootCheck"), QStringLiteral("&Reboot System After Shutdown"));
  RebootCheck->setChecked(true);
  cmdShutdown = form::button(this, QStringLiteral("cmdShutdown"), QStringLiteral("Shutdown"));
  // As the default button, Shutdown also fires when Enter is pressed in the seconds field.
  cmdShutdown->setDefault(true);
  cmdCancel = form::button(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));

  grid->addWidget(form::label(this, QStringLiteral("&Computers Being Shutdown:"), lvComputers), 0, 0);
  // The list spans rows 1 to 5 of column 0, beside the message, delay, check boxes and legend in
  // columns 1 to 3. A row added on the right needs a larger span here and a lower button row.
  grid->addWidget(lvComputers, 1, 0, 5, 1);
  grid->addWidget(form::label(this, QStringLiteral("&Message to Logged-On User(s):"), RebootMessageText), 0, 1, 1, 3);
  grid->addWidget(RebootMessageText, 1, 1, 1, 3);
  grid->addWidget(form::label(this, QStringLiteral("&Shutdown in:"), TimeToLiveText), 2, 1);
  grid->addWidget(TimeToLiveText, 2, 2);
  grid->addWidget(new QLabel(QStringLiteral("seconds"), this), 2, 3);
  grid->addWidget(ForceAppCheck, 3, 1, 1, 3);
  grid->addWidget(RebootCheck, 4, 1, 1, 3);
  grid->addWidget(adminwidgets::pictureLegend(this, QStringLiteral("Indicates successful shutdown"),
                                              QStringLiteral("Indicates unsuccessful shutdown")),
                  5, 1, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdShutdown);
  buttons->addWidget(cmdCancel);
  grid->addLayout(buttons, 6, 0, 1, 4);
  connect(cmdShutdown, &QPushButton::clicked, this, &frmReboot::cmdShutdown_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
}

void frmReboot::InitForm(frmReboot* frmReb) {
  self_ = frmReb;
  setWindowTitle(QStringLiteral("Shutdown/Restart Computer(s)"));
  RebootMessageText->setPlainText(QStringLiteral("User ") + modMain::GetCurrentUserName() + QStringLiteral(" from computer ") +
                                  modMain::GetLocalComputerName() + QStringLiteral(" is shutting down your computer for maintenance."));
  targetlist::fill(*lvComputers, request_.targets);
  adminwidgets::centreOn(*this, request_.owner);
}

// Each way out of this method has to call unsetCursor itself, because nothing restores the wait
// cursor automatically.
void frmReboot::cmdShutdown_Click() {
  setCursor(Qt::WaitCursor);
  // Handles pending events now, so that the wait cursor can appear before the requests keep the
  // event loop waiting.
  QCoreApplication::processEvents();
  bool numeric = false;
  const double delay = TimeToLiveText->text().trimmed().toDouble(&numeric);
  if (!numeric) {
    ui::MsgBox(QStringLiteral("You have typed a non-numeric value in the Shutdown Time field.  Please try again."), ui::vbExclamation);
    TimeToLiveText->setFocus();
    unsetCursor();
    return;
  }
  // Both ends are allowed, so 0 and 1200 pass and 1200.5 does not. The test comes before rounding
  // and keeps negative values away from the unsigned conversion below.
  if (delay > 1200 || delay < 0) {
    ui::MsgBox(QStringLiteral("The Shutdown Time interval must be between 0 and 1200 seconds.  Please try again."), ui::vbExclamation);
    TimeToLiveText->setFocus();
    unsetCursor();
    return;
  }
  const quint32 seconds = quint32(platform::runtime::roundHalfEven(delay));
  const QString message = RebootMessageText->toPlainText();
  const bool force = ForceAppCheck->isChecked(), restart = RebootCheck->isChecked();
  // The callback borrows message, seconds, force and restart by reference, so it may be called
  // only while this method runs. Those values were read beforehand, which gives each computer the
  // same request.
  const targetlist::Tally tally = targetlist::run(*lvComputers, [&](const QString& computer) {
    return platform::system::InitiateSystemShutdown(computer, message, seconds, force, restart) == platform::ERROR_SUCCESS;
  });
  ui::MsgBox(QString::number(tally.rows) + QStringLiteral(" computers selected for shutdown:  ") + QString::number(tally.succeeded) +
                 QStringLiteral(" were shutdown, ") + QString::number(tally.failed) + QStringLiteral(" could not be shutdown."),
             ui::vbInformation);
  unsetCursor();
  close();
}
