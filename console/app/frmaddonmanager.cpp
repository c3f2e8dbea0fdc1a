/*
 * Edits the add-on utilities on a private copy of the console's table, so Cancel needs to restore
 * nothing. The state_ field tells whether the boxes show the selected entry or hold text for a new
 * or changed one; while they do, the list is disabled and the Create or Edit button that began it
 * serves as Undo. Save moves the typed text into the copy, and OK writes the copy to the settings,
 * then to the shared console context, and rebuilds the menus from there. Entries are counted from
 * 1 and list rows from 0, so row r belongs to entry r + 1.
 */
#include "console/app/frmaddonmanager.h"

#include "console/app/addonmenus.h"
#include "console/core/consolecontext.h"
#include "console/core/contextids.h"
#include "console/core/formbuilder.h"
#include "console/core/settingsstore.h"
#include "console/core/viewflags.h"

#include "platform/ui/ui.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui = platform::ui;

namespace {

const QString kCreate = QStringLiteral("&Create");
const QString kEdit = QStringLiteral("&Edit");
const QString kUndo = QStringLiteral("&Undo Changes");

// The accessible name is needed because an arrow button has no text for a screen reader to
// announce.
QToolButton* arrow(QWidget* parent, const QString& name, Qt::ArrowType type, const QString& accessible) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setArrowType(type);
  b->setAccessibleName(accessible);
  return b;
}

}  // namespace

frmAddOnManager::frmAddOnManager(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmAddOnManager"), QStringLiteral("Add-On Manager"), ContextIDs::kAddOnManager);

  QGroupBox* frame = form::frame(this, QStringLiteral("fraAddOns"),
                                 QStringLiteral("Create, Delete, and Edit Your Own Command Line Utilities:"));
  lstAddOns = new QListWidget(frame);
  lstAddOns->setObjectName(QStringLiteral("lstAddOns"));
  lstAddOns->setAccessibleName(QStringLiteral("Add-on utilities"));
  udAddOnsUp = arrow(frame, QStringLiteral("udAddOnsUp"), Qt::UpArrow, QStringLiteral("Move up"));
  udAddOnsDown = arrow(frame, QStringLiteral("udAddOnsDown"), Qt::DownArrow, QStringLiteral("Move down"));
  cmdCreate = form::button(frame, QStringLiteral("cmdCreate"), kCreate);
  cmdDelete = form::button(frame, QStringLiteral("cmdDelete"), QStringLiteral("&Delete"));
  cmdEdit = form::button(frame, QStringLiteral("cmdEdit"), kEdit);
  cmdSubmit = form::button(frame, QStringLiteral("cmdSubmit"), QStringLiteral("&Save"));
  txtDisplayName = form::text(frame, QStringLiteral("txtDisplayName"), QStringLiteral("Display (Menu) Name:"));
  txtCommandLine = form::text(frame, QStringLiteral("txtCommandLine"), QStringLiteral("Command (Run) Line Path to EXE:"));
  cmdBrowse = form::button(frame, QStringLiteral("cmdBrowse"), QStringLiteral("..."));
  cmdBrowse->setAccessibleName(QStringLiteral("Browse for a program"));

  auto* grid = new QGridLayout(frame);
  grid->addWidget(lstAddOns, 0, 0, 4, 1);
  auto* arrows = new QVBoxLayout;
  arrows->addWidget(udAddOnsUp);
  arrows->addWidget(udAddOnsDown);
  grid->addLayout(arrows, 0, 1, 4, 1);
  grid->addWidget(cmdCreate, 0, 2);
  grid->addWidget(cmdDelete, 1, 2);
  grid->addWidget(cmdEdit, 2, 2);
  grid->addWidget(cmdSubmit, 3, 2);
  grid->addWidget(form::label(frame, QStringLiteral("Display (&Menu) Name:"), txtDisplayName), 4, 0, 1, 3);
  grid->addWidget(txtDisplayName, 5, 0, 1, 3);
  grid->addWidget(form::label(frame, QStringLiteral("Command (&Run) Line Path to EXE:"), txtCommandLine), 6, 0, 1, 3);
  grid->addWidget(txtCommandLine, 7, 0, 1, 2);
  grid->addWidget(cmdBrowse, 7, 2);
  grid->addWidget(form::label(frame, QStringLiteral("(Insert '%1' where the computer name should appear, and '%2' where "
                                                    "the domain name should appear.)")), 8, 0, 1, 3);

  form::addOkCancel(*this, frame, cmdOK, cmdCancel);

  connect(lstAddOns, &QListWidget::itemClicked, this, &frmAddOnManager::lstAddOns_Click);
  // Both signals are needed: moving with the keyboard only changes the row, while a click on the
  // row that is already current only reports the click.
  connect(lstAddOns, &QListWidget::currentRowChanged, this, &frmAddOnManager::lstAddOns_Click);
  connect(cmdCreate, &QPushButton::clicked, this, &frmAddOnManager::cmdCreate_Click);
  connect(cmdEdit, &QPushButton::clicked, this, &frmAddOnManager::cmdEdit_Click);
  connect(cmdSubmit, &QPushButton::clicked, this, &frmAddOnManager::cmdSubmit_Click);
  connect(cmdDelete, &QPushButton::clicked, this, &frmAddOnManager::cmdDelete_Click);
  connect(cmdBrowse, &QPushButton::clicked, this, &frmAddOnManager::cmdBrowse_Click);
  connect(udAddOnsUp, &QToolButton::clicked, this, [this] { udAddOns_Move(-1); });
  connect(udAddOnsDown, &QToolButton::clicked, this, [this] { udAddOns_Move(1); });
  connect(cmdOK, &QPushButton::clicked, this, &frmAddOnManager::cmdOK_Click);

  // The table has to be copied before the list is filled, as the list is built from the copy and
  // its count.
  LoadAddOnTable();
  FillAddOnList();
  if (count_ > 0) {
    lstAddOns->setCurrentRow(0);
    showSelected();
  }
  // The dialog starts with nothing being edited, so the boxes are read-only and Save and Browse
  // are off until Create or Edit is pressed.
  LockEditFields();
}

