#include "main-window/objectlistmodel.h"

#include <algorithm>

ObjectListModel::ObjectListModel(QObject* parent) : QAbstractTableModel(parent) {}

bool ObjectListModel::add(ListItem item) {
  if (keys_.contains(item.key)) return false;
  keys_.insert(item.key);
  if (filling_) {
    items_.push_back(std::move(item));
    return true;
  }
  const int row = count();
  beginInsertRows({}, row, row);
  items_.push_back(std::move(item));
  endInsertRows();
  if (sorted_) applySort();
  return true;
}

void ObjectListModel::clear() {
  if (!filling_) beginResetModel();
  items_.clear();
  keys_.clear();
  if (!filling_) endResetModel();
}

int ObjectListModel::rowOfKey(const QString& key) const {
  if (!keys_.contains(key)) return -1;
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].key == key) return int(i);
  return -1;
}

bool ObjectListModel::removeRow(int row) {
  if (row < 0 || row >= count()) return false;
  beginRemoveRows({}, row, row);
  keys_.remove(items_[size_t(row)].key);
  items_.erase(items_.begin() + row);
  endRemoveRows();
  return true;
}

void ObjectListModel::itemChanged(int row) {
  if (row < 0 || row >= count() || filling_) return;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ObjectListModel::beginFill() {
  if (filling_) return;
  beginResetModel();
  filling_ = true;
}

void ObjectListModel::endFill() {
  if (!filling_) return;
  if (sorted_) applySort();
  filling_ = false;
  endResetModel();
}

void ObjectListModel::clearColumns() {
  if (!filling_) beginResetModel();
  columns_.clear();
  if (!filling_) endResetModel();
  emit columnsChanged();
}

void ObjectListModel::addColumn(const ColumnHeader& column) {
  if (!filling_) beginResetModel();
  columns_.push_back(column);
  if (!filling_) endResetModel();
  emit columnsChanged();
}

void ObjectListModel::setView(ListViewMode view) {
  if (view_ == view) return;
  if (!filling_) beginResetModel();
  view_ = view;
  if (!filling_) endResetModel();
  emit columnsChanged();
}

void ObjectListModel::setSorted(bool sorted) {
  sorted_ = sorted;
  if (sorted_ && !filling_) applySort();
}

void ObjectListModel::setSortKey(int key) {
  sortKey_ = qMax(0, key);
  if (sorted_ && !filling_) applySort();
}

void ObjectListModel::setSortOrder(Qt::SortOrder order) {
  sortOrder_ = order;
  if (sorted_ && !filling_) applySort();
}

QString ObjectListModel::cell(const ListItem& item, int column) const {
  if (column == 0) return item.text;
  return column - 1 < item.subItems.size() ? item.subItems[column - 1] : QString();
}

void ObjectListModel::applySort() {
  const bool notify = !filling_;
  if (notify) emit layoutAboutToBeChanged();
  const int key = sortKey_;
  const bool descending = sortOrder_ == Qt::DescendingOrder;
  std::stable_sort(items_.begin(), items_.end(), [this, key, descending](const ListItem& a, const ListItem& b) {
    const int c = QString::compare(cell(a, key), cell(b, key), Qt::CaseInsensitive);
    return descending ? c > 0 : c < 0;
  });
  if (notify) emit layoutChanged();
}

int ObjectListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || filling_ ? 0 : count();
}

int ObjectListModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return view_ == ListViewMode::Report ? qMax(1, int(columns_.size())) : 1;
}

QVariant ObjectListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const ListItem& it = items_[size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return cell(it, index.column());
    case Qt::DecorationRole:
      if (index.column() == 0 && it.smallIcon > 0 && icons_) return icons_(it.smallIcon);
      return {};
    case Qt::ToolTipRole:
      return index.column() == 0 ? it.key : QVariant();
    default:
      return {};
  }
}

QVariant ObjectListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (view_ != ListViewMode::Report || section >= int(columns_.size())) return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
  const ColumnHeader& c = columns_[size_t(section)];
  if (role == Qt::DisplayRole) return c.text;
  if (role == Qt::DecorationRole && c.icon > 0 && icons_) return icons_(c.icon);
  return {};
}

Qt::ItemFlags ObjectListModel::flags(const QModelIndex& index) const {
  return index.isValid() ? QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
}
