/*
 * Builds the progress window and links its timer and button to the run. The timer's event calls
 * the Reporter's run on this window's thread, and the run reports back through the status and
 * progress methods. Cancelling only sets a flag in the engine and closes the window, so the run
 * has to look at that flag itself.
 */
#include "reporter/progress/frmmain.h"

#include "reporter/engine.h"
#include "reporter/reporter.h"

#include "platform/runtime/rounding.h"

#include <QDateTime>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace reporter {

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

}  // namespace

frmMain::frmMain(Engine& engine) : engine_(engine) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(kAppTitle);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
  // Closing deletes the window, so a plain pointer to it must not be kept across a cancel.
  setAttribute(Qt::WA_DeleteOnClose);

  Label1 = label(this, "Label1", QStringLiteral("Status:"));
  lblStatus = label(this, "lblStatus", QString());
  lblStatus->setAccessibleName(QStringLiteral("Status"));
  lblStatus->setMinimumWidth(380);
  lblProgress = label(this, "lblProgress", QStringLiteral("Progress:"));
  prgMain = new QProgressBar(this);
  prgMain->setObjectName(QStringLiteral("prgMain"));
  prgMain->setRange(0, 100);
  prgMain->setValue(0);
  prgMain->setTextVisible(false);
  prgMain->setAccessibleName(QStringLiteral("Progress"));
  lblPctComplete = label(this, "lblPctComplete", QString());
  lblPctComplete->setAccessibleName(QStringLiteral("Percent complete"));
  cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setAccessibleName(QStringLiteral("Cancel"));
  connect(cmdCancel, &QPushButton::clicked, this, &frmMain::cmdCancel_Click);

  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(lblStatus, 0, 1, 1, 2);
  grid->addWidget(lblProgress, 1, 0);
  grid->addWidget(prgMain, 1, 1);
  grid->addWidget(lblPctComplete, 1, 2);
  grid->addWidget(cmdCancel, 2, 2);
  grid->setColumnStretch(1, 1);
  // Taken once the layout is filled; the status label is still empty here, so its minimum width is
  // what reserves room for later texts.
  setFixedSize(sizeHint());

  JQTTimer1 = new QTimer(this);
  JQTTimer1->setObjectName(QStringLiteral("JQTTimer1"));
  JQTTimer1->setSingleShot(true);
  connect(JQTTimer1, &QTimer::timeout, this, &frmMain::TimerFired);
}

void frmMain::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // For the start-up benchmark: when the window first shows, as milliseconds
  // since the epoch, into the file it names.
  const QString mark = qEnvironmentVariable("CORVANA_BENCH_SHOWN_FILE");
  // The exists() test keeps the time of the first showing when the window is shown again.
  QFile file(mark);
  if (!mark.isEmpty() && !file.exists() && file.open(QIODevice::WriteOnly))
    file.write(QByteArray::number(QDateTime::currentMSecsSinceEpoch()));
}

void frmMain::setReporter(Reporter* reporter) { reporter_ = reporter; }

void frmMain::StartReportTimer(qint32 value) { JQTTimer1->start(value); }

void frmMain::TimerFired() {
  // The QPointer turns null when the Reporter is destroyed, so a late timer event then does
  // nothing.
  if (reporter_) reporter_->RunReport();
}

void frmMain::cmdCancel_Click() {
  // The flag lives in the engine and so outlasts the window that close() gets rid of.
  engine_.CancelRequested = true;
  close();
}

void frmMain::ShowStatus(const QString& text) {
  lblStatus->setText(text);
  // Paints at once, because a run busy on this thread does not return to the event loop that would
  // deliver a queued update.
  lblStatus->repaint();
}

void frmMain::ShowProgress(qint32 itemNumber, qint32 objectTotal, const QString& status) {
  // 1 of 8 is 12.5 and gives 12, 3 of 8 is 37.5 and gives 38; a total of zero gives 0 instead of a
  // division by zero.
  const int percent = objectTotal > 0 ? int(platform::runtime::roundHalfEven(double(itemNumber) / objectTotal * 100.0)) : 0;
  prgMain->setValue(percent);
  prgMain->repaint();
  ShowStatus(status);
  // Read back from the bar, which ignores a value outside 0 to 100, so text and bar agree.
  lblPctComplete->setText(QString::number(prgMain->value()) + QLatin1Char('%'));
  lblPctComplete->repaint();
}

}  // namespace reporter
