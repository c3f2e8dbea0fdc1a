// The printers window: the queues' status table, their settings written
// back through SetInfo (an unknown print processor refused), and the queue
// operations.
#include "console/computer-admin/tests/inventorytest.h"

#include "console/computer-admin/frmprinters.h"
#include "console/computer-admin/reportlist.h"

#include "platform/com/automation.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

using test::InventoryTest;

// Three queues for three status cases: Color is paused (1), Laser is ready and holds two jobs, and
// Third combines two bits (1025 is 0x401). Times are minutes after midnight, so 480 is 8:00 AM and
// 1080 is 6:00 PM. Laser names no print processor and is read back with WinPrint.
const char* const kPrinters = R"({
  "local": {"computer": "ADMIN01", "domain": "CORP"},
  "computers": [
    {"name": "ADMIN01"},
    {"name": "FS1", "os": "5.2", "printProcessors": ["WinPrint", "HPZPP4"],
     "printers": [
       {"name": "Color", "driver": "HP Color LaserJet 4700", "port": "IP_10.1.2.20", "status": 1, "printProcessor": "HPZPP4"},
       {"name": "Laser", "driver": "HP LaserJet 4250", "port": "IP_10.1.1.20", "location": "Floor 1", "comment": "Copy room",
        "datatype": "NT EMF 1.003", "startTime": 480, "untilTime": 1080,
        "jobs": [{"jobId": 10, "document": "Report.doc", "user": "alice"}, {"jobId": 11, "document": "Invoice.pdf", "user": "bob"}]},
       {"name": "Third", "driver": "Lexmark T640", "port": "LPT1:", "status": 1025}]},
    {"name": "OFFLINE", "reachable": false}]})";

// The status is compared as a whole and not bit by bit. 0x401 contains the bit for paused (1), yet
// it reads "Unknown status" because a second bit is set as well.
TEST(PrinterStatusText, NamesOneKnownValueOnly) {
  struct Case {
    qint32 status;
    const char* text;
  } cases[] = {{0, "Printer ready"},         {1, "Printer paused"},   {8, "Printer offline"},       {0x8000, "Printer initializing"},
               {0x1000000, "Power save"},   {0x2000000, "Unknown status"}, {0x401, "Unknown status"}, {-1, "Unknown status"}};
  for (const Case& c : cases) EXPECT_EQ(frmPrinters::PrinterStatusText(c.status), QString::fromUtf8(c.text)) << c.status;
}

class PrintersWindow : public InventoryTest {
protected:
  // Replaces the base class's SetUp, so only this world is opened. The clock and the script
  // already exist, since their initializers run when the fixture is constructed.
  void SetUp() override { open(kPrinters); }
  frmPrinters& load(const char* computer) {
    window_ = std::make_unique<frmPrinters>();
    window_->InitForm(window_.get(), QString::fromUtf8(computer));
    return *window_;
  }
  ReportList& printers() { return *window_->findChild<ReportList*>(QStringLiteral("lvwPrinters")); }
  QLineEdit& box(const char* name) { return *window_->findChild<QLineEdit*>(QString::fromUtf8(name)); }
  void click(const char* name) { window_->findChild<QPushButton*>(QString::fromUtf8(name))->click(); }
  bool enabled(const char* name) { return window_->findChild<QPushButton*>(QString::fromUtf8(name))->isEnabled(); }
  // Binds a new directory object on each call, so the value comes from the print server and not
  // from the window's boxes.
  static QVariant stored(const char* printer, const char* property) {
    return platform::com::GetObject(QStringLiteral("WinNT://FS1/") + QString::fromUtf8(printer)).get(property);
  }
  // Selecting a row in code is followed by an explicit call that fills in the details, so the
  // boxes match the row whether or not the list reports the selection.
  void selectRow(int row) {
    printers().selectRow(row);
    window_->ShowPrinterDetails();
  }
  std::unique_ptr<frmPrinters> window_;
};

