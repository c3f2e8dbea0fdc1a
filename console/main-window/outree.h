// The organizational-unit tree's nodes, found by key: a node's key is its
// object's ADsPath (unique in the tree), its text the object's name, its
// image and tag the kind ("domain", "orgunit", "container", "computer").
// A node whose children are not loaded holds one placeholder child keyed
// "DUMMY_" + its own key, without text, which keeps its expand button and
// leaves before the node opens. The index
// also holds the drop highlight, which a removed node gives up.
#pragma once

#include <QHash>
#include <QString>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

class OrgUnitTree {
public:
  explicit OrgUnitTree(QTreeWidget* tree) : tree_(tree) {}

  struct NodeSpec {
    QString key;
    QString text;
    QString kind;  // image and tag
  };

  // A root node; nullptr when its key is taken.
  QTreeWidgetItem* addRoot(const NodeSpec& spec);
  // Children of parent, in the order given, each with the sorted flag set
  // and an unloaded placeholder below it; a key already in the tree is
  // skipped. Added in one step, for large containers.
  void addLoadedChildren(QTreeWidgetItem* parent, const std::vector<NodeSpec>& children);
  // Gives node its placeholder (image: the given kind); false when it has one.
  bool addPlaceholder(QTreeWidgetItem* node, const QString& image);
  // Removes node's placeholder; false when it has none.
  bool removePlaceholder(QTreeWidgetItem* node);
  // Removes node with its whole subtree.
  void remove(QTreeWidgetItem* node);
  void clear();

  QTreeWidgetItem* find(const QString& key) const { return nodes_.value(key); }
  int count() const { return int(nodes_.size()); }

  static QString key(const QTreeWidgetItem* node);
  static QString tag(const QTreeWidgetItem* node);
  static QString image(const QTreeWidgetItem* node);
  static bool sorted(const QTreeWidgetItem* node);
  static QString placeholderKey(const QString& key) { return QStringLiteral("DUMMY_") + key; }

  // The drop highlight: at most one node, shown in the selection colours.
  QTreeWidgetItem* highlight() const { return highlight_; }
  void setHighlight(QTreeWidgetItem* node);

private:
  QTreeWidgetItem* make(const NodeSpec& spec, bool sortedChildren, bool placeholder);
  void forget(QTreeWidgetItem* node);

  QTreeWidget* tree_;
  QHash<QString, QTreeWidgetItem*> nodes_;
  QTreeWidgetItem* highlight_ = nullptr;
};
