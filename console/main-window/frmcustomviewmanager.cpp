/*
 * Keeps an editable list of computers, each with a name and an OS type, in a tree widget. The
 * constructor builds the controls and then loads the list file; adding and removing change just
 * the widget and the key set, and the file is written when OK is pressed. The key set mirrors the
 * rows and is what detects duplicates, so each change to the rows has to change it too. Saving
 * reads the rows back, not the key set.
 */
#include "console/main-window/frmcustomviewmanager.h"

#include "console/core/formbuilder.h"
#include "console/main-window/customcomputers.h"
#include "console/main-window/imagelists.h"

#include "platform/ui/ui.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui = platform::ui;

namespace {

constexpr int kKeyRole = Qt::UserRole;        // "_" + the name, in capitals: one item per name
// The OS type as a bool; saving reads this, so the wording of the OS Type column can change
// without touching the file.
constexpr int kWin9xRole = Qt::UserRole + 1;

const QString kWin9xText = QStringLiteral("Windows 95/98/Millenium");
const QString kNTText = QStringLiteral("Windows NT/2000/XP/2003");

}  // namespace

frmCustomViewManager::frmCustomViewManager(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmCustomViewManager"), QStringLiteral("Manage Custom Computer View"), 0);
  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  column->setContentsMargins(0, 0, 0, 0);

  QGroupBox* add = form::frame(content, QStringLiteral("fraAddComputer"),
                               QStringLiteral("&Enter a computer name or IP address, and indicate the OS type:"));
  txtAddComputer = form::text(add, QStringLiteral("txtAddComputer"), QStringLiteral("Computer name or IP address"));
  optOSType[0] = form::option(add, QStringLiteral("optOSType"), 0, QStringLiteral("&Windows 95/98/Millenium"));
  optOSType[1] = form::option(add, QStringLiteral("optOSType"), 1, QStringLiteral("Windows &NT/2000/XP/2003/Vista/2008"));
  // The NT family is the default. The two options exclude each other, so cmdAdd_Click needs to
  // look at optOSType[0] alone.
  optOSType[1]->setChecked(true);
  cmdAdd = form::button(add, QStringLiteral("cmdAdd"), QStringLiteral("&Add to Custom View"));
  auto* addGrid = new QGridLayout(add);
  addGrid->addWidget(txtAddComputer, 0, 0, 1, 2);
  addGrid->addWidget(optOSType[0], 1, 0);
  addGrid->addWidget(optOSType[1], 1, 1);
  addGrid->addWidget(cmdAdd, 2, 1, Qt::AlignRight);
  column->addWidget(add);

  QGroupBox* existing =
      form::frame(content, QStringLiteral("fraExistingComputers"), QStringLiteral("&Computers displayed in the custom view:"));
  lvwComputers = new QTreeWidget(existing);
  lvwComputers->setObjectName(QStringLiteral("lvwComputers"));
  lvwComputers->setAccessibleName(QStringLiteral("Computers displayed in the custom view"));
  lvwComputers->setHeaderLabels({QStringLiteral("Computer Name"), QStringLiteral("OS Type")});
  lvwComputers->setRootIsDecorated(false);
  // Lets several rows be selected, which cmdRemove_Click then removes in one go.
  lvwComputers->setSelectionMode(QAbstractItemView::ExtendedSelection);
  lvwComputers->setUniformRowHeights(true);
  lvwComputers->header()->resizeSection(0, 180);
  cmdRemove = form::button(existing, QStringLiteral("cmdRemove"), QStringLiteral("&Remove Computer(s)"));
  auto* existingColumn = new QVBoxLayout(existing);
  existingColumn->addWidget(lvwComputers);
  existingColumn->addWidget(cmdRemove, 0, Qt::AlignRight);
  column->addWidget(existing, 1);

  form::addOkCancel(*this, content, cmdOK, cmdCancel);
  // Push buttons in a QDialog are auto-default, so Return could press one of these two; switched
  // off, it does not choose them as the default.
  cmdAdd->setAutoDefault(false);
  cmdRemove->setAutoDefault(false);
  connect(cmdAdd, &QPushButton::clicked, this, &frmCustomViewManager::cmdAdd_Click);
  connect(cmdRemove, &QPushButton::clicked, this, &frmCustomViewManager::cmdRemove_Click);
  connect(cmdOK, &QPushButton::clicked, this, &frmCustomViewManager::cmdOK_Click);
  resize(420, 380);
  // Comes last, because loading fills lvwComputers.
  Form_Load();
}