TEST_F(PrintersWindow, ListsTheQueuesAndShowsTheFirst) {
  load("FS1");
  EXPECT_EQ(window_->windowTitle(), "Printers on \\\\FS1");
  ASSERT_EQ(printers().rows().count(), 3);
  EXPECT_EQ(printers().rows().row(0).texts, QStringList({"Color", "Printer paused", "0"}));
  EXPECT_EQ(printers().rows().row(1).texts, QStringList({"Laser", "Printer ready", "2"}));
  EXPECT_EQ(printers().rows().row(2).texts, QStringList({"Third", "Unknown status", "0"}));
  EXPECT_EQ(printers().selectedRow(), 0);
  // The first queue is paused, so only Resume is offered; for the ready queue selected below it is
  // the other way round.
  EXPECT_FALSE(enabled("cmdPause"));
  EXPECT_TRUE(enabled("cmdResume"));
  EXPECT_EQ(box("txtPrintProcessor").text(), "HPZPP4");

  selectRow(1);
  EXPECT_EQ(box("txtComment").text(), "Copy room");
  EXPECT_EQ(box("txtModelName").text(), "HP LaserJet 4250");
  EXPECT_EQ(box("txtPortDevice").text(), "IP_10.1.1.20");
  EXPECT_EQ(box("txtStartTime").text(), "8:00:00 AM");
  EXPECT_EQ(box("txtFinishTime").text(), "6:00:00 PM");
  EXPECT_EQ(window_->findChild<QComboBox*>(QStringLiteral("lstDataType"))->currentText(), "NT EMF 1.003");
  EXPECT_TRUE(enabled("cmdPause"));
  EXPECT_FALSE(enabled("cmdResume"));
}

TEST_F(PrintersWindow, StoresTheSettingsAsShown) {
  load("FS1");
  selectRow(1);
  box("txtLocation").setText(QStringLiteral("Floor 2, copy room"));
  box("txtComment").clear();
  // Typed without seconds on purpose. The box reads "7:30:00 AM" afterwards, which shows that the
  // text was parsed, stored and displayed again in the full format.
  box("txtStartTime").setText(QStringLiteral("7:30 AM"));
  click("cmdUpdate");
  EXPECT_EQ(stored("Laser", "Location").toString(), "Floor 2, copy room");
  // The comment box is stored as the Description property, and an emptied box overwrites the old
  // text instead of being skipped.
  EXPECT_EQ(stored("Laser", "Description").toString(), "");
  EXPECT_EQ(stored("Laser", "StartTime").toDateTime().time(), QTime(7, 30));
  EXPECT_EQ(box("txtStartTime").text(), "7:30:00 AM");
  EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PrintersWindow, RefusesAPrintProcessorTheComputerDoesNotHave) {
  load("FS1");
  selectRow(1);
  // A valid change made together with the invalid one. If settings were written before the print
  // processor is checked, this location would reach the server.
  box("txtLocation").setText(QStringLiteral("Basement"));
  box("txtPrintProcessor").setText(QStringLiteral("NoSuchProc"));
  click("cmdUpdate");
  EXPECT_EQ(messages(), QStringList({"You have entered an invalid print processor.  Please try again."}));
  EXPECT_EQ(script->shown().at(0).icon, platform::ui::vbExclamation);
  // Nothing was stored; the details shown again are the stored ones.
  EXPECT_EQ(stored("Laser", "Location").toString(), "Floor 1");
  EXPECT_EQ(box("txtLocation").text(), "Floor 1");
  EXPECT_EQ(stored("Laser", "PrintProcessor").toString(), "WinPrint");
}

// A finish time that cannot be parsed drops the whole update, including the valid location, and no
// message is shown. The boxes go back to the stored values, so 1080 minutes appears as 6:00:00 PM
// again.
TEST_F(PrintersWindow, StoresNothingForATimeThatIsNone) {
  load("FS1");
  selectRow(1);
  box("txtLocation").setText(QStringLiteral("Basement"));
  box("txtFinishTime").setText(QStringLiteral("after lunch"));
  click("cmdUpdate");
  EXPECT_TRUE(messages().isEmpty());
  EXPECT_EQ(stored("Laser", "Location").toString(), "Floor 1");
  EXPECT_EQ(box("txtFinishTime").text(), "6:00:00 PM");
}

TEST_F(PrintersWindow, OperatesOnTheSelectedQueueAndShowsTheFirstAgain) {
  load("FS1");
  selectRow(1);
  // Purging removes both jobs, so the count falls from 2 to 0. The list is then filled again with
  // its first row selected.
  click("cmdPurge");
  EXPECT_EQ(printers().rows().row(1).texts.value(2), "0");
  EXPECT_EQ(printers().selectedRow(), 0);
  // Has to be selected again because each operation moves the selection back to the first queue;
  // without this, Pause would act on Color.
  selectRow(1);
  click("cmdPause");
  EXPECT_EQ(printers().rows().row(1).texts.value(1), "Printer paused");
  click("cmdResume");   // on the first, which was paused
  EXPECT_EQ(printers().rows().row(0).texts.value(1), "Printer ready");
  EXPECT_TRUE(messages().isEmpty());
}

// An unreachable computer gives an empty window and no message, so an empty list does not prove
// that the computer has no printers.
TEST_F(PrintersWindow, ShowsNothingOfAComputerItCannotReach) {
  load("OFFLINE");
  EXPECT_EQ(printers().rows().count(), 0);
  EXPECT_EQ(box("txtComment").text(), "");
  EXPECT_TRUE(messages().isEmpty());
}

}  // namespace
