/*
 * Shows a computer's print queues through the ADSI WinNT provider and lets the user edit, pause,
 * resume or purge them. FillPrinterList stores each queue's ADSI path as its row key, and the
 * other methods bind to the queue afresh by that key, so no COM object is held between actions.
 * Update saves the boxes and then reads the queue back; the queue operations refill the whole
 * list. InitForm has to set the computer before the first fill.
 */
#include "console/computer-admin/frmprinters.h"

#include "console/computer-admin/adminwidgets.h"
#include "console/computer-admin/reportlist.h"
#include "console/main-window/imagelists.h"
#include "console/core/formbuilder.h"

#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/runtime/locale.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace com = platform::com;
namespace ui = platform::ui;

namespace {

constexpr int kPrinterImage = 27;   // of the toolbar's images
// The computer-data category that the report button preselects.
constexpr qint32 kReportPrinters = 16;
// SetInfo's answer when the computer has no print processor of that name.
constexpr platform::HRESULT kUnknownPrintProcessor = platform::HRESULT(0x80070706);

struct StatusText {
  qint32 status;
  const char* text;
};
// A status is looked up as a whole number, not bit by bit, so a value that combines two entries
// matches neither. ShowPrinterDetails compares against the text "Printer paused"; changing that
// wording here means changing it there too.
constexpr StatusText kStatusTexts[] = {
    {0, "Printer ready"}, {1, "Printer paused"}, {2, "Deletion pending"}, {3, "Printer error"}, {4, "Paper jam"}, {5, "Paper out"},
    {6, "Needs paper fed manually"}, {7, "Paper problem"}, {8, "Printer offline"}, {0x100, "I/O currently active"},
    {0x200, "Printer is busy"}, {0x400, "Printing"}, {0x800, "Output bin is full"}, {0x1000, "Printer unavailable"},
    {0x2000, "Printer waiting"}, {0x4000, "Printer processing"}, {0x8000, "Printer initializing"}, {0x10000, "Printer warming up"},
    {0x20000, "Toner is low"}, {0x40000, "Toner is empty"}, {0x80000, "Page punt"}, {0x100000, "User intervention in progress"},
    {0x200000, "Out of memory"}, {0x400000, "Door open"}, {0x800000, "Unknown printer server"}, {0x1000000, "Power save"},
};

// Adds one captioned row to the form. A locked box can't be edited by the user but is still filled
// by ShowPrinterDetails.
QLineEdit* detailBox(QWidget* parent, const QString& name, const QString& caption, QFormLayout* layout, bool locked = false) {
  QLineEdit* box = form::text(parent, name, caption);
  if (locked) {
    box->setReadOnly(true);
    box->setBackgroundRole(QPalette::Button);
  }
  layout->addRow(form::label(parent, caption, box), box);
  return box;
}

// A date-time value as the user reads it: the time alone on the zero date.
QString dateText(const QVariant& value) { return platform::runtime::generalDate(value.toDateTime()); }

}  // namespace

