/*
 * Walks the user through a query one stage at a time: a new path in the database box fills the
 * table list, a chosen table fills the field list, and added conditions unlock the search. The
 * stages are numbered control groups that EnableControlGroup switches on and off, while
 * UpdateConditionButtons works out Search, Delete and the AND/OR choice from what the two lists
 * hold. Both searches go through runBusy; while its busy_ flag is set the other handlers return at
 * once, and a request to close first asks the search to stop.
 */
#include "console/logs-reports-ui/frmquerytool.h"

#include "console/logs-reports-ui/modquerytool.h"
#include "console/main-window/objectwindows.h"
#include "console/core/formbuilder.h"

#include "platform/ui/ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// A QPointer turns null when its window is deleted. Since the window deletes itself on closing,
// showShared can test this pointer to tell whether a new one must be built.
QPointer<frmQueryTool> g_shared;

// The fallback text is used when the icon theme has no such icon, so the button never comes up
// blank. The tooltip doubles as the accessible name because a picture has no text to read out.
QToolButton* pictureButton(QWidget* parent, const char* name, const char* icon, const QString& tip, const QString& fallback) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  b->setIcon(QIcon::fromTheme(QString::fromLatin1(icon)));
  if (b->icon().isNull()) b->setText(fallback);
  b->setToolTip(tip);
  b->setAccessibleName(tip);
  return b;
}

// Returns the widget it was given, with its own type, so that creating, naming and storing it fit
// in one expression.
template <typename T>
T* named(T* w, const char* name, const QString& accessible) {
  w->setObjectName(QString::fromLatin1(name));
  w->setAccessibleName(accessible);
  return w;
}

}  // namespace

