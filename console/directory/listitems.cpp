#include "console/directory/listitems.h"

#include "platform/runtime/asciicase.h"

#include <QHash>
#include <QTreeWidget>

namespace listitems {

// The keys of a list's items, kept beside the list so that a long list does
// not scan itself for every new item. An item the owner removes (or a list
// it clears) leaves the index as it leaves the list. Items are kept by
// pointer, not by persistent index: a list holding thousands of those would
// have every insertion and removal walk them all.
class KeyIndex : public QObject {
public:
  explicit KeyIndex(QTreeWidget& list) : QObject(&list), list_(list) {
    setObjectName(QStringLiteral("listitems.KeyIndex"));
    QAbstractItemModel* model = list.model();
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex& parent, int first, int last) {
      if (parent.isValid()) return;
      for (int row = first; row <= last; ++row) forget(list_.topLevelItem(row));
    });
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
      rows_.clear();
      keys_.clear();
    });
  }

  // The entry of key (upper-cased): the item listed under it, or none. An
  // entry is looked up once for the check and the insertion that follows.
  QTreeWidgetItem*& entry(const QString& key) { return rows_[key]; }
  // The entry's item while it still has that key.
  static bool holds(const QTreeWidgetItem* listed, const QString& key) {
    return listed && platform::runtime::asciiUpper(listed->data(0, KeyRole).toString()) == key;
  }
  // Lists row under key, in key's entry; an item listed there before gives it up.
  void insert(QTreeWidgetItem*& entry, const QString& key, QTreeWidgetItem* row) {
    if (entry) keys_.remove(entry);
    entry = row;
    keys_.insert(row, key);
  }

private:
  void forget(QTreeWidgetItem* row) {
    const auto it = keys_.constFind(row);
    if (it == keys_.constEnd()) return;
    rows_.remove(*it);
    keys_.erase(it);
  }

  QTreeWidget& list_;
  QHash<QString, QTreeWidgetItem*> rows_;
  QHash<const QTreeWidgetItem*, QString> keys_;
};

namespace {

KeyIndex& indexOf(QTreeWidget& list) {
  if (auto* index = list.findChild<KeyIndex*>(QStringLiteral("listitems.KeyIndex"), Qt::FindDirectChildrenOnly))
    return *index;
  return *new KeyIndex(list);
}

// A list item that keeps its first column's value beside it, so that a
// list sorted by that column compares two items' texts as the item itself
// would (locale-aware) without fetching each one from the item's data and
// converting it at every comparison.
class SortedRow : public QTreeWidgetItem {
public:
  void setData(int column, int role, const QVariant& value) override {
    QTreeWidgetItem::setData(column, role, value);
    if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole)) first_ = data(0, Qt::DisplayRole);
  }

  bool operator<(const QTreeWidgetItem& other) const override {
    const auto* row = dynamic_cast<const SortedRow*>(&other);
    const QTreeWidget* view = treeWidget();
    if (!row || (view && view->sortColumn() != 0) || first_.typeId() != QMetaType::QString ||
        row->first_.typeId() != QMetaType::QString)
      return QTreeWidgetItem::operator<(other);
    return textOf(first_).localeAwareCompare(textOf(row->first_)) < 0;
  }

private:
  static const QString& textOf(const QVariant& text) { return *static_cast<const QString*>(text.constData()); }

  QVariant first_;
};

}  // namespace

Batch::Batch(QTreeWidget& list) : list_(list), keys_(indexOf(list)) {}

Batch::~Batch() { list_.addTopLevelItems(rows_); }

bool Batch::Add(const Item& item) {
  if (item.text.isEmpty()) return false;
  const QString key = platform::runtime::asciiUpper(item.key);
  QTreeWidgetItem** entry = key.isEmpty() ? nullptr : &keys_.entry(key);
  if (entry && KeyIndex::holds(*entry, key)) return false;
  // Filled before it is listed: a listed item tells the list of each change.
  auto* row = new SortedRow;
  row->setText(0, item.text);
  for (qsizetype c = 0; c < item.subItems.size(); ++c) row->setText(int(c + 1), item.subItems[c]);
  row->setData(0, KeyRole, item.key);
  row->setData(0, SmallIconRole, item.smallIcon);
  if (entry) keys_.insert(*entry, key, row);
  rows_.append(row);
  return true;
}

bool Add(QTreeWidget& list, const Item& item) { return Batch(list).Add(item); }

Item of(const QTreeWidgetItem& row) {
  Item item{row.data(0, KeyRole).toString(), row.text(0), row.data(0, SmallIconRole), {}};
  for (int c = 1; c < row.columnCount(); ++c) item.subItems.append(row.text(c));
  while (!item.subItems.isEmpty() && item.subItems.back().isEmpty()) item.subItems.removeLast();
  return item;
}

}  // namespace listitems