frmPrinters::frmPrinters(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmPrinters"), QStringLiteral("Printers on"), 0);
  auto* layout = new QVBoxLayout(this);
  lvwPrinters = new ReportList(this, QStringLiteral("lvwPrinters"), QStringLiteral("Shared printers"),
                               {QStringLiteral("Name"), QStringLiteral("Status"), QStringLiteral("Jobs In Queue")});
  // Rows carry only an image number; this function turns it into a toolbar picture when one is
  // needed.
  lvwPrinters->rows().setIconSource([](int position) { return imglstToolbar().icon(position); });
  layout->addWidget(lvwPrinters, 1);

  QGroupBox* frame = form::frame(this, QStringLiteral("fraPrinters"), QStringLiteral("&Shared Printers:"));
  auto* details = new QFormLayout(frame);
  txtModelName = detailBox(frame, QStringLiteral("txtModelName"), QStringLiteral("&Model Name:"), details, true);
  txtComment = detailBox(frame, QStringLiteral("txtComment"), QStringLiteral("Comm&ent:"), details);
  txtPortDevice = detailBox(frame, QStringLiteral("txtPortDevice"), QStringLiteral("P&ort / Device:"), details, true);
  txtLocation = detailBox(frame, QStringLiteral("txtLocation"), QStringLiteral("&Location:"), details);
  txtPrintProcessor = detailBox(frame, QStringLiteral("txtPrintProcessor"), QStringLiteral("Print Pro&cessor:"), details);
  lstDataType = new QComboBox(frame);
  lstDataType->setObjectName(QStringLiteral("lstDataType"));
  lstDataType->setAccessibleName(QStringLiteral("Data Type"));
  // Editable, so that a data type outside the list can be shown and typed; setCurrentText would
  // ignore an unlisted value otherwise.
  lstDataType->setEditable(true);
  lstDataType->addItems({QStringLiteral("RAW"), QStringLiteral("RAW [FF appended]"), QStringLiteral("RAW [FF auto]"),
                         QStringLiteral("NT EMF 1.003"), QStringLiteral("TEXT")});
  details->addRow(form::label(frame, QStringLiteral("&Data Type:"), lstDataType), lstDataType);
  txtStartTime = detailBox(frame, QStringLiteral("txtStartTime"), QStringLiteral("&Available from:"), details);
  txtFinishTime = detailBox(frame, QStringLiteral("txtFinishTime"), QStringLiteral("U&ntil (time):"), details);
  auto* actions = new QHBoxLayout;
  cmdUpdate = form::button(frame, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"));
  cmdPause = form::button(frame, QStringLiteral("cmdPause"), QStringLiteral("&Pause"));
  cmdResume = form::button(frame, QStringLiteral("cmdResume"), QStringLiteral("&Resume"));
  cmdPurge = form::button(frame, QStringLiteral("cmdPurge"), QStringLiteral("Pur&ge"));
  for (QPushButton* b : {cmdUpdate, cmdPause, cmdResume, cmdPurge}) actions->addWidget(b);
  details->addRow(actions);
  layout->addWidget(frame);

  auto* bottom = new QHBoxLayout;
  QToolButton* cmdPrint = adminwidgets::reportButton(this, kReportPrinters);
  QPushButton* cmdClose = form::button(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
  cmdClose->setDefault(true);
  bottom->addWidget(cmdPrint);
  bottom->addStretch();
  bottom->addWidget(cmdClose);
  layout->addLayout(bottom);

  // This covers clicks by the user; FillPrinterList calls ShowPrinterDetails itself after
  // selecting its first row.
  connect(lvwPrinters, &ReportList::rowClicked, this, &frmPrinters::ShowPrinterDetails);
  connect(cmdUpdate, &QPushButton::clicked, this, &frmPrinters::cmdUpdate_Click);
  connect(cmdPause, &QPushButton::clicked, this, &frmPrinters::cmdPause_Click);
  connect(cmdResume, &QPushButton::clicked, this, &frmPrinters::cmdResume_Click);
  connect(cmdPurge, &QPushButton::clicked, this, &frmPrinters::cmdPurge_Click);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

// Expects the computer name without leading backslashes, since the title and the ADSI path add
// their own prefixes.
void frmPrinters::InitForm(frmPrinters* frmPrinter, const QString& computer) {
  self_ = frmPrinter;
  computer_ = computer;
  setWindowTitle(QStringLiteral("Printers on \\\\") + computer);
  FillPrinterList();
}

QString frmPrinters::PrinterStatusText(qint32 status) {
  for (const StatusText& s : kStatusTexts)
    if (s.status == status) return QString::fromLatin1(s.text);
  return QStringLiteral("Unknown status");
}

// Tries a time alone, then a date with a time, then a date alone, and answers an invalid value
// when nothing fits, as for empty text. "5:30 pm" is upper-cased, fails the format with seconds,
// fits the next one and becomes 17:30 on the zero date. "3/4/2001" falls through to the end and
// becomes midnight on March 4. The C locale keeps the accepted formats independent of the user's
// settings.
QDateTime frmPrinters::textToDateTime(const QString& text) {
  const QLocale c = QLocale::c();
  const QString t = text.trimmed().toUpper();
  for (const char* f : {"h:mm:ss AP", "h:mm AP", "H:mm:ss", "H:mm"}) {
    const QTime time = c.toTime(t, QString::fromLatin1(f));
    if (time.isValid()) return QDateTime(platform::runtime::zeroDate(), time);
  }
  for (const char* f : {"M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP", "M/d/yyyy H:mm:ss", "M/d/yyyy H:mm"}) {
    const QDateTime dt = c.toDateTime(t, QString::fromLatin1(f));
    if (dt.isValid()) return dt;
  }
  const QDate date = c.toDate(t, QStringLiteral("M/d/yyyy"));
  return date.isValid() ? QDateTime(date, QTime(0, 0)) : QDateTime();
}

// Collects the rows in a local vector and hands them over in one step, with the list hidden
// meanwhile. The inner try limits an error to one queue; the outer one covers the computer itself.
void frmPrinters::FillPrinterList() {
  lvwPrinters->rows().clear();
  lvwPrinters->hide();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QApplication::processEvents();
  std::vector<ReportRow> rows;
  try {
    // The ",computer" suffix tells ADSI which class of object the name stands for.
    const com::Object container = com::GetObject(QStringLiteral("WinNT://") + computer_ + QStringLiteral(",computer"));
    // Limits the enumeration to print queues; a computer container also holds users, groups and
    // services.
    container.put("Filter", QVariantList{QStringLiteral("PrintQueue")});
    for (const QVariant& child : container.call("NewEnum").toList()) {
      try {
        const QString path = child.value<com::Object>().get("ADsPath").toString();
        const com::Object queue = com::GetObject(path);
        // The job count is the number of jobs enumerated at this moment, one more round of calls
        // for each queue.
        const qint32 jobs = qint32(queue.call("PrintJobs").value<com::Object>().call("NewEnum").toList().size());
        // The order is the column texts, the key and the image number. The path must stay the key,
        // because the later methods bind with it.
        rows.push_back({{queue.get("Name").toString(), PrinterStatusText(queue.get("Status").toInt()), QString::number(jobs)},
                        path,
                        kPrinterImage});
      } catch (const com::Error&) {
        // A queue that cannot be bound is left out.
      }
    }
  } catch (const com::Error&) {
    // A computer that cannot be bound lists nothing.
  }
  lvwPrinters->rows().setRows(std::move(rows));
  lvwPrinters->show();
  // With no queues there is nothing to select, and the detail boxes are left as they are.
  if (lvwPrinters->rows().count() > 0) {
    lvwPrinters->selectRow(0);
    ShowPrinterDetails();
  }
  QApplication::restoreOverrideCursor();
}

// Reads the queue again, so the status column and buttons follow its present state even if the
// list is older. The status comes first: if a later property can't be read, the buttons are
// already set.
void frmPrinters::ShowPrinterDetails() {
  const int row = lvwPrinters->selectedRow();
  if (row < 0) return;
  try {
    const com::Object queue = com::GetObject(lvwPrinters->rows().row(row).key);
    const QString status = PrinterStatusText(queue.get("Status").toInt());
    lvwPrinters->rows().setText(row, 1, status);
    const bool paused = status == QLatin1String("Printer paused");
    // Pause and Resume are opposites, so one of them is enabled at a time.
    cmdPause->setEnabled(!paused);
    cmdResume->setEnabled(paused);
    txtComment->setText(queue.get("Description").toString());
    txtLocation->setText(queue.get("Location").toString());
    lstDataType->setCurrentText(queue.get("Datatype").toString());
    txtStartTime->setText(dateText(queue.get("StartTime")));
    txtFinishTime->setText(dateText(queue.get("UntilTime")));
    txtModelName->setText(queue.get("Model").toString());
    txtPortDevice->setText(queue.get("PrintDevices").toString());
    txtPrintProcessor->setText(queue.get("PrintProcessor").toString());
  } catch (const com::Error&) {
    // The boxes not reached keep their text.
  }
}

// The put calls change only ADSI's local property cache; SetInfo sends the changes to the
// computer. Leaving before it, through the time check or an error, therefore drops the values
// already put.
void frmPrinters::SavePrinterProperties() {
  const int row = lvwPrinters->selectedRow();
  if (row < 0) return;
  try {
    const com::Object queue = com::GetObject(lvwPrinters->rows().row(row).key);
    queue.put("Description", txtComment->text());
    queue.put("Location", txtLocation->text());
    queue.put("Datatype", lstDataType->currentText());
    // The model box is locked, so this normally writes back the value that was read.
    queue.put("Model", txtModelName->text());
    queue.put("PrintProcessor", txtPrintProcessor->text());
    // Both times are parsed before either is put. "8:00 AM" gives 8:00 on the zero date, the form
    // used for a time without a date.
    const QDateTime start = textToDateTime(txtStartTime->text());
    const QDateTime until = textToDateTime(txtFinishTime->text());
    // A time that is none stops the save: nothing is stored.
    if (!start.isValid() || !until.isValid()) return;
    queue.put("StartTime", start);
    queue.put("UntilTime", until);
    queue.call("SetInfo");
  } catch (const com::Error& e) {
    // Only an unknown print processor is explained to the user; any other error ends the save
    // without a message.
    if (e.number != kUnknownPrintProcessor) return;
    ui::MsgBox(QStringLiteral("You have entered an invalid print processor.  Please try again."), ui::vbExclamation);
    txtPrintProcessor->setText(QStringLiteral("winprint"));
  }
}

void frmPrinters::cmdUpdate_Click() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SavePrinterProperties();
  // Replaces the edited text with what the queue reports after the save, so a value that was not
  // stored does not linger in the boxes when the read succeeds.
  ShowPrinterDetails();
  QApplication::restoreOverrideCursor();
}

// Calls the named method on the selected queue, then refills the list even if the call failed or
// no row was selected. The refill selects the first row, so the details shown afterwards may
// belong to another queue than the one operated on.
void frmPrinters::operate(const char* operation) {
  const int row = lvwPrinters->selectedRow();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (row >= 0) {
    try {
      com::GetObject(lvwPrinters->rows().row(row).key).call(operation);
    } catch (const com::Error&) {
      // The refill shows what the computer reports now.
    }
  }
  // Override cursors stack, so this set is paired with its restore before FillPrinterList pushes
  // its own.
  QApplication::restoreOverrideCursor();
  FillPrinterList();
}

// The strings are ADSI method names called by name at run time, so a misspelling would compile and
// fail only there. Purge removes the queue's jobs and asks for no confirmation here.
void frmPrinters::cmdPause_Click() { operate("Pause"); }
void frmPrinters::cmdResume_Click() { operate("Resume"); }
void frmPrinters::cmdPurge_Click() { operate("Purge"); }

