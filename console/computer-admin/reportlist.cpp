#include "console/computer-admin/reportlist.h"

#include "console/main-window/imagelists.h"

#include <QCollator>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

ReportListModel::ReportListModel(QStringList columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)), icons_([](int position) { return imglstSmall().icon(position); }) {}

void ReportListModel::setIconSource(std::function<QIcon(int position)> source) {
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
  beginInsertRows({}, count(), count());
  rows_.push_back(std::move(row));
  endInsertRows();
}

int ReportListModel::rowOfKey(const QString& key) const {
  for (int i = 0; i < count(); ++i)
    if (rows_[size_t(i)].key == key) return i;
  return -1;
}

void ReportListModel::setText(int row, int column, const QString& text) {
  QStringList& texts = rows_[size_t(row)].texts;
  while (texts.size() <= column) texts << QString();
  texts[column] = text;
  emit dataChanged(index(row, column), index(row, column));
}

int ReportListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

int ReportListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant ReportListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= count()) return {};
  const ReportRow& r = rows_[size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole: return r.texts.value(index.column());
    case Qt::DecorationRole: return index.column() == 0 && r.icon && icons_ ? QVariant(icons_(r.icon)) : QVariant();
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
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  emit layoutAboutToBeChanged();
  std::stable_sort(rows_.begin(), rows_.end(), [&](const ReportRow& a, const ReportRow& b) {
    const int c = collator.compare(a.texts.value(column), b.texts.value(column));
    return order == Qt::AscendingOrder ? c < 0 : c > 0;
  });
  emit layoutChanged();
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
    const bool again = header()->isSortIndicatorShown() && header()->sortIndicatorSection() == section;
    const Qt::SortOrder order =
        again && header()->sortIndicatorOrder() == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    const QString key = selectedRow() >= 0 ? model_.row(selectedRow()).key : QString();
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(section, order);
    model_.sort(section, order);
    if (!key.isEmpty()) selectRow(model_.rowOfKey(key));
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) { emit rowActivated(index.row()); });
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { emit rowClicked(index.row()); });
  // A new set of rows is shown in the order it was read until a header is clicked again.
  connect(&model_, &QAbstractItemModel::modelReset, this, [this] { header()->setSortIndicatorShown(false); });
}

int ReportList::selectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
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

void ReportList::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && selectedRow() >= 0) {
    emit rowActivated(selectedRow());
    event->accept();
    return;
  }
  const int before = selectedRow();
  QTreeView::keyPressEvent(event);
  // Moving to another row with the keys shows it, as a click does.
  if (selectedRow() >= 0 && selectedRow() != before) emit rowClicked(selectedRow());
}
