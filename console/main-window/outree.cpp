#include "main-window/outree.h"

#include "main-window/imagelists.h"

#include <QTreeWidget>

namespace {

constexpr int kKeyRole = Qt::UserRole, kTagRole = Qt::UserRole + 1, kImageRole = Qt::UserRole + 2, kSortedRole = Qt::UserRole + 3;

}  // namespace

QTreeWidgetItem* OrgUnitTree::make(const NodeSpec& spec, bool sortedChildren, bool placeholder) {
  auto* item = new QTreeWidgetItem(QStringList{spec.text});
  item->setData(0, kKeyRole, spec.key);
  item->setData(0, kTagRole, placeholder ? QString() : spec.kind);
  item->setData(0, kImageRole, spec.kind);
  item->setData(0, kSortedRole, sortedChildren);
  item->setIcon(0, ilComboList().icon(spec.kind));
  item->setData(0, Qt::AccessibleDescriptionRole, spec.kind);
  // A placeholder has no text and leaves before its node opens: nothing of it is shown.
  if (placeholder) item->setFlags(Qt::NoItemFlags);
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
  for (const NodeSpec& spec : children) {
    if (spec.key.isEmpty() || nodes_.contains(spec.key) || nodes_.contains(placeholderKey(spec.key))) continue;
    QTreeWidgetItem* child = make(spec, true, false);
    child->addChild(make({placeholderKey(spec.key), QString(), QStringLiteral("domain")}, false, true));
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
  nodes_.clear();
  highlight_ = nullptr;
  tree_->clear();
}

QString OrgUnitTree::key(const QTreeWidgetItem* node) { return node ? node->data(0, kKeyRole).toString() : QString(); }
QString OrgUnitTree::tag(const QTreeWidgetItem* node) { return node ? node->data(0, kTagRole).toString() : QString(); }
QString OrgUnitTree::image(const QTreeWidgetItem* node) { return node ? node->data(0, kImageRole).toString() : QString(); }
bool OrgUnitTree::sorted(const QTreeWidgetItem* node) { return node && node->data(0, kSortedRole).toBool(); }

void OrgUnitTree::setHighlight(QTreeWidgetItem* node) {
  if (node == highlight_) return;
  if (highlight_) {
    highlight_->setData(0, Qt::BackgroundRole, QVariant());
    highlight_->setData(0, Qt::ForegroundRole, QVariant());
  }
  highlight_ = node;
  if (highlight_) {
    highlight_->setBackground(0, tree_->palette().highlight());
    highlight_->setForeground(0, tree_->palette().highlightedText());
  }
}
