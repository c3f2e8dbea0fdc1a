/*
 * Drives the query tool window through its own controls, against a report database built afresh in
 * a temporary directory, and checks which controls open up, what is listed and what the user is
 * told. The fixture's helpers choose a table and add conditions as a user would, while a script
 * object in the test answers the dialogs and records the messages. The steps depend on each other:
 * a database has to be set before a table, a table before conditions, and conditions before a
 * search. The last two tests make their own window, one through the main window's opener and one
 * to check the layout.
 */
#include "console/logs-reports-ui/frmquerytool.h"

#include "console/main-window/objectwindows.h"
#include "console/logs-reports-ui/tests/querytoolfixture.h"
#include "testsupport/testsupport.h"

#include "platform/ui/script.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

// The database is built before the window, so path is ready when a test puts it into the window.
struct QueryToolTest : ::testing::Test {
  void SetUp() override {
    test::ensureApplication();
    path = querytest::buildReportDatabase(dir.path());
    w = new frmQueryTool;
  }
  // Deletes the window while dir still exists, because the fixture's members are destroyed after
  // TearDown. If the window is already gone, the QPointer is null and delete does nothing.
  void TearDown() override { delete w.data(); }

  void chooseTable(const QString& table) {
    // Setting the index that is already current emits no change signal, so the handler is called
    // directly. That lets a test choose the same table twice and still run the handler the second
    // time. An unknown table gives index -1, which clears the choice.
    w->cmbObjectType->setCurrentIndex(w->cmbObjectType->findText(table));
    w->cmbObjectType_Click();
  }
  // Types into the edit fields instead of picking entries, so a test can also enter an unknown
  // operator or an empty field name. A click on a disabled button does nothing, so the call adds
  // no condition unless cmdAdd is enabled at that moment.
  void addCondition(const QString& field, const QString& op, const QString& value) {
    w->cmbProperties->setEditText(field);
    w->cmbComparison->setEditText(op);
    w->txtProperties->setText(value);
    w->cmdAdd->click();
  }
  // Which of the controls are usable, as a word per control.
  QString usable() const {
    // The names come out in the order of this list, which the expected strings must follow. Qt
    // also reports a control as disabled when a frame around it is disabled.
    QStringList on;
    for (QWidget* c : std::initializer_list<QWidget*>{w->fraDatabase, w->cmdBrowse, w->fraObjectType, w->fraProperties, w->cmdDelete,
                                                      w->fraConcatination, w->fraResults, w->cmdSearch, w->cmdSearchResults, w->cmdReset})
      if (c->isEnabled()) on << c->objectName();
    return on.join(' ');
  }

  QTemporaryDir dir;
  QString path;
  QPointer<frmQueryTool> w;
};

}  // namespace

