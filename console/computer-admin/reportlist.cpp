/*
 * Keeps the rows in a vector behind a flat table model and shows them in a tree view that owns the
 * model. Changes to what is shown go through the model's methods, which announce them to the view.
 * A sort reorders the vector itself, so a row number holds only until the next sort, removal or
 * reset, while the key stays with its row. The view turns clicks and keys into sorting or into
 * signals with the row's present position. The header's sort arrow is also the memory of what the
 * next header click does.
 */
#include "console/computer-admin/reportlist.h"

#include "console/main-window/imagelists.h"

#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

ReportListModel::ReportListModel(QStringList columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)), icons_([](int position) { return imglstSmall().icon(position); }) {}

void ReportListModel::setIconSource(std::function<QIcon(int position)> source) {
  // A full reset makes the view ask for its pictures again; it also drops the selection and,
  // through ReportList's modelReset handler, the sort arrow.
  beginResetModel();
  icons_ = std::move(source);
  endResetModel();
}

void ReportListModel::setRows(std::vector<ReportRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void ReportListModel::add(ReportRow row) {
  // First and last are both the new row's position, taken before the push: with 3 rows, 3 to 3.
  beginInsertRows({}, count(), count());
  rows_.push_back(std::move(row));
  endInsertRows();
}

int ReportListModel::rowOfKey(const QString& key) const {
  for (int i = 0; i < count(); ++i)
    if (rows_[size_t(i)].key == key) return i;
  return -1;
}

// The row must exist, as it is not checked here. Short rows are padded with empty texts: one with
// 1 text grows to 4 for column 3.
void ReportListModel::setText(int row, int column, const QString& text) {
  QStringList& texts = rows_[size_t(row)].texts;
  while (texts.size() <= column) texts << QString();
  texts[column] = text;
  emit dataChanged(index(row, column), index(row, column));
}

void ReportListModel::setColumnCaption(int column, const QString& caption) {
  if (column < 0 || column >= columns_.size()) return;
  columns_[column] = caption;
  emit headerDataChanged(Qt::Horizontal, column, column);
}

void ReportListModel::remove(int row) {
  if (row < 0 || row >= count()) return;
  beginRemoveRows({}, row, row);
  rows_.erase(rows_.begin() + row);
  endRemoveRows();
}

void ReportListModel::setPicture(int row, const QIcon& picture) {
  rows_[size_t(row)].picture = picture;
  emit dataChanged(index(row, 0), index(row, 0), {Qt::DecorationRole});
}

void ReportListModel::setSpoken(int row, const QString& text) {
  rows_[size_t(row)].spoken = text;
  emit dataChanged(index(row, 0), index(row, 0), {Qt::AccessibleTextRole});
}

// The tree view also asks for the children of a row; 0 for a valid parent keeps the table flat.
int ReportListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

int ReportListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant ReportListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const ReportRow& r = rows_[size_t(index.row())];
  const bool first = index.column() == 0;
  switch (role) {
    case Qt::AccessibleTextRole:
      if (first && !r.spoken.isEmpty()) return r.spoken;
      [[fallthrough]];
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return r.texts.value(index.column());
    case Qt::DecorationRole:
      if (!first) return {};
      if (!r.picture.isNull()) return r.picture;
      // The source is tested too, as calling an empty std::function throws.
      return r.icon && icons_ ? QVariant(icons_(r.icon)) : QVariant();
    default: return {};
  }
}

QVariant ReportListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) return {};
  return columns_.value(section);
}

void ReportListModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= columnCount()) return;
  QCollator collator;
  collator.setNumericMode(numeric_);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Row numbers are sorted instead of rows, so that each row's old place is known afterwards.
  // Texts b, c, a in ascending order give positions 2, 0, 1; newPosition is the inverse, 1, 2, 0,
  // so old row 0 is now row 1.
  std::vector<int> positions(rows_.size());
  for (size_t i = 0; i < positions.size(); ++i) positions[i] = int(i);
  // Stable, so rows with equal texts keep their present order, in a descending sort too, because
  // the comparison is turned round and not the result.
  std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
    const int c = collator.compare(rows_[size_t(a)].texts.value(column), rows_[size_t(b)].texts.value(column));
    return order == Qt::AscendingOrder ? c < 0 : c > 0;
  });
  // Announced before any row moves, so that the view can prepare. The comparisons must be over by
  // now, as the loop below moves the old rows out.
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  std::vector<int> newPosition(rows_.size());
  std::vector<ReportRow> sorted;
  sorted.reserve(rows_.size());
  for (size_t i = 0; i < positions.size(); ++i) {
    newPosition[size_t(positions[i])] = int(i);
    sorted.push_back(std::move(rows_[size_t(positions[i])]));
  }
  rows_ = std::move(sorted);
  // The selection and the current row follow their rows.
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  after.reserve(before.size());
  for (const QModelIndex& i : before) after << index(newPosition[size_t(i.row())], i.column());
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

ReportList::ReportList(QWidget* parent, const QString& name, const QString& accessibleName, const QStringList& columns)
    : QTreeView(parent), model_(columns) {
  setObjectName(name);
  setAccessibleName(accessibleName);
  setModel(&model_);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  header()->setSectionsClickable(true);
  header()->setSortIndicatorShown(false);
  connect(header(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (!sortable_) return;
    // Only the column whose arrow is showing is reversed. After a reset the arrow is hidden, so
    // the first click sorts ascending even on the column sorted last.
    const bool again = header()->isSortIndicatorShown() && header()->sortIndicatorSection() == section;
    sortBy(section, again && header()->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) { emit rowActivated(index.row()); });
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { emit rowClicked(index.row()); });
  // A new set of rows is shown in the order it was read until a header is clicked again.
  connect(&model_, &QAbstractItemModel::modelReset, this, [this] { header()->setSortIndicatorShown(false); });
}

int ReportList::addRow(const QString& key, const QStringList& texts, const QIcon& picture) {
  ReportRow row;
  row.texts = texts;
  row.key = key;
  row.picture = picture;
  model_.add(std::move(row));
  return model_.count() - 1;
}

QString ReportList::key(int row) const { return row >= 0 && row < model_.count() ? model_.row(row).key : QString(); }

QString ReportList::text(int row, int column) const {
  return row >= 0 && row < model_.count() ? model_.row(row).texts.value(column) : QString();
}

int ReportList::selectedRow() const {
  const QModelIndex current = currentIndex();
  // Being current is not enough: clearSelection() leaves the current row in place but unselected.
  if (current.isValid() && selectionModel()->isRowSelected(current.row(), QModelIndex())) return current.row();
  const QList<int> rows = selectedRows();
  return rows.isEmpty() ? -1 : rows.first();
}

QList<int> ReportList::selectedRows() const {
  QList<int> rows;
  for (const QModelIndex& index : selectionModel()->selectedRows()) rows << index.row();
  // The selection model promises no order; once sorted, first() is the topmost row.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void ReportList::selectRow(int row) {
  if (row < 0 || row >= model_.count()) {
    clearSelection();
    return;
  }
  const QModelIndex index = model_.index(row, 0);
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  scrollTo(index);
}

void ReportList::sortBy(int column, Qt::SortOrder order) {
  header()->setSortIndicatorShown(true);
  // This only sets the arrow, as the view's own sorting is not switched on in this class; the
  // model is sorted by the next call.
  header()->setSortIndicator(column, order);
  model_.sort(column, order);
  if (const QModelIndex current = currentIndex(); current.isValid()) scrollTo(current);
}

void ReportList::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && selectedRow() >= 0) {
    emit rowActivated(selectedRow());
    event->accept();
    return;
  }
  // Taken before the base class moves the current row, so that a key that moves nothing, such as
  // Up on the first row, emits nothing.
  const int before = selectedRow();
  QTreeView::keyPressEvent(event);
  // Moving to another row with the keys shows it, as a click does.
  if (selectedRow() >= 0 && selectedRow() != before) emit rowClicked(selectedRow());
}