void frmCustomViewManager::Form_Load() {
  // Set before anything else here, since both loading and saving use this path.
  fileName_ = customcomputers::filePath();
  customcomputers::ensureFile(fileName_);
  LoadCustomComputers();
}

void frmCustomViewManager::addItem(const QString& name, bool win9x) {
  // Capitals make names equal regardless of case: "pc7" and "PC7" both give "_PC7", and the second
  // is not added. The shown name keeps the case it was passed in.
  const QString key = QLatin1Char('_') + name.toUpper();
  if (keys_.contains(key)) return;  // a name listed twice shows once
  keys_.insert(key);
  // Created with the widget as parent, the item is appended to the list and owned by it.
  auto* item = new QTreeWidgetItem(lvwComputers, {name, win9x ? kWin9xText : kNTText});
  item->setData(0, kKeyRole, key);
  item->setData(0, kWin9xRole, win9x);
  item->setIcon(0, imglstSmall2().icon(win9x ? ObjectKind::compview95 : ObjectKind::computer));
}

void frmCustomViewManager::LoadCustomComputers() {
  lvwComputers->clear();
  // Cleared together with the rows; keys left behind would make addItem skip those names on a new
  // load.
  keys_.clear();
  for (const customcomputers::Entry& e : customcomputers::read(fileName_).entries) addItem(e.name, e.win9x);
}

void frmCustomViewManager::cmdAdd_Click() {
  const QString typed = txtAddComputer->text().trimmed();
  // checkName() answers with the message to show, or with an empty string when the name is
  // accepted.
  if (const QString refused = customcomputers::checkName(typed); !refused.isEmpty()) {
    ui::MsgBox(refused, ui::vbExclamation);
    return;
  }
  const QString name = typed.toUpper();
  // addItem would pass over a duplicate without a word; testing here first lets the user be told.
  if (keys_.contains(QLatin1Char('_') + name)) {
    ui::MsgBox(QStringLiteral("Computer ") + typed + QStringLiteral(" is already in the custom view list."), ui::vbExclamation);
    return;
  }
  addItem(name, optOSType[0]->isChecked());
}

void frmCustomViewManager::cmdRemove_Click() {
  const QList<QTreeWidgetItem*> selected = lvwComputers->selectedItems();
  if (selected.isEmpty()) return;
  if (ui::MsgBox(QStringLiteral("Are you sure you want to delete one or more computers from the custom view?"),
                 ui::vbQuestion | ui::vbYesNo) != ui::vbYes)
    return;
  // The keys go first, while the items can still be read; a key left behind would block adding
  // that name again. Deleting a QTreeWidgetItem also takes it out of its tree, and selected is a
  // separate list, so the deletions do not disturb it.
  for (QTreeWidgetItem* item : selected) keys_.remove(item->data(0, kKeyRole).toString());
  qDeleteAll(selected);
}

void frmCustomViewManager::cmdOK_Click() {
  // When saving fails the dialog stays open with its edits, so the user can try again.
  if (!SaveCustomComputers()) {
    ui::MsgBox(QStringLiteral("The custom computer list could not be saved to ") + fileName_ +
                   QStringLiteral(".  Please check that the folder exists and that you may write to it."),
               ui::vbExclamation);
    return;
  }
  accept();
}

bool frmCustomViewManager::SaveCustomComputers() {
  std::vector<customcomputers::Entry> entries;
  // Entries are saved in the order of the rows; with every row removed, an empty list is saved.
  for (int i = 0; i < lvwComputers->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = lvwComputers->topLevelItem(i);
    entries.push_back({item->text(0), item->data(0, kWin9xRole).toBool()});
  }
  return customcomputers::save(fileName_, entries);
}