TEST_F(QueryToolTest, StepsThroughTheSearchAsTheControlsAllow) {
  ui::Script script;
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Corvana Database Query Tool"));
  EXPECT_EQ(usable(), QStringLiteral("fraDatabase cmdBrowse"));
  EXPECT_TRUE(w->pgbStatus->isHidden());
  EXPECT_TRUE(w->cmbValues->isHidden());

  // A path to no file leaves the frames shut without a message: the count of one shown below
  // belongs to the text file that follows.
  w->txtDatabase->setText(dir.filePath("missing.db"));
  EXPECT_EQ(usable(), QStringLiteral("fraDatabase cmdBrowse"));
  QFile notes(dir.filePath("notes.txt"));
  ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
  notes.write("not a database\n");
  notes.close();
  w->txtDatabase->setText(notes.fileName());
  EXPECT_EQ(usable(), QStringLiteral("fraDatabase cmdBrowse"));
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown()[0].text.startsWith(QStringLiteral("3343\r\nUnrecognized database format")));
  // The answer is queued before the click, because the file dialog runs inside click() and needs
  // its answer at once.
  script.choose(path);
  w->cmdBrowse->click();
  EXPECT_EQ(w->txtDatabase->text(), path);
  EXPECT_EQ(usable(), QStringLiteral("fraDatabase cmdBrowse fraObjectType"));
  EXPECT_EQ(w->cmbObjectType->count(), 19);

  chooseTable(QStringLiteral("Domain User"));
  EXPECT_EQ(usable(), QStringLiteral("fraDatabase cmdBrowse fraObjectType fraProperties"));
  // Three columns of the table and the two property names stored in its rows, Description and Full
  // Name.
  EXPECT_EQ(w->cmbProperties->count(), 5);

  addCondition(QStringLiteral("Domain_Name"), QStringLiteral("="), QStringLiteral("CORP"));
  EXPECT_EQ(usable(), QStringLiteral("fraDatabase cmdBrowse fraObjectType fraProperties cmdDelete cmdSearch"));
  // The frame that chooses between And and Or opens with the second condition, since a single one
  // has nothing to be joined to.
  addCondition(QStringLiteral("Description"), QStringLiteral("Contains"), QStringLiteral("Sal"));
  EXPECT_EQ(usable(), QStringLiteral("fraDatabase cmdBrowse fraObjectType fraProperties cmdDelete fraConcatination cmdSearch"));
  // Three entries that must not be added. Full Name would be a second property beside Description,
  // LIKE is not an accepted operator, and the empty field name is dropped without a message, so
  // the three attempts add two messages.
  addCondition(QStringLiteral("Full Name"), QStringLiteral("="), QStringLiteral("x"));
  addCondition(QStringLiteral("Object_Name_SAM"), QStringLiteral("LIKE"), QStringLiteral("x"));
  addCondition(QStringLiteral(""), QStringLiteral("="), QStringLiteral("x"));
  EXPECT_EQ(w->lstProperties->count(), 2);
  ASSERT_EQ(script.shown().size(), 4u);   // the file that is no database, the file dialog, two refusals
  EXPECT_EQ(script.shown()[2].text, QStringLiteral("You can only search on 1 property name."));
  EXPECT_TRUE(script.shown()[3].text.startsWith(QStringLiteral("\"LIKE\" is not an operator")));

  // Choosing a table again keeps the conditions and disables the delete button.
  chooseTable(QStringLiteral("Domain User"));
  EXPECT_EQ(w->lstProperties->count(), 2);
  EXPECT_FALSE(w->cmdDelete->isEnabled());

  // After a search the database and table frames are locked, so the listed rows can be narrowed or
  // reset but not mixed with another table. The six columns are the object type followed by the
  // five result columns of the table.
  w->cmdSearch->click();
  EXPECT_EQ(w->lvwResults->topLevelItemCount(), 1);
  EXPECT_EQ(w->lvwResults->columnCount(), 6);
  EXPECT_EQ(usable(), QStringLiteral("fraProperties fraConcatination fraResults cmdSearchResults cmdReset"));
  EXPECT_TRUE(w->pgbStatus->isHidden());

  w->optAndOrMode[1]->setChecked(true);
  w->cmdSearchResults->click();   // OR finds more, but only listed rows stay
  EXPECT_EQ(w->lvwResults->topLevelItemCount(), 1);

  // Reset drops the conditions and results but keeps the database and table, so fraProperties
  // stays open and a new condition can be added at once.
  w->cmdReset->click();
  EXPECT_EQ(w->lstProperties->count(), 0);
  EXPECT_EQ(w->lvwResults->columnCount(), 0);
  EXPECT_EQ(usable(), QStringLiteral("fraDatabase cmdBrowse fraObjectType fraProperties"));
}

// The computers whose spooler runs, then those of one domain, then Reset:
// in a report database and in the same report as an Access file.
TEST_F(QueryToolTest, FindsComputersByServiceThenNarrowsToOneDomain) {
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("access")));
  const QString access = querytest::buildAccessReportDatabase(dir.filePath(QStringLiteral("access")));
  ASSERT_FALSE(access.isEmpty());
  for (const QString& file : {path, access}) {
    // A fresh script for each file, so the check for no messages covers this round alone.
    ui::Script script;
    const std::string which = file.toStdString();
    w->txtDatabase->setText(file);
    ASSERT_EQ(w->cmbObjectType->count(), 19) << which;
    chooseTable(QStringLiteral("ComputerServices"));
    // Both texts differ from the stored ones: "spool" is a part of "Spooler", and "running"
    // matches "Running" because the comparison ignores case.
    addCondition(QStringLiteral("Service_Name"), QStringLiteral("Contains"), QStringLiteral("spool"));
    addCondition(QStringLiteral("State"), QStringLiteral("="), QStringLiteral("running"));
    w->cmdSearch->click();
    QStringList computers;
    // Column 0 holds the object type and column 1 the computer name. The list is compared in
    // order, so WS1 must come before WS3.
    for (int i = 0; i < w->lvwResults->topLevelItemCount(); ++i) computers << w->lvwResults->topLevelItem(i)->text(1);
    EXPECT_EQ(computers, (QStringList{QStringLiteral("WS1"), QStringLiteral("WS3")})) << which;
    // State already takes the one place for a property. Domain_Name is a column, so it may be
    // added beside it, and it leaves WS3 out of the two computers.
    addCondition(QStringLiteral("Domain_Name"), QStringLiteral("="), QStringLiteral("HR"));
    w->cmdSearchResults->click();
    ASSERT_EQ(w->lvwResults->topLevelItemCount(), 1) << which;
    EXPECT_EQ(w->lvwResults->topLevelItem(0)->text(1), QStringLiteral("WS3")) << which;
    EXPECT_TRUE(script.shown().empty()) << which;
    // The same window takes the next file, so conditions and results have to be empty before the
    // second round.
    w->cmdReset->click();
    EXPECT_EQ(w->lvwResults->topLevelItemCount(), 0) << which;
    EXPECT_EQ(w->lstProperties->count(), 0) << which;
  }
}