// ---- Control states ----

void frmAddOnManager::EnableCommandButtons() {
  cmdCreate->setEnabled(true);
  cmdDelete->setEnabled(true);
  cmdEdit->setEnabled(true);
}

void frmAddOnManager::EnableListControls() {
  // The casts give the list one element type, since the controls are of different widget classes.
  for (QWidget* w : {static_cast<QWidget*>(lstAddOns), static_cast<QWidget*>(udAddOnsUp), static_cast<QWidget*>(udAddOnsDown)})
    w->setEnabled(true);
}

void frmAddOnManager::DisableListControls() {
  for (QWidget* w : {static_cast<QWidget*>(lstAddOns), static_cast<QWidget*>(udAddOnsUp), static_cast<QWidget*>(udAddOnsDown)})
    w->setEnabled(false);
}

void frmAddOnManager::UnlockEditFields() {
  txtDisplayName->setReadOnly(false);
  txtCommandLine->setReadOnly(false);
  // The enabled Save button also serves as a sign of unsaved text: OK looks at it to decide
  // whether to save first.
  cmdSubmit->setEnabled(true);
  cmdBrowse->setEnabled(true);
}

void frmAddOnManager::LockEditFields() {
  txtDisplayName->setReadOnly(true);
  txtCommandLine->setReadOnly(true);
  cmdSubmit->setEnabled(false);
  cmdBrowse->setEnabled(false);
}

void frmAddOnManager::ClearEditFields() {
  txtDisplayName->clear();
  txtCommandLine->clear();
}

void frmAddOnManager::LoadAddOnTable() {
  const ConsoleContext& ctx = console();
  // The stored count is forced into 0 to kAddOns, so a bad setting cannot lead to an index outside
  // the table. The cast gives qBound arguments of one type.
  count_ = qBound(0, int(ctx.settings.NumAddOns), MenuTables::kAddOns);
  entries_ = ctx.menus.AddOnUtilityTable;
}

