// The viewer's actions against the world: saving a live log through a
// backup on the target (copied through ADMIN$, deleted there), clearing it
// only when confirmed, and the clipboard text of a row.
#include "logstest.h"

#include "console/logs-reports-ui/frmlogview.h"
#include "platform/eventlog/computerfiles.h"
#include "platform/fixtures/fixtures.h"
#include "platform/runtime/clock.h"
#include "platform/ui/script.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeView>

namespace ui = platform::ui;

namespace {

// The name carries the time set in clock_ as month, day, year, hour, minute and second without
// leading zeros: 3 July 2009, 14:05:09 gives 7_3_2009_14_5_9. The two must change together.
const QString kTemporary = QStringLiteral("\\\\XP1\\ADMIN$\\tempevt_7_3_2009_14_5_9.evt");

// Looks for the file by reading it through the same computer file layer, so true means the whole
// read succeeded.
bool onTarget(const QString& path) {
  QByteArray data;
  return platform::eventlog::readComputerFile(path, "test", data) == platform::ERROR_SUCCESS;
}

}  // namespace

class Actions : public test::LogsTest {
protected:
  // Runs before each test, so a log cleared by one test is full again for the next. The 25 records
  // are more than the 10 rows the viewer lists at once, which lets the tests tell the log's total
  // from the page.
  void SetUp() override { makeWorld({test::computerWithLog("XP1", "5.1", "System", test::classicRecords(25, "XP1"))}); }
  platform::runtime::FakeClock clock_{QDateTime(QDate(2009, 7, 3), QTime(14, 5, 9))};
  QTemporaryDir dir_;
};

TEST_F(Actions, LiveLogOffersEveryActionASavedFileOnlyFilters) {
  std::unique_ptr<frmLogView> v(openViewer("XP1", 2, true));
  QStringList items;
  for (int i = 0; i < v->cmbOtherActions->count(); ++i) items << v->cmbOtherActions->itemText(i);
  // Compares the whole list, so a new, missing or reordered action fails here.
  EXPECT_EQ(items, (QStringList{"Adjust Log Settings", "Adjust Audit Policy", "Clear This Log", "Save This Log", "Apply a Filter",
                                "Remove a Filter"}));
}

TEST_F(Actions, SavedLogOpensAgainWithTheSameRecordsAndLeavesNothingOnTheTarget) {
  std::unique_ptr<frmLogView> v(openViewer("XP1", 2, false));
  ui::Script script;
  const QString file = dir_.filePath(QStringLiteral("system.evt"));
  script.choose(file);
  run(*v, QStringLiteral("Save This Log"));
  ASSERT_EQ(script.kinds(), (QStringList{"GetSaveFileName", "MsgBox"}));
  EXPECT_EQ(script.shown()[0].title, "Save event log file to...");
  EXPECT_EQ(script.shown()[0].text, "Event Log Files (*.evt)|*.evt");
  EXPECT_EQ(script.shown()[1].text, "The event log was saved successfully to " + file);
  EXPECT_EQ(script.shown()[1].icon, ui::vbInformation);
  EXPECT_TRUE(QFile::exists(file));
  // The backup was only a step on the way to the local file and must be gone once the copy is
  // made.
  EXPECT_FALSE(onTarget(kTemporary));

  // Opens the file just written, with an empty computer name in place of XP1.
  std::unique_ptr<frmLogView> saved(openViewer(QString(), 2, false, file));
  EXPECT_EQ(saved->reader().TotalLogEntries(), 25);
  ASSERT_EQ(saved->rows().count(), 10);
  // The saved file is read by the channel reader here, which words a record
  // without a message file its own way: the records are the same ones.
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(saved->rows().row(i).DateAndTime, v->rows().row(i).DateAndTime) << i;
    EXPECT_EQ(saved->rows().row(i).Source, v->rows().row(i).Source) << i;
    EXPECT_EQ(saved->rows().row(i).EventID, v->rows().row(i).EventID) << i;
    // Rows count from 0 and records from 1, so row 0 must mention record 1 and row 9 record 10.
    EXPECT_TRUE(saved->rows().row(i).Description.contains(QStringLiteral("record %1").arg(i + 1)))
        << saved->rows().row(i).Description.toStdString();
  }
  // The viewer was given no computer name this time, so XP1 cannot have come from the caller.
  EXPECT_EQ(saved->strComputerName, "XP1");
}

