// frmPrinters: the shared printers (print queues) of one computer through
// the WinNT provider: their status and jobs, the settings of the selected
// one (comment, location, data type, hours, model, print processor), and
// pausing, resuming and purging its queue.
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class ReportList;

class frmPrinters : public QDialog {
  Q_OBJECT

public:
  explicit frmPrinters(QWidget* parent = nullptr);

  // Keeps the window's own reference and the computer (bare), fills the
  // list and shows the first printer.
  void InitForm(frmPrinters* frmPrinter, const QString& computer);

  // The text of a queue's Status: one known value, or "Unknown status".
  static QString PrinterStatusText(qint32 status);
  // A time typed in the user's form ("8:00:00 AM", "17:30", "1/5/2008 8:00 AM"); invalid when it is none.
  static QDateTime textToDateTime(const QString& text);

  void FillPrinterList();
  void ShowPrinterDetails();
  void SavePrinterProperties();

  void cmdUpdate_Click();
  void cmdPause_Click();
  void cmdResume_Click();
  void cmdPurge_Click();

private:
  void operate(const char* operation);

  ReportList* lvwPrinters = nullptr;
  QLineEdit *txtModelName = nullptr, *txtComment = nullptr, *txtPortDevice = nullptr, *txtLocation = nullptr,
            *txtPrintProcessor = nullptr, *txtStartTime = nullptr, *txtFinishTime = nullptr;
  QComboBox* lstDataType = nullptr;
  QPushButton *cmdUpdate = nullptr, *cmdPause = nullptr, *cmdResume = nullptr, *cmdPurge = nullptr;
  frmPrinters* self_ = nullptr;
  QString computer_;
};