void frmAddOnManager::FillAddOnList() {
  for (int n = 1; n <= count_; ++n) lstAddOns->addItem(entries_[n].DisplayName);
}

// Shows the selected entry in the list line and the two boxes.
void frmAddOnManager::showSelected() {
  const int row = lstAddOns->currentRow();
  // Does nothing without a selection, or for a row that has no entry behind it.
  if (row < 0 || row >= count_) return;
  const AddOnUtility& e = entries_[row + 1];
  lstAddOns->item(row)->setText(e.DisplayName);
  txtDisplayName->setText(e.DisplayName);
  txtCommandLine->setText(e.CommandLine);
}

void frmAddOnManager::lstAddOns_Click() {
  // While an entry is being created or edited, a change of row must not overwrite what the user
  // has typed.
  if (state_ == State::Idle) showSelected();
}

// ---- Commands ----

void frmAddOnManager::undo(QPushButton* toggled, const QString& caption) {
  // The typed text never reached entries_, so showing the selected entry again is enough to
  // discard it.
  toggled->setText(caption);
  EnableCommandButtons();
  LockEditFields();
  showSelected();
  EnableListControls();
  state_ = State::Idle;
}

void frmAddOnManager::cmdCreate_Click() {
  // Cannot block an Undo: creating starts only below the limit, and count_ does not grow until
  // Save.
  if (count_ >= MenuTables::kAddOns) {
    form::warn(QStringLiteral("You can only have a maximum of 10 add-on utilities registered.") + QLatin1Char('\n') +
               QStringLiteral("Please delete an existing utility and try again."));
    return;
  }
  // The caption is the switch between the two meanings of the button, so it has to be set back
  // whenever creating ends.
  if (cmdCreate->text() == kUndo) {
    undo(cmdCreate, kCreate);
    return;
  }
  cmdCreate->setText(kUndo);
  // Delete and Edit are turned off so that only one change is under way at a time; Create stays on
  // because it is now the Undo button.
  cmdDelete->setEnabled(false);
  cmdEdit->setEnabled(false);
  UnlockEditFields();
  DisableListControls();
  ClearEditFields();
  txtDisplayName->setFocus();
  state_ = State::Creating;
}

void frmAddOnManager::cmdEdit_Click() {
  // Without a current row there is no entry to edit, so the button has no effect.
  if (lstAddOns->currentRow() < 0) return;
  if (cmdEdit->text() == kUndo) {
    undo(cmdEdit, kEdit);
    return;
  }
  cmdEdit->setText(kUndo);
  cmdDelete->setEnabled(false);
  cmdCreate->setEnabled(false);
  UnlockEditFields();
  DisableListControls();
  txtDisplayName->setFocus();
  state_ = State::Editing;
}

void frmAddOnManager::cmdSubmit_Click() {
  // The third field stays empty here. A new entry takes the whole structure, while an edited one
  // takes only the name and the command and so keeps its third field.
  const AddOnUtility typed{txtDisplayName->text(), txtCommandLine->text(), QString()};
  if (state_ == State::Creating) {
    // Counts up first because entries start at 1: with two entries the new one goes to index 3 and
    // to list row 2.
    entries_[++count_] = typed;
    lstAddOns->addItem(typed.DisplayName);
    EnableListControls();
    // Back to idle before the row changes, because the row's slot ignores changes in any other
    // state.
    state_ = State::Idle;
    lstAddOns->setCurrentRow(count_ - 1);
    showSelected();
    LockEditFields();
    cmdCreate->setText(kCreate);
  } else if (state_ == State::Editing) {
    // The list was disabled during the edit, so the user could not move the selection away from
    // the entry being changed.
    const int row = lstAddOns->currentRow();
    if (row >= 0) {
      entries_[row + 1].DisplayName = typed.DisplayName;
      entries_[row + 1].CommandLine = typed.CommandLine;
    }
    EnableListControls();
    state_ = State::Idle;
    showSelected();
    LockEditFields();
    cmdEdit->setText(kEdit);
  }
  // Create and Edit each turned off the other two buttons, so both paths end by turning all three
  // on again.
  EnableCommandButtons();
}