TEST_F(QueryToolTest, TakesAtMostFiveConditionsAndListsValues) {
  ui::Script script;
  w->txtDatabase->setText(path);
  chooseTable(QStringLiteral("Domain User"));
  // All six conditions are on a column, so the limit of one property does not interfere. u0 to u4
  // are taken and u5 is refused with a message.
  for (int i = 0; i < 6; ++i) addCondition(QStringLiteral("Object_Name_SAM"), QStringLiteral("!="), QStringLiteral("u%1").arg(i));
  EXPECT_EQ(w->lstProperties->count(), 5);
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("You can only specify up to five criteria strings!"));
  // Rows count from 0, so this removes the fifth condition and makes room for the one added below.
  w->lstProperties->setCurrentRow(4);
  w->cmdDelete->click();
  EXPECT_EQ(w->lstProperties->count(), 4);

  w->cmbProperties->setEditText(QStringLiteral("Description"));
  w->cmbComparison->setEditText(QStringLiteral("Contains"));
  // Listing the stored values replaces the text field with a list and changes Contains to "=",
  // since a value picked from the list is a whole value and not a part of one.
  w->cmdList->click();
  EXPECT_EQ(w->cmbComparison->currentText(), QStringLiteral("="));
  EXPECT_TRUE(w->txtProperties->isHidden());
  EXPECT_FALSE(w->cmbValues->isHidden());
  EXPECT_EQ(w->cmbValues->currentText(), QStringLiteral("Test account"));
  // Adding takes the value from the list and then brings the text field back for the next
  // condition.
  w->cmdAdd->click();
  EXPECT_EQ(w->lstProperties->item(4)->text(), QStringLiteral("Description = 'Test account'"));
  EXPECT_FALSE(w->txtProperties->isHidden());
  EXPECT_TRUE(w->cmbValues->isHidden());
}

TEST(QueryToolWindow, OneSharedWindowOpensFromTheMainWindowsOpener) {
  test::ensureApplication();
  // Openers are shared by the whole process. They are cleared here so that the one registered next
  // is the one tested, and again at the end so that later tests do not inherit it.
  objectwindows::resetOpeners();
  logsreports::registerQueryToolWindow();
  ui::Script script;
  ObjectWindowRequest r;
  r.kind = ObjectWindow::QueryTool;
  ASSERT_TRUE(objectwindows::open(r));
  frmQueryTool* first = frmQueryTool::sharedInstance();
  ASSERT_NE(first, nullptr);
  // The second request succeeds as well, but it must reach the window already open instead of
  // making another.
  ASSERT_TRUE(objectwindows::open(r));
  EXPECT_EQ(frmQueryTool::sharedInstance(), first);
  EXPECT_GE(first->minimumSize().width(), 527);
  EXPECT_LE(first->maximumSize().height(), 2000);
  first->cmdClose->click();
  // Closing leaves the deletion to a posted event. No event loop runs in the test, so the event is
  // delivered by hand before the shared pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(frmQueryTool::sharedInstance(), nullptr);
  objectwindows::resetOpeners();
}

// At the window's own size every frame shows its whole title and every
// command button its whole caption.
TEST(QueryToolWindow, ShowsEveryTitleWholeAtItsSize) {
  test::ensureApplication();
  frmQueryTool w;
  w.resize(w.minimumSize());
  w.show();
  // Lets the layout settle, since the widths below mean something only after the frames have been
  // placed. The exact size is asserted first, because a larger window could hide a caption that is
  // cut off.
  QCoreApplication::processEvents();
  ASSERT_EQ(w.size(), QSize(527, 501));
  for (QGroupBox* frame : {w.fraDatabase, w.fraObjectType, w.fraProperties, w.fraConcatination, w.fraResults})
    EXPECT_GE(frame->width(), frame->minimumSizeHint().width()) << frame->title().toStdString();
  for (QPushButton* b : {w.cmdBrowse, w.cmdSearch, w.cmdSearchResults, w.cmdReset, w.cmdClose}) {
    EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->text().toStdString();
    // The position is mapped to window coordinates because a button may sit inside a frame. A
    // button can be wide enough for its caption and still reach past the window's edge.
    EXPECT_TRUE(w.rect().contains(QRect(b->mapTo(&w, QPoint()), b->size()))) << b->text().toStdString();
  }
}
