// frmMain: the engine's progress window. It holds the Reporter whose run its
// timer starts, shows the run's status and share of objects done, and its
// Cancel button asks the run to stop. Loaded hidden; the run shows it in
// verbose mode. Cancel unloads it (the run goes on; a later use of the window
// loads a new, hidden one).
#pragma once

#include <QDialog>
#include <QPointer>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace reporter {

class Engine;
class Reporter;

class frmMain : public QDialog {
  Q_OBJECT
public:
  explicit frmMain(Engine& engine);

  // The Reporter whose RunReport the timer event calls.
  void setReporter(Reporter* reporter);
  // Arms the timer (15 from Report): it fires once, on this window's thread,
  // after the call that armed it has returned. Arming it again restarts it.
  void StartReportTimer(qint32 value);

  // The status line and the share of objects done: the bar at
  // itemNumber / objectTotal * 100, halves to the even neighbour.
  void ShowStatus(const QString& text);
  void ShowProgress(qint32 itemNumber, qint32 objectTotal, const QString& status);

  QLabel* Label1;
  QLabel* lblStatus;
  QLabel* lblProgress;
  QProgressBar* prgMain;
  QLabel* lblPctComplete;
  QPushButton* cmdCancel;
  QTimer* JQTTimer1;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void cmdCancel_Click();
  void TimerFired();

  Engine& engine_;
  QPointer<Reporter> reporter_;
};

}  // namespace reporter
