// The organizational-unit tree's nodes (tvMain items): what each carries
// besides its text, and finding a node by its key.
#pragma once

#include <QString>
#include <QTreeWidget>

namespace treenode {

// The node's Key: the object's ADsPath, unique in the tree; a placeholder
// child of a node not yet expanded is keyed "DUMMY_" + the node's key.
inline constexpr int KeyRole = Qt::UserRole;
// The node's Tag, which is also its image key: "domain", "orgunit", "container" or "computer".
inline constexpr int TagRole = Qt::UserRole + 1;

inline QString key(const QTreeWidgetItem* node) { return node ? node->data(0, KeyRole).toString() : QString(); }
inline QString tag(const QTreeWidgetItem* node) { return node ? node->data(0, TagRole).toString() : QString(); }

// The node whose key is key, or nullptr.
QTreeWidgetItem* findByKey(const QTreeWidget* tree, const QString& key);

}  // namespace treenode