TEST_F(Actions, ACopyThatFailsRemovesTheBackupFromTheTarget) {
  std::unique_ptr<frmLogView> v(openViewer("XP1", 2, false));
  ui::Script script;
  // The folders in this path do not exist, so the failure comes from the destination and not from
  // the backup on XP1.
  script.choose(dir_.filePath(QStringLiteral("no/such/folder/system.evt")));
  run(*v, QStringLiteral("Save This Log"));
  ASSERT_EQ(script.kinds(), (QStringList{"GetSaveFileName", "MsgBox"}));
  EXPECT_EQ(script.shown()[1].text, "The log could not be copied to your destination.");
  EXPECT_EQ(script.shown()[1].icon, ui::vbExclamation);
  EXPECT_FALSE(onTarget(kTemporary));
}

TEST_F(Actions, ABackupThatCannotBeRemovedIsNamed) {
  QString error;
  // Makes a DeleteFile call on XP1 fail, so the copy succeeds and only the removal of the backup
  // goes wrong. Without the fault the test would prove nothing, hence the assertion.
  ASSERT_TRUE(platform::fixtures::addFixture(
      QJsonObject{{"faults", QJsonArray{QJsonObject{{"computer", "XP1"}, {"call", "DeleteFile"}, {"code", 5}, {"count", 1}}}}}, &error))
      << error.toStdString();
  std::unique_ptr<frmLogView> v(openViewer("XP1", 2, false));
  ui::Script script;
  script.choose(dir_.filePath(QStringLiteral("system.evt")));
  run(*v, QStringLiteral("Save This Log"));
  ASSERT_EQ(script.kinds(), (QStringList{"GetSaveFileName", "MsgBox"}));
  // This message takes the place of the success message: only one box follows the dialog.
  EXPECT_EQ(script.shown()[1].text, "The temporary log file could not be removed, and is located at: " + kTemporary);
}

TEST_F(Actions, CancellingTheSaveDialogChangesNothing) {
  std::unique_ptr<frmLogView> v(openViewer("XP1", 2, false));
  ui::Script script;
  // No file was chosen in the script beforehand, so the save dialog comes back as cancelled.
  run(*v, QStringLiteral("Save This Log"));
  EXPECT_EQ(script.kinds(), QStringList{"GetSaveFileName"});
  // Qt returns null when no override cursor is set, so this shows that no busy cursor was left
  // behind.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(Actions, ClearHappensOnlyWhenConfirmed) {
  std::unique_ptr<frmLogView> v(openViewer("XP1", 2, true));
  ui::Script script;
  script.answer(ui::vbNo);
  run(*v, QStringLiteral("Clear This Log"));
  ASSERT_EQ(script.kinds(), QStringList{"MsgBox"});
  EXPECT_EQ(script.shown()[0].text, "System on XP1\nAre you sure you want to clear this event log?");
  // The value can hold more than the button set, so the mask picks out that part before comparing.
  EXPECT_EQ(script.shown()[0].buttons & ui::kButtonsMask, ui::vbYesNo);
  EXPECT_EQ(v->reader().TotalLogEntries(), 25);

  script.answer(ui::vbYes);
  run(*v, QStringLiteral("Clear This Log"));
  // The script keeps the boxes of both runs: the refused question is number 0, the confirmed one 1
  // and the success message 2.
  ASSERT_EQ(script.kinds(), (QStringList{"MsgBox", "MsgBox", "MsgBox"}));
  EXPECT_EQ(script.shown()[2].text, "The event log has been cleared succesfully.");
  EXPECT_EQ(v->rows().count(), 0);
  EXPECT_EQ(v->panelText("LogSize"), "0 record(s)");
}

TEST_F(Actions, ClipboardTextOfAWarning) {
  std::unique_ptr<frmLogView> v(openViewer("XP1", 2, false));
  ui::Script script;
  // The clipboard button copies the current row, so one has to be selected first.
  v->lvEvents->setCurrentIndex(v->rows().index(0, 0));   // record 1: a warning from Disk
  v->cmdClipboard->click();
  const QString text = QApplication::clipboard()->text();
  const EventRow& row = v->rows().row(0);
  // Date, category, user and description are taken from the row, while the labels, their order and
  // the line ends, including the last one, are fixed here.
  EXPECT_EQ(text, "Type Of Event: Warning\r\nDate and Time: " + row.DateAndTime + "\r\nSource: Disk\r\nCategory: " + row.Category +
                      "\r\nEvent ID: 1001\r\nUser: " + row.User + "\r\nComputer: XP1\r\nDescription: " + row.Description + "\r\n");
}