void frmAddOnManager::cmdDelete_Click() {
  const int row = lstAddOns->currentRow();
  if (row < 0) return;
  // Any answer other than Yes leaves the entry in place.
  if (modMain::ConfirmWarning(QStringLiteral("Are you sure you want to delete the ") + lstAddOns->item(row)->text() +
                              QStringLiteral(" add-on utility?")) != ui::vbYes)
    return;
  // Moves the later entries down by one. Deleting row 1 of four entries copies 3 to 2 and 4 to 3;
  // then slot 4 is emptied and the count drops to 3.
  for (int n = row + 1; n < count_; ++n) entries_[n] = entries_[n + 1];
  entries_[count_--] = AddOnUtility{};
  delete lstAddOns->takeItem(row);
  if (count_ == 0) {
    ClearEditFields();
  } else {
    lstAddOns->setCurrentRow(0);
    showSelected();
  }
}

void frmAddOnManager::udAddOns_Move(int step) {
  const int row = lstAddOns->currentRow();
  const int other = row + step;
  // The first entry cannot move up nor the last one down; the buttons then do nothing.
  if (row < 0 || other < 0 || other >= count_) return;
  // The entries are swapped before the row changes, because that change shows the entry found at
  // the new row. Moving row 0 down swaps entries 1 and 2 and selects row 1, so the selection
  // follows the moved entry and the arrow can be pressed again.
  std::swap(entries_[row + 1], entries_[other + 1]);
  lstAddOns->item(row)->setText(entries_[row + 1].DisplayName);
  lstAddOns->item(other)->setText(entries_[other + 1].DisplayName);
  lstAddOns->setCurrentRow(other);
  showSelected();
}

void frmAddOnManager::cmdBrowse_Click() {
  ui::FileDialog options;
  options.filter = QStringLiteral("Executable Programs Or Scripts(*.com, *.exe, *.bat, *.vbs) | *.com; *.exe; *.bat; *.vbs");
  const QString chosen = ui::GetOpenFileName(options);
  // A cancelled file dialog gives an empty name and leaves the typed command line as it was.
  if (!chosen.isEmpty()) txtCommandLine->setText(chosen);
}

void frmAddOnManager::cmdOK_Click() {
  // Text still in the boxes counts as wanted, so OK saves it into the copy before writing. This
  // has to come before count_ is used, since a new entry raises it.
  if (cmdSubmit->isEnabled()) cmdSubmit_Click();
  ConsoleContext& ctx = console();
  bool saved = settingsstore::writeNumber(QStringLiteral("NumAddOns"), count_);
  // All slots are written, not just those in use, so a deleted entry does not linger in the
  // settings: with three entries, slots 4 to 10 are written blank. The loop ends at the first
  // write that fails.
  for (int n = 1; saved && n <= MenuTables::kAddOns; ++n) {
    const AddOnUtility kept = n <= count_ ? entries_[n] : AddOnUtility{};
    saved = settingsstore::writeAddOn(n, kept.DisplayName, kept.CommandLine);
  }
  if (!saved) {
    form::warn(QStringLiteral("The add-on utilities could not be saved.  Check that the Corvana settings can be written and try again."));
    // Returns before the console context is touched, so the running menus keep their entries and
    // the dialog stays open for another try.
    return;
  }
  // LoadAddOnMenus reads this count and then fetches the entries from the saved settings, so both
  // the writing above and this assignment must be done before it is called.
  ctx.settings.NumAddOns = qint16(count_);
  for (int n = 1; n <= MenuTables::kAddOns; ++n) ctx.menus.AddOnUtilityTable[n] = n <= count_ ? entries_[n] : AddOnUtility{};
  modMain::LoadAddOnMenus();
  accept();
}
