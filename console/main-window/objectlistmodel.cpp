/*
 * Holds the rows and columns of the object list and serves them to the Qt view. Items live in one
 * vector and keys_ maps a key to its row, so whatever adds, removes or moves an item must keep the
 * two in step; a key occurs once. Between beginFill and endFill the model is in a reset and shows
 * no rows, which lets a listing add many items without a signal or a sort for each. Outside a
 * fill, a sorted list is put back in order after an add or a change of sort settings.
 */
#include "console/main-window/objectlistmodel.h"

#include <algorithm>

namespace {

// QString::compare without regard to case, quicker on ASCII text (the usual
// names), where it folds A to Z alone.
int compareWithoutCase(const QString& a, const QString& b) {
  const qsizetype common = std::min(a.size(), b.size());
  const QChar* x = a.constData();
  const QChar* y = b.constData();
  for (qsizetype i = 0; i < common; ++i) {
    char16_t c = x[i].unicode(), d = y[i].unicode();
    // The first character beyond ASCII hands the whole comparison to Qt, whose case folding covers
    // other letters.
    if (c >= 128 || d >= 128) return QString::compare(a, b, Qt::CaseInsensitive);
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    if (d >= 'A' && d <= 'Z') d += 'a' - 'A';
    if (c != d) return c < d ? -1 : 1;
  }
  // With the common part equal the shorter text comes first: "ab" against "ABC" gives -1.
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace

ObjectListModel::ObjectListModel(QObject* parent)
    : QAbstractTableModel(parent), keys_([this](int row) -> const QString& { return items_.at(row).key; }) {}

bool ObjectListModel::add(ListItem item) {
  // Hashed once, for both the duplicate test and the new index entry.
  const std::uint32_t hash = RowIndex::hashOf(item.key);
  if (keys_.find(item.key, hash) >= 0) return false;
  const int row = count();
  if (filling_) {
    items_.push_back(std::move(item));
    keys_.added(row, hash);
    return true;
  }
  beginInsertRows({}, row, row);
  items_.push_back(std::move(item));
  keys_.added(row, hash);
  endInsertRows();
  // Sorting may move the new item off the last row, so callers find it again with rowOfKey.
  if (sorted_) applySort();
  return true;
}

void ObjectListModel::clear() {
  // During a fill the reset opened by beginFill is still running, so no second one is started; the
  // column and view changes below follow the same rule.
  if (!filling_) beginResetModel();
  items_.clear();
  keys_.clear();
  if (!filling_) endResetModel();
}

int ObjectListModel::rowOfKey(const QString& key) const { return keys_.find(key); }

bool ObjectListModel::removeRow(int row) {
  if (row < 0 || row >= count()) return false;
  beginRemoveRows({}, row, row);
  // Done while the item is still in its row, since the index reads keys from items_ by row number.
  keys_.removing(row);
  items_.erase(items_.begin() + row);
  endRemoveRows();
  return true;
}

void ObjectListModel::itemChanged(int row) {
  if (row < 0 || row >= count()) return;
  // The caller has already overwritten the item. If its key changed, the index does not lead to
  // this row and is rebuilt; an unchanged key costs one lookup.
  if (keys_.find(items_.at(row).key) != row) keys_.rebuild(count());
  if (filling_) return;
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ObjectListModel::beginFill() {
  if (filling_) return;
  beginResetModel();
  filling_ = true;
}

void ObjectListModel::endFill() {
  if (!filling_) return;
  // Sorted while filling_ is still set, so applySort sends no layout signals inside the reset;
  // endResetModel then shows the finished order.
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
  // The view mode decides how many columns columnCount reports, hence a full reset.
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
  // A negative key becomes column 0. A key past an item's last column compares as empty text.
  sortKey_ = qMax(0, key);
  if (sorted_ && !filling_) applySort();
}

void ObjectListModel::setSortOrder(Qt::SortOrder order) {
  sortOrder_ = order;
  if (sorted_ && !filling_) applySort();
}

const QString& ObjectListModel::cell(const ListItem& item, int column) const {
  static const QString kNone;
  if (column == 0) return item.text;
  // Column 0 is the text, so column 1 is subItems[0]. Short items yield the static empty string,
  // which outlives the returned reference.
  return column - 1 < item.subItems.size() ? item.subItems[column - 1] : kNone;
}

void ObjectListModel::applySort() {
  const bool notify = !filling_;
  if (notify) emit layoutAboutToBeChanged();
  const int key = sortKey_;
  const bool descending = sortOrder_ == Qt::DescendingOrder;
  // Cells compare as text, so "10" sorts before "9". Descending turns the test round instead of
  // reversing the result, and with the stable sort equal cells keep their relative order either
  // way.
  const auto before = [this, key, descending](const ListItem& a, const ListItem& b) {
    const int c = compareWithoutCase(cell(a, key), cell(b, key));
    return descending ? c > 0 : c < 0;
  };
  // A list filled in its order (listings often are) is left as it is.
  if (std::is_sorted(items_.begin(), items_.end(), before)) {
    if (notify) emit layoutChanged();
    return;
  }
  std::stable_sort(items_.begin(), items_.end(), before);
  // Rows have moved, so the row numbers in the index no longer hold; the early return above needs
  // no rebuild, as nothing moved there.
  keys_.rebuild(count());
  if (notify) emit layoutChanged();
}

int ObjectListModel::rowCount(const QModelIndex& parent) const {
  // Zero during a fill although count() grows, so the view cannot ask for rows it has not been
  // told about.
  return parent.isValid() || filling_ ? 0 : count();
}

int ObjectListModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  // A report without columns yet still has one, so the item texts can be shown.
  return view_ == ListViewMode::Report ? qMax(1, int(columns_.size())) : 1;
}

QVariant ObjectListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const ListItem& it = items_.at(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return cell(it, index.column());
    case Qt::DecorationRole:
      // Icon numbers start at 1; zero means no picture, as does an icon source that has not been
      // set.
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
  // A list of names alone has one column, the names, which a click on its header sorts.
  if (view_ == ListViewMode::List && section == 0 && role == Qt::DisplayRole) return QStringLiteral("Name");
  if (view_ != ListViewMode::Report || section >= int(columns_.size())) return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
  const ColumnHeader& c = columns_[size_t(section)];
  if (role == Qt::DisplayRole) return c.text;
  if (role == Qt::DecorationRole && c.icon > 0 && icons_) return icons_(c.icon);
  return {};
}

Qt::ItemFlags ObjectListModel::flags(const QModelIndex& index) const {
  return index.isValid() ? QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled : Qt::NoItemFlags;
}
