/*
 * Implements a read-only table in which each row carries a hidden key beside its visible texts.
 * The rows live in a QStandardItemModel owned by the view, and the key is stored in the first
 * cell, so it travels with the row when the list is sorted. Mouse and keyboard input are both
 * reported through rowChosen and rowActivated. Row numbers are positions at the moment of the
 * call; only the key identifies a row lastingly.
 */
#include "console/computer-admin/keyedlist.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStandardItemModel>

namespace {

constexpr int kKeyRole = Qt::UserRole + 1;

}  // namespace

KeyedList::KeyedList(QWidget* parent, const QString& name, const QString& accessibleName, const QStringList& columns)
    : QTreeView(parent), model_(new QStandardItemModel(0, int(columns.size()), this)) {
  setObjectName(name);
  setAccessibleName(accessibleName);
  model_->setHorizontalHeaderLabels(columns);
  setModel(model_);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Set before sorting is switched on, because Qt then sorts at once by the indicated column. With
  // -1 the rows keep the order in which they were added until a column is chosen.
  header()->setSortIndicator(-1, Qt::AscendingOrder);
  setSortable(true);
  connect(this, &QTreeView::clicked, this, [this](const QModelIndex& index) { emit rowChosen(index.row()); });
  connect(this, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { emit rowActivated(index.row()); });
}

int KeyedList::rowCount() const { return model_->rowCount(); }

int KeyedList::addRow(const QString& key, const QStringList& texts, const QIcon& icon) {
  QList<QStandardItem*> cells;
  // Every column gets a cell: two texts in a list of three columns leave the third blank, and
  // surplus texts are ignored.
  for (int c = 0; c < model_->columnCount(); ++c) {
    auto* cell = new QStandardItem(c < texts.size() ? texts[c] : QString());
    cell->setEditable(false);
    cells << cell;
  }
  cells[0]->setData(key, kKeyRole);
  if (!icon.isNull()) cells[0]->setIcon(icon);
  model_->appendRow(cells);
  // Holds until the list is sorted or a row is removed; after that, rowOfKey finds the row again.
  return model_->rowCount() - 1;
}

void KeyedList::removeRow(int row) { model_->removeRow(row); }

void KeyedList::clear() { model_->removeRows(0, model_->rowCount()); }

int KeyedList::rowOfKey(const QString& key) const {
  // Keys are not checked for duplicates when added; the topmost match wins.
  for (int r = 0; r < model_->rowCount(); ++r)
    if (model_->item(r, 0)->data(kKeyRole).toString() == key) return r;
  return -1;
}

QString KeyedList::key(int row) const {
  // The model answers null for a row or column outside its range, so a row of -1 gives an empty
  // string.
  const QStandardItem* cell = model_->item(row, 0);
  return cell ? cell->data(kKeyRole).toString() : QString();
}

QString KeyedList::text(int row, int column) const {
  const QStandardItem* cell = model_->item(row, column);
  return cell ? cell->text() : QString();
}

void KeyedList::setText(int row, int column, const QString& text) {
  if (QStandardItem* cell = model_->item(row, column)) cell->setText(text);
}

void KeyedList::setIcon(int row, const QIcon& icon) {
  if (QStandardItem* cell = model_->item(row, 0)) cell->setIcon(icon);
}

void KeyedList::setSpokenText(int row, const QString& text) {
  if (QStandardItem* cell = model_->item(row, 0)) cell->setData(text, Qt::AccessibleTextRole);
}

int KeyedList::selectedRow() const {
  const QModelIndex current = currentIndex();
  // The current row can be one that is not selected, so it counts only if it is. Otherwise the
  // topmost selected row is taken, or -1 without a selection.
  if (current.isValid() && selectionModel()->isRowSelected(current.row(), QModelIndex())) return current.row();
  const QList<int> rows = selectedRows();
  return rows.isEmpty() ? -1 : rows.first();
}

QList<int> KeyedList::selectedRows() const {
  QList<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows << index.row();
  // The selection model does not promise an order, so the rows are sorted from top to bottom.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void KeyedList::selectRow(int row) {
  if (row < 0 || row >= model_->rowCount()) return;
  const QModelIndex index = model_->index(row, 0);
  // Moves the current cell along with the selection, which selectedRow looks at first. rowChosen
  // is not emitted, as it comes only from clicks and keys.
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(index);
}

void KeyedList::setSortable(bool on) { setSortingEnabled(on); }

void KeyedList::sortBy(int column, Qt::SortOrder order) { sortByColumn(column, order); }

void KeyedList::keyPressEvent(QKeyEvent* event) {
  const QModelIndex before = currentIndex();
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && before.isValid()) {
    emit rowActivated(before.row());
    // The base class does not see the key, and the event stays accepted, so it does not go on to
    // the dialog's default button.
    return;
  }
  QTreeView::keyPressEvent(event);
  const QModelIndex after = currentIndex();
  // Only a key that moved the current cell is reported; pressing Up on the first row emits
  // nothing.
  if (after.isValid() && after != before) emit rowChosen(after.row());
}
