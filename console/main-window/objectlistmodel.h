// The object list's items and columns: the console's shared working set.
// An item is the object's name (Text), its ADsPath (Key, unique in the list),
// its kind (SmallIcon, a position in the small image list) and the further
// columns (SubItems). Built for large domains: a listing fills it in one
// batch (beginFill/endFill) and the view is told once.
#pragma once

#include "console/main-window/rowindex.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct ListItem {
  QString text;
  QString key;
  int smallIcon = 0;     // position in the small image list, from 1; 0: none
  QStringList subItems;  // SubItems(1..n)
};

struct ColumnHeader {
  QString key;
  QString text;
  int widthTwips = 1440;
  int icon = 0;  // header picture: position in the small image list; 0: none
};

// Moved as bytes: the list's storage grows in place where it can.
Q_DECLARE_TYPEINFO(ListItem, Q_RELOCATABLE_TYPE);

enum class ListViewMode { List, Report };

class ObjectListModel : public QAbstractTableModel {
  Q_OBJECT

public:
  explicit ObjectListModel(QObject* parent = nullptr);

  // The small image list's pictures by position (1-based).
  void setIconSource(std::function<QIcon(int position)> source) { icons_ = std::move(source); }

  // Items. add() refuses (false) an item whose key is already in the list.
  bool add(ListItem item);
  void clear();
  int count() const { return int(items_.size()); }
  const ListItem& item(int row) const { return items_[row]; }
  ListItem& item(int row) { return items_[row]; }
  int rowOfKey(const QString& key) const;
  bool removeRow(int row);
  // Tells the view that an item's fields (its key too) were changed in place.
  void itemChanged(int row);

  // A listing fills the model between these two; the view hears of it once,
  // at the end, and the order is applied then.
  void beginFill();
  void endFill();
  bool filling() const { return filling_; }

  // Columns (report view).
  void clearColumns();
  void addColumn(const ColumnHeader& column);
  const std::vector<ColumnHeader>& columns() const { return columns_; }

  ListViewMode view() const { return view_; }
  void setView(ListViewMode view);

  // Sorting as the list control has it: Sorted, SortKey (0 = the item text,
  // n = SubItems(n)) and SortOrder; the order is applied while Sorted is on.
  bool sorted() const { return sorted_; }
  void setSorted(bool sorted);
  int sortKey() const { return sortKey_; }
  void setSortKey(int key);
  Qt::SortOrder sortOrder() const { return sortOrder_; }
  void setSortOrder(Qt::SortOrder order);

  // QAbstractItemModel
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  // Items can be dragged (onto the organizational-unit tree).
  Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
  void columnsChanged();

private:
  const QString& cell(const ListItem& item, int column) const;
  void applySort();

  // A QList: 100,000 items grow by reallocation rather than by copies into new storage.
  QList<ListItem> items_;
  RowIndex keys_;
  std::vector<ColumnHeader> columns_;
  ListViewMode view_ = ListViewMode::Report;
  bool sorted_ = false;
  int sortKey_ = 0;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  bool filling_ = false;
  std::function<QIcon(int)> icons_;
};
