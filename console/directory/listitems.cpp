#include "directory/listitems.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QTreeWidget>

namespace listitems {

namespace {

// The keys of a list's items, kept beside the list so that a long list does
// not scan itself for every new item. An entry whose item is gone (the owner
// removed it) no longer counts.
class KeyIndex : public QObject {
public:
  explicit KeyIndex(QTreeWidget& list) : QObject(&list) { setObjectName(QStringLiteral("listitems.KeyIndex")); }
  QHash<QString, QPersistentModelIndex> rows;
};

KeyIndex& indexOf(QTreeWidget& list) {
  if (auto* index = list.findChild<KeyIndex*>(QStringLiteral("listitems.KeyIndex"), Qt::FindDirectChildrenOnly))
    return *index;
  return *new KeyIndex(list);
}

}  // namespace

bool Add(QTreeWidget& list, const Item& item) {
  if (item.text.isEmpty()) return false;
  KeyIndex& keys = indexOf(list);
  const QString key = item.key.toUpper();
  if (!key.isEmpty()) {
    const auto it = keys.rows.constFind(key);
    if (it != keys.rows.constEnd() && it->isValid() && it->data(KeyRole).toString().toUpper() == key) return false;
  }
  auto* row = new QTreeWidgetItem(&list);
  row->setText(0, item.text);
  row->setData(0, KeyRole, item.key);
  row->setData(0, SmallIconRole, item.smallIcon);
  for (qsizetype i = 0; i < item.subItems.size(); ++i) row->setText(int(i) + 1, item.subItems.at(i));
  if (!key.isEmpty()) keys.rows.insert(key, QPersistentModelIndex(list.model()->index(list.indexOfTopLevelItem(row), 0)));
  return true;
}

Item Of(const QTreeWidgetItem& row) {
  Item item{row.data(0, KeyRole).toString(), row.text(0), row.data(0, SmallIconRole), {}};
  for (int c = 1; c < row.columnCount(); ++c) item.subItems.append(row.text(c));
  while (!item.subItems.isEmpty() && item.subItems.back().isEmpty()) item.subItems.removeLast();
  return item;
}

}  // namespace listitems