frmQueryTool::frmQueryTool(QWidget* owner) : QDialog(owner, Qt::Window) {
  setObjectName(QStringLiteral("frmQueryTool"));
  setWindowTitle(QStringLiteral("Corvana Database Query Tool"));
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  setSizeGripEnabled(true);
  // The window stays between its designed size and 2000 x 2000 pixels.
  setMinimumSize(527, 501);
  setMaximumSize(2000, 2000);
  resize(527, 501);

  fraDatabase = form::frame(this, QStringLiteral("fraDatabase"), QStringLiteral("&Choose the Database to Query:"));
  txtDatabase = form::text(fraDatabase, QStringLiteral("txtDatabase"), QStringLiteral("Path to Database"));
  // This text is set before textChanged is connected further down, so it does not start a search
  // for tables.
  txtDatabase->setText(QStringLiteral("Path to Database"));
  txtDatabase->setReadOnly(true);
  cmdBrowse = form::button(this, QStringLiteral("cmdBrowse"), QStringLiteral("..."));
  cmdBrowse->setAccessibleName(QStringLiteral("Browse for the database"));
  auto* dbRow = new QHBoxLayout(fraDatabase);
  dbRow->addWidget(txtDatabase);

  fraObjectType = form::frame(this, QStringLiteral("fraObjectType"), QStringLiteral("Choose the &Table to Query:"));
  cmbObjectType = named(new QComboBox(fraObjectType), "cmbObjectType", QStringLiteral("Table to query"));
  (new QHBoxLayout(fraObjectType))->addWidget(cmbObjectType);

  fraProperties = form::frame(this, QStringLiteral("fraProperties"), QStringLiteral("&Build Conditions to Search For:"));
  cmbProperties = named(new QComboBox(fraProperties), "cmbProperties", QStringLiteral("Field"));
  // The user may type a field name as well as pick one; NoInsert keeps typed text out of the
  // drop-down list. cmdAdd_Click reads the current text, whichever way it was entered.
  cmbProperties->setEditable(true);
  cmbProperties->setInsertPolicy(QComboBox::NoInsert);
  cmbComparison = named(new QComboBox(fraProperties), "cmbComparison", QStringLiteral("Operator"));
  cmbComparison->setEditable(true);
  cmbComparison->setInsertPolicy(QComboBox::NoInsert);
  // The drop-down offers the first four operators. Others can be typed, and cmdAdd_Click checks
  // the text with ComparisonOf before using it.
  cmbComparison->addItems(modQueryTool::Operators().mid(0, 4));
  txtProperties = form::text(fraProperties, QStringLiteral("txtProperties"), QStringLiteral("Value"));
  // Shares its place with txtProperties: one of the two is shown at a time, and cmdAdd_Click takes
  // the value from the one showing.
  cmbValues = named(new QComboBox(fraProperties), "cmbValues", QStringLiteral("Values"));
  cmdList = pictureButton(fraProperties, "cmdList", "view-list-text", QStringLiteral("Display All Possible Values"), QStringLiteral("..."));
  cmdAdd = pictureButton(fraProperties, "cmdAdd", "list-add", QStringLiteral("Add Condition To List"), QStringLiteral("+"));
  cmdDelete = pictureButton(fraProperties, "cmdDelete", "list-remove", QStringLiteral("Remove Selected Condition From List"), QStringLiteral("-"));
  lstProperties = named(new QListWidget(fraProperties), "lstProperties", QStringLiteral("Conditions"));
  auto* condRow = new QHBoxLayout;
  condRow->addWidget(cmbProperties, 3);
  condRow->addWidget(cmbComparison, 2);
  condRow->addWidget(txtProperties, 3);
  condRow->addWidget(cmbValues, 3);
  condRow->addWidget(cmdList);
  condRow->addWidget(cmdAdd);
  condRow->addWidget(cmdDelete);
  auto* condBox = new QVBoxLayout(fraProperties);
  condBox->addLayout(condRow);
  condBox->addWidget(lstProperties);
  // The cap on the condition list leaves extra height to the results frame, which has the stretch
  // in the page layout.
  lstProperties->setMaximumHeight(110);

  fraConcatination = form::frame(this, QStringLiteral("fraConcatination"), QStringLiteral("Choose the Condition List Operator:"));
  optAndOrMode[0] = form::option(fraConcatination, QStringLiteral("optAndOrMode"), 0, QStringLiteral("&AND"));
  optAndOrMode[1] = form::option(fraConcatination, QStringLiteral("optAndOrMode"), 1, QStringLiteral("&OR"));
  optAndOrMode[0]->setChecked(true);
  auto* andOr = new QHBoxLayout(fraConcatination);
  andOr->addWidget(optAndOrMode[0]);
  andOr->addWidget(optAndOrMode[1]);
  andOr->addStretch();
  cmdSearch = form::button(this, QStringLiteral("cmdSearch"), QStringLiteral("&Search"));
  cmdSearchResults = form::button(this, QStringLiteral("cmdSearchResults"), QStringLiteral("Search &Within Results"));
  cmdReset = form::button(this, QStringLiteral("cmdReset"), QStringLiteral("R&eset"));

  fraResults = form::frame(this, QStringLiteral("fraResults"), QStringLiteral("&Results Found:"));
  lvwResults = named(new QTreeWidget(fraResults), "lvwResults", QStringLiteral("Results found"));
  lvwResults->setRootIsDecorated(false);
  lvwResults->setUniformRowHeights(true);
  // The rows come in the order found until a click on a header sorts them.
  lvwResults->header()->setSortIndicator(0, Qt::AscendingOrder);
  lvwResults->setSortingEnabled(true);
  lvwResults->setHeaderLabels({});
  // With no columns yet, fitColumns returns early on the resize events that arrive before the
  // first search.
  lvwResults->setColumnCount(0);
  (new QVBoxLayout(fraResults))->addWidget(lvwResults);

  pgbStatus = named(new QProgressBar(this), "pgbStatus", QStringLiteral("Search progress"));
  pgbStatus->setRange(0, 100);
  cmdClose = form::button(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
  cmdClose->setDefault(true);

  auto* top = new QHBoxLayout;
  top->addWidget(fraDatabase, 1);
  top->addWidget(cmdBrowse, 0, Qt::AlignBottom);
  // The search commands stand in two rows beside the operator frame, which
  // keeps the width its title needs.
  auto* searches = new QGridLayout;
  searches->addWidget(cmdSearch, 0, 0);
  searches->addWidget(cmdReset, 0, 1);
  searches->addWidget(cmdSearchResults, 1, 0, 1, 2);
  auto* commands = new QHBoxLayout;
  commands->addWidget(fraConcatination, 1);
  commands->addLayout(searches);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(pgbStatus, 1);
  bottom->addStretch();
  bottom->addWidget(cmdClose);
  auto* page = new QVBoxLayout(this);
  page->addLayout(top);
  page->addWidget(fraObjectType);
  page->addWidget(fraProperties);
  page->addLayout(commands);
  page->addWidget(fraResults, 1);
  page->addLayout(bottom);

  // textChanged also fires when code sets the text, which cmdBrowse_Click and runAlone depend on:
  // the box is read-only, so the user cannot type a path.
  connect(txtDatabase, &QLineEdit::textChanged, this, [this] { txtDatabase_Change(); });
  // activated fires on the user's choice and not when code changes the index, so filling or
  // clearing the list does not run the handler.
  connect(cmbObjectType, &QComboBox::activated, this, [this] { cmbObjectType_Click(); });
  connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
  connect(cmdAdd, &QToolButton::clicked, this, [this] { cmdAdd_Click(); });
  connect(cmdDelete, &QToolButton::clicked, this, [this] { cmdDelete_Click(); });
  connect(cmdList, &QToolButton::clicked, this, [this] { cmdList_Click(); });
  connect(cmdSearch, &QPushButton::clicked, this, [this] { cmdSearch_Click(); });
  connect(cmdSearchResults, &QPushButton::clicked, this, [this] { cmdSearchResults_Click(); });
  connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

  // Load: only the database can be chosen.
  for (int group = 2; group <= 5; ++group) EnableControlGroup(group, false);
  cmbValues->setVisible(false);
  pgbStatus->setVisible(false);
  // These three buttons belong to no control group, so the loop above does not reach them.
  cmdSearchResults->setEnabled(false);
  cmdSearch->setEnabled(false);
  cmdReset->setEnabled(false);
}

frmQueryTool* frmQueryTool::sharedInstance() { return g_shared.data(); }

// The owner matters when the window is first built; a later call brings up the existing window and
// leaves its owner as it was.
frmQueryTool* frmQueryTool::showShared(QWidget* owner) {
  if (!g_shared) {
    g_shared = new frmQueryTool(owner);
    // Centres the window on its owner. An owner at (100, 100) sized 1000 x 800 has its centre at
    // (599, 499); the centre of a 527 x 501 window is (263, 250), so the window moves to (336,
    // 249).
    if (owner) g_shared->move(owner->geometry().center() - g_shared->rect().center());
    platform::ui::show(*g_shared);
  } else {
    g_shared->showNormal();
  }
  g_shared->raise();
  g_shared->activateWindow();
  return g_shared.data();
}

int frmQueryTool::runAlone(const QString& path) {
  frmQueryTool* w = showShared(nullptr);
  // A path that differs from the placeholder runs txtDatabase_Change here, so the tables of an
  // existing file are listed before the event loop starts.
  w->txtDatabase->setText(path);
  return QApplication::exec();
}

// Groups follow the order of work: 1 database, 2 table, 3 conditions, 4 AND/OR, 5 results. Other
// numbers do nothing. The inputs are the members that also change background colour. cmbValues is
// not listed in group 3 but is a child of fraProperties, so it is disabled along with that frame.
void frmQueryTool::EnableControlGroup(int group, bool enabled) {
  std::vector<QWidget*> controls;
  std::vector<QWidget*> inputs;
  switch (group) {
    case 1: controls = {fraDatabase, cmdBrowse, txtDatabase}; inputs = {txtDatabase}; break;
    case 2: controls = {fraObjectType, cmbObjectType}; inputs = {cmbObjectType}; break;
    case 3:
      controls = {fraProperties, lstProperties, cmbProperties, cmbComparison, txtProperties, cmdAdd, cmdList, cmdDelete};
      inputs = {lstProperties, cmbProperties, cmbComparison, txtProperties};
      break;
    case 4: controls = {fraConcatination, optAndOrMode[0], optAndOrMode[1]}; break;
    case 5: controls = {fraResults, lvwResults}; inputs = {lvwResults}; break;
    default: return;
  }
  for (QWidget* w : controls) w->setEnabled(enabled);
  for (QWidget* w : inputs) SetGroupBackColor(w, enabled);
}

// Gives a disabled field the button colour as background and an enabled one the normal base
// colour. Both are read from the application palette, so switching back does not depend on what
// the control had before.
void frmQueryTool::SetGroupBackColor(QWidget* control, bool enabled) {
  QPalette p = control->palette();
  p.setColor(QPalette::Base, QApplication::palette().color(enabled ? QPalette::Base : QPalette::Button));
  control->setPalette(p);
}

// Must run after each change to the condition list. No condition: Search, Delete and AND/OR are
// off. One: Search and Delete are on. Two or more: AND/OR is on as well, since there is now
// something to join.
void frmQueryTool::UpdateConditionButtons() {
  const int n = lstProperties->count();
  EnableControlGroup(4, n > 1);
  cmdSearch->setEnabled(n > 0);
  cmdDelete->setEnabled(n > 0);
  // Rows already found block a new search until Reset clears them. This has to follow the count
  // test above, which would otherwise switch Search back on.
  if (lvwResults->topLevelItemCount() > 0) cmdSearch->setEnabled(false);
}

void frmQueryTool::txtDatabase_Change() {
  // A path with no file behind it leaves the table list and the groups as they are.
  if (busy_ || !modQueryTool::FileExists(txtDatabase->text())) return;
  if (const platform::jet::Error e = modQueryTool::FillTableList(*cmbObjectType, txtDatabase->text()); e) {
    platform::ui::MsgBox(QString::number(e.number) + QStringLiteral("\r\n") + e.description, platform::ui::vbOKOnly);
    EnableControlGroup(2, false);
    return;
  }
  // No table is preselected, so the field list waits for the user's own choice.
  cmbObjectType->setCurrentIndex(-1);
  EnableControlGroup(2, true);
}

void frmQueryTool::cmbObjectType_Click() {
  if (busy_) return;
  modQueryTool::FillFieldList(*cmbProperties, txtDatabase->text(), cmbObjectType->currentText());
  EnableControlGroup(3, true);
  // Group 3 includes cmdDelete, so the call above has just enabled it; it goes off again until
  // UpdateConditionButtons next decides.
  cmdDelete->setEnabled(false);
}

void frmQueryTool::cmdBrowse_Click() {
  if (busy_) return;
  // Choosing the path already shown does not refill the tables, because textChanged is emitted for
  // a different text only.
  txtDatabase->setText(platform::ui::GetOpenFileName(platform::ui::FileDialog{}));
}

// Swaps the free text box for a drop-down of the field's values and sets the operator to "=". The
// swap lasts until a condition has been added.
void frmQueryTool::cmdList_Click() {
  if (busy_ || cmbProperties->currentText().trimmed().isEmpty()) return;
  cmbComparison->setCurrentIndex(cmbComparison->findText(QStringLiteral("=")));
  txtProperties->setVisible(false);
  cmbValues->setVisible(true);
  modQueryTool::FillValueList(*cmbValues, txtDatabase->text(), cmbObjectType->currentText(), cmbProperties->currentText());
}

void frmQueryTool::cmdAdd_Click() {
  if (busy_) return;
  // With four conditions a fifth still goes in; with five the request is refused before the fields
  // are looked at.
  if (lstProperties->count() >= 5) {
    platform::ui::MsgBox(QStringLiteral("You can only specify up to five criteria strings!"), platform::ui::vbOKOnly);
    return;
  }
  // isHidden reports the widget's own setting. isVisible would also be false whenever the dialog
  // itself is not shown, and the wrong box would be read.
  const QString value = !cmbValues->isHidden() ? cmbValues->currentText() : txtProperties->text();
  const QString field = cmbProperties->currentText();
  const QString op = cmbComparison->currentText();
  if (value.isEmpty() || field.isEmpty() || op.isEmpty()) return;
  if (!modQueryTool::ComparisonOf(op)) {
    platform::ui::MsgBox(QStringLiteral("\"%1\" is not an operator the query tool knows. Use one of: %2")
                             .arg(op, modQueryTool::Operators().join(QStringLiteral(", "))),
                         platform::ui::vbOKOnly);
    return;
  }
  // A field that already has a condition is refused, so two conditions on one field cannot be
  // joined.
  if (modQueryTool::HasPropertyCondition(field, *lstProperties)) {
    platform::ui::MsgBox(QStringLiteral("You can only search on 1 property name."), platform::ui::vbOKOnly);
    return;
  }
  lstProperties->addItem(modQueryTool::NewConditionItem(op, field, value));
  UpdateConditionButtons();
  txtProperties->setVisible(true);
  cmbValues->setVisible(false);
  cmdList->setEnabled(true);
}

void frmQueryTool::cmdDelete_Click() {
  if (busy_) return;
  const int row = lstProperties->currentRow();
  // A list can have a current row that is not selected, and that row is not deleted. The row test
  // comes first because currentItem() is null when there is no current row.
  if (row < 0 || !lstProperties->currentItem()->isSelected()) return;
  // takeItem hands the item over to the caller, so it has to be deleted here.
  delete lstProperties->takeItem(row);
  UpdateConditionButtons();
}

// busy_ must be false again before close(), or closeEvent would refuse a second time. Closing
// deletes the window later, from the event loop, so the caller can still read closeAfterSearch_
// after this returns.
void frmQueryTool::runBusy(const std::function<void()>& search) {
  busy_ = true;
  stopRequested_ = false;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  search();
  QApplication::restoreOverrideCursor();
  busy_ = false;
  if (closeAfterSearch_) close();
}

void frmQueryTool::cmdSearch_Click() {
  if (busy_) return;
  runBusy([this] {
    modQueryTool::RunSearch(*lvwResults, txtDatabase->text(), cmbObjectType->currentText(), *lstProperties,
                            optAndOrMode[0]->isChecked(), pgbStatus, [this] { return stopRequested_; });
  });
  // The window is on its way out, so its controls are left alone.
  if (closeAfterSearch_) return;
  fitColumns();
  // The results belong to this database and table, so both choices stay locked until Reset.
  EnableControlGroup(1, false);
  EnableControlGroup(2, false);
  EnableControlGroup(5, true);
  cmdReset->setEnabled(true);
  cmdSearchResults->setEnabled(true);
  cmdSearch->setEnabled(false);
}

void frmQueryTool::cmdSearchResults_Click() {
  if (busy_) return;
  runBusy([this] {
    modQueryTool::RunSearchWithinResults(*lvwResults, txtDatabase->text(), cmbObjectType->currentText(), *lstProperties,
                                         optAndOrMode[0]->isChecked(), pgbStatus, [this] { return stopRequested_; });
  });
  if (closeAfterSearch_) return;
  EnableControlGroup(5, true);
}

void frmQueryTool::cmdReset_Click() {
  if (busy_) return;
  // The chosen database and table are kept, and the condition controls stay usable. Both lists
  // must be empty before UpdateConditionButtons reads their counts, or Search and Delete would
  // keep their old state.
  EnableControlGroup(1, true);
  EnableControlGroup(2, true);
  EnableControlGroup(5, false);
  lstProperties->clear();
  lvwResults->clear();
  // clear() removes the rows but not the header, so the columns are dropped separately.
  lvwResults->setColumnCount(0);
  UpdateConditionButtons();
  cmdReset->setEnabled(false);
  cmdSearchResults->setEnabled(false);
}

void frmQueryTool::cmdClose_Click() { close(); }

// Escape arrives here. Going through close() gives closeEvent its chance to stop a running search,
// where the base class would simply hide the dialog.
void frmQueryTool::reject() { close(); }

void frmQueryTool::closeEvent(QCloseEvent* event) {
  // A search in progress is stopped first; the window closes once it has returned.
  if (busy_) {
    stopRequested_ = true;
    closeAfterSearch_ = true;
    event->ignore();
    return;
  }
  // The base class is not called: its closeEvent calls reject(), which would lead back to close().
  event->accept();
}

void frmQueryTool::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  fitColumns();
}

// Every column of the results gets an equal share of the list's width.
void frmQueryTool::fitColumns() {
  const int n = lvwResults->columnCount();
  if (n < 1) return;
  // Three columns in a viewport 500 pixels wide get (500 - 4) / 3 = 165 each. The max keeps the
  // width from going negative in a very narrow list, and the test above keeps n from being zero.
  const int width = std::max(0, lvwResults->viewport()->width() - 4) / n;
  for (int c = 0; c < n; ++c) lvwResults->setColumnWidth(c, width);
}

namespace logsreports {

void registerQueryToolWindow() {
  objectwindows::setOpener(ObjectWindow::QueryTool, [](ObjectWindowRequest&) {
    QWidget* owner = nullptr;
    // The main window is looked up by object name at each opening. If none is found the owner
    // stays null and the tool opens as a window of its own.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == QLatin1String("frmMain")) owner = w;
    frmQueryTool::showShared(owner);
    return true;
  });
}

}  // namespace logsreports
