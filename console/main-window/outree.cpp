/*
 * Builds the tree's nodes and keeps a hash from key to node in step with the widget. Nodes are
 * made through make, which indexes them, and leave through remove or clear, which drop their index
 * entries before the items are deleted. An unloaded node carries a placeholder child that is
 * indexed like any other node, so its presence can be tested by key. The highlight pointer follows
 * the same rule and is cleared when its node goes.
 */
#include "console/main-window/outree.h"

#include "console/main-window/imagelists.h"

#include <QTreeWidget>

namespace {

// Counting from Qt::UserRole keeps these clear of the roles Qt uses itself.
constexpr int kKeyRole = Qt::UserRole, kTagRole = Qt::UserRole + 1, kImageRole = Qt::UserRole + 2, kSortedRole = Qt::UserRole + 3;

// A node keeps what it carries in members and answers it as the item's data:
// a container opens with thousands of them.
class Node final : public QTreeWidgetItem {
public:
  Node(const OrgUnitTree::NodeSpec& spec, bool sortedChildren, bool placeholder)
      : QTreeWidgetItem(UserType), key_(spec.key), text_(spec.text), kind_(spec.kind), icon_(ilComboList().icon(spec.kind)),
        sorted_(sortedChildren), placeholder_(placeholder) {
    // A placeholder has no text and leaves before its node opens: nothing of it is shown.
    if (placeholder) setFlags(Qt::NoItemFlags);
  }

  // Roles answered here come from the members, so a setData on one of them, such as the display
  // text, would not show. Other roles reach the base class, which is where setHighlight's colours
  // are stored.
  QVariant data(int column, int role) const override {
    if (column == 0) {
      switch (role) {
        case kKeyRole: return key_;
        // An empty tag makes the click and right-press handlers pass over a placeholder, while its
        // image role still gives the kind.
        case kTagRole: return placeholder_ ? QString() : kind_;
        case kImageRole:
        case Qt::AccessibleDescriptionRole: return kind_;
        case kSortedRole: return sorted_;
        case Qt::DisplayRole: return text_;
        case Qt::DecorationRole: return icon_;
        default: break;
      }
    }
    return QTreeWidgetItem::data(column, role);
  }

private:
  QString key_, text_, kind_;
  QIcon icon_;
  bool sorted_, placeholder_;
};

}  // namespace

// The caller must have checked that the key is free, since insert would replace the older entry,
// and must then attach the item to the tree.
QTreeWidgetItem* OrgUnitTree::make(const NodeSpec& spec, bool sortedChildren, bool placeholder) {
  auto* item = new Node(spec, sortedChildren, placeholder);
  nodes_.insert(spec.key, item);
  return item;
}

QTreeWidgetItem* OrgUnitTree::addRoot(const NodeSpec& spec) {
  if (nodes_.contains(spec.key)) return nullptr;
  QTreeWidgetItem* root = make(spec, false, false);
  tree_->addTopLevelItem(root);
  return root;
}

void OrgUnitTree::addLoadedChildren(QTreeWidgetItem* parent, const std::vector<NodeSpec>& children) {
  QList<QTreeWidgetItem*> items;
  items.reserve(qsizetype(children.size()));
  // Each child brings two entries, itself and its placeholder: 500 children need room for 1000
  // more.
  nodes_.reserve(nodes_.size() + 2 * qsizetype(children.size()));
  const QString domain = QStringLiteral("domain");
  for (const NodeSpec& spec : children) {
    const QString placeholder = placeholderKey(spec.key);
    // Because make indexes at once, this also skips a key that occurs twice within the same batch.
    if (spec.key.isEmpty() || nodes_.contains(spec.key) || nodes_.contains(placeholder)) continue;
    QTreeWidgetItem* child = make(spec, true, false);
    child->addChild(make({placeholder, QString(), domain}, false, true));
    items << child;
  }
  parent->addChildren(items);
}

bool OrgUnitTree::addPlaceholder(QTreeWidgetItem* node, const QString& image) {
  const QString key = placeholderKey(OrgUnitTree::key(node));
  if (nodes_.contains(key)) return false;
  node->addChild(make({key, QString(), image}, false, true));
  return true;
}

bool OrgUnitTree::removePlaceholder(QTreeWidgetItem* node) {
  QTreeWidgetItem* placeholder = find(placeholderKey(key(node)));
  if (!placeholder || placeholder->parent() != node) return false;
  remove(placeholder);
  return true;
}

// Works through the whole subtree, so it must run while the items still exist: it reads their keys
// and children.
void OrgUnitTree::forget(QTreeWidgetItem* node) {
  nodes_.remove(key(node));
  if (node == highlight_) highlight_ = nullptr;
  for (int i = 0; i < node->childCount(); ++i) forget(node->child(i));
}

void OrgUnitTree::remove(QTreeWidgetItem* node) {
  if (!node) return;
  forget(node);
  delete node;  // takes its subtree out of the tree
}

void OrgUnitTree::clear() {
  // The index and highlight are emptied first, so neither holds pointers to items the widget is
  // about to delete.
  nodes_.clear();
  highlight_ = nullptr;
  tree_->clear();
}

// A null node gives an empty string, so callers can pass currentItem() without a test.
QString OrgUnitTree::key(const QTreeWidgetItem* node) { return node ? node->data(0, kKeyRole).toString() : QString(); }
QString OrgUnitTree::tag(const QTreeWidgetItem* node) { return node ? node->data(0, kTagRole).toString() : QString(); }
QString OrgUnitTree::image(const QTreeWidgetItem* node) { return node ? node->data(0, kImageRole).toString() : QString(); }
bool OrgUnitTree::sorted(const QTreeWidgetItem* node) { return node && node->data(0, kSortedRole).toBool(); }

void OrgUnitTree::setHighlight(QTreeWidgetItem* node) {
  if (node == highlight_) return;
  if (highlight_) {
    // An empty value removes the override, and the node goes back to the tree's normal colours.
    highlight_->setData(0, Qt::BackgroundRole, QVariant());
    highlight_->setData(0, Qt::ForegroundRole, QVariant());
  }
  highlight_ = node;
  if (highlight_) {
    highlight_->setBackground(0, tree_->palette().highlight());
    highlight_->setForeground(0, tree_->palette().highlightedText());
  }
}
