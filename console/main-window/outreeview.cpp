// The organizational-unit tree: built from the current domain (or the
// administered unit) with its root unloaded, loaded one level at a time when
// a node opens (three one-level searches: containers, organizational units,
// computers), and emptied again when it closes, so every opening shows the
// directory as it is now. A right press selects a node and opens its menu.
#include "console/main-window/frmmain.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"
#include "console/directory/directorysearch.h"
#include "console/main-window/dragviews.h"
#include "console/main-window/outree.h"

#include <QTreeView>
#include <QTreeWidget>

#include <algorithm>

namespace {

struct Level {
  const char* tail;   // after the base: filter, attributes, scope
  const char* kind;
};

// One level below the node: containers, then organizational units, then computers.
const Level kLevels[] = {
    {">;(objectClass=container);adsPath,name;onelevel", "container"},
    {">;(objectClass=organizationalUnit);adsPath,name;onelevel", "orgunit"},
    {">;(objectClass=computer);adsPath,name;onelevel", "computer"},
};

}  // namespace

void frmMain::bindOrgUnitTree() {
  ouTree_ = std::make_unique<OrgUnitTree>(tvMain);
  tvMainNodes = ouTree_.get();
  auto* tree = static_cast<OrgUnitTreeWidget*>(tvMain);
  // A node opened by the user loads its children when they are not loaded.
  connect(tree, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* node) {
    const QString key = OrgUnitTree::key(node);
    if (tvMainNodes->find(OrgUnitTree::placeholderKey(key))) tvMain_Expand(key);
  });
  connect(tree, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) { tvMain_Collapse(OrgUnitTree::key(node)); });
  connect(tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
    if (!OrgUnitTree::tag(node).isEmpty()) tvMain_NodeClick(OrgUnitTree::key(node));
  });
  connect(tree, &OrgUnitTreeWidget::returnPressed, this, [this] { tvMain_NodeClick(selectedNodeKey()); });
  connect(tree, &OrgUnitTreeWidget::rightPressed, this, [this](const QPoint& position, Qt::KeyboardModifiers shift) {
    tvMain_MouseDown(Qt::RightButton, shift, position);
  });
  connect(tree, &OrgUnitTreeWidget::menuKeyPressed, this, [this, tree](const QPoint& position) {
    popupPosition_ = tree->viewport()->mapToGlobal(position);
    tvMain_MouseDown(Qt::RightButton, Qt::NoModifier, position);
    popupPosition_.reset();
  });
  connect(tree, &OrgUnitTreeWidget::dragStarted, this, [this] { tvMain_OLEStartDrag(); });
  connect(tree, &OrgUnitTreeWidget::dragMovedOver, this, [this](const QPoint& position) { tvMain_OLEDragOver(position); });
  connect(tree, &OrgUnitTreeWidget::dragLeft, this, [this] { tvMainNodes->setHighlight(nullptr); });
  connect(tree, &OrgUnitTreeWidget::dropped, this, [this](const QPoint& position) { tvMain_OLEDragDrop(position); });
  connect(static_cast<ObjectListView*>(lstViewNet), &ObjectListView::dragStarted, this, [this] { lstViewNet_OLEStartDrag(); });
}

void frmMain::InitializeOUTree(const QString&) {
  tvMainNodes->clear();
  lstViewNet->setDragEnabled(true);
  OrgUnitTree::NodeSpec root;
  if (modMain::IsSingleOUMode()) {
    root = {console().settings.OUPath, console().settings.OUName, QStringLiteral("orgunit")};
  } else {
    const QString pdc = modMain::GetCurrentDomainPDC();
    root = {modMain::GetDomainLDAPPath(pdc), modMain::GetPDCDomainDNSName(pdc), QStringLiteral("domain")};
  }
  QTreeWidgetItem* node = tvMainNodes->addRoot(root);
  if (!node) return;
  tvMainNodes->addPlaceholder(node, QStringLiteral("domain"));
  tvMain_NodeClick(root.key);
  tvMain->setCurrentItem(node);
}

void frmMain::tvMain_Expand(const QString& nodeKey) {
  QTreeWidgetItem* node = tvMainNodes->find(nodeKey);
  if (!node) return;
  tvMainNodes->removePlaceholder(node);
  tvMain->setCursor(Qt::WaitCursor);
  DoEvents();

  std::vector<OrgUnitTree::NodeSpec> children;
  bool failed = false;
  {
    directorysearch::Session session;
    for (const Level& level : kLevels) {
      const QString kind = QString::fromLatin1(level.kind);
      failed |= !session.query(QLatin1Char('<') + nodeKey + QLatin1String(level.tail), [&](const QVariantList& v) {
        children.push_back({v.value(0).toString(), v.value(1).toString(), kind});
      });
    }
  }
  // The root keeps the order read; every other node keeps its children in the order of their names.
  if (OrgUnitTree::sorted(node))
    std::stable_sort(children.begin(), children.end(), [](const OrgUnitTree::NodeSpec& a, const OrgUnitTree::NodeSpec& b) {
      return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
  tvMainNodes->addLoadedChildren(node, children);

  tvMain->unsetCursor();
  DoEvents();
  if (failed) directorysearch::warnSearchFailed();
}

void frmMain::tvMain_Collapse(const QString& nodeKey) {
  QTreeWidgetItem* node = tvMainNodes->find(nodeKey);
  if (!node) return;
  while (node->childCount() > 0) tvMainNodes->remove(node->child(node->childCount() - 1));
  tvMainNodes->addPlaceholder(node, OrgUnitTree::image(node));
  tvMain_NodeClick(nodeKey);
}

void frmMain::tvMain_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint& position) {
  if (treeMenuBusy_) return;
  treeMenuBusy_ = true;
  QTreeWidgetItem* node = tvMain->itemAt(position);
  if (button == Qt::RightButton && node && !OrgUnitTree::tag(node).isEmpty()) {
    // Selected without listing it: the list keeps showing its container.
    tvMain->setCurrentItem(node);
    OrgUnitPopupOnTreeview = true;
    PopupMenu(QStringLiteral("mnuOrgUnitPopup"));
  }
  treeMenuBusy_ = false;
}

QString frmMain::selectedNodeKey() const { return OrgUnitTree::key(tvMain->currentItem()); }
