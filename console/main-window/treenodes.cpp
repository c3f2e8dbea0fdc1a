/*
 * Linear search of the tree's items by stored key, expanded or not; the first match wins.
 */
#include "main-window/treenodes.h"

#include <QTreeWidgetItemIterator>

namespace treenode {

QTreeWidgetItem* findByKey(const QTreeWidget* tree, const QString& key) {
  if (!tree || key.isEmpty()) return nullptr;
  for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(tree)); *it; ++it)
    if (treenode::key(*it) == key) return *it;
  return nullptr;
}

}  // namespace treenode
