// Moving directory objects by dragging rows of the object list onto a node
// of the organizational-unit tree: each object is moved into the node's
// container (ADSI MoveHere, by its ADsPath), the moved rows leave the list,
// and the nodes whose children changed are loaded again. Nodes dragged onto
// nodes move nothing.
#include "console/main-window/frmmain.h"

#include "console/core/viewflags.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/imagelists.h"
#include "console/main-window/outree.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"

#include <QSet>
#include <QTreeView>
#include <QTreeWidget>

namespace com = platform::com;
namespace ui = platform::ui;

namespace {

// The two values of DragSourceKind: written when a drag starts, read when it is dropped to tell a
// drag of list rows from a drag of a tree node.
const QString kFromList = QStringLiteral("NOTCONTAINER");
const QString kFromTree = QStringLiteral("CONTAINER");

// Moves the object into the container, under its own name; false when the
// container cannot be bound or the directory refuses the move.
bool moveInto(const QString& containerKey, const QString& objectKey) {
  // The COM error ends here as false, so the loop over several objects in the drop handler goes on
  // with the next one after a refusal.
  try {
    com::GetObject(containerKey).call("MoveHere", {objectKey, QString()});
    return true;
  } catch (const com::Error&) {
    return false;
  }
}

}  // namespace

void frmMain::lstViewNet_OLEStartDrag() { DragSourceKind = kFromList; }

void frmMain::tvMain_OLEStartDrag() { DragSourceKind = kFromTree; }

// Chooses the drop target while the pointer moves: tvMain_OLEDragDrop reads the highlight, not the
// position it is given. A node with an empty tag, or no node at all, clears the highlight, and a
// drop there does nothing.
void frmMain::tvMain_OLEDragOver(const QPoint& position) {
  QTreeWidgetItem* node = tvMain->itemAt(position);
  tvMainNodes->setHighlight(node && !OrgUnitTree::tag(node).isEmpty() ? node : nullptr);
}

void frmMain::reloadTreeNode(const QString& nodeKey) {
  tvMain_Collapse(nodeKey);
  tvMain_Expand(nodeKey);
}

void frmMain::tvMain_OLEDragDrop(const QPoint&) {
  QTreeWidgetItem* target = tvMainNodes->highlight();
  if (!target) return;
  // Every exit after the hourglass is shown must pass through here, or the hourglass and the
  // highlight would stay.
  const auto endDrop = [this] {
    tvMainNodes->setHighlight(nullptr);
    HideMainHourglass();
  };
  if (DragSourceKind == kFromTree) return endDrop();
  // Key and text are copied now, since the nodes are loaded again below; from here on the target
  // is found by its key, not through this pointer.
  const QString targetKey = OrgUnitTree::key(target), targetText = target->text(0);
  const QString sourceKey = selectedNodeKey();
  if (targetKey == sourceKey) {
    ui::MsgBox(QStringLiteral("You cannot move objects to their current container.  Please choose a different container to continue."),
               ui::vbExclamation);
    tvMainNodes->setHighlight(nullptr);
    return;
  }
  ShowMainHourglass();

  // The selected rows, by key, in list order.
  QStringList keys;
  // Outside these conditions keys stays empty, and the single-object branch below falls back on
  // GetSelectedItemKey().
  if (selectedCount() > 0 && modMain::IsADDomainMode()) {
    QSet<QString> seen;
    for (int row = 0; row < lstViewNetItems->count(); ++row) {
      const QString& key = lstViewNetItems->item(row).key;
      // A key shown in two rows is taken once, so the directory is not asked to move the same
      // object twice.
      if (lstViewNet->selectionModel()->isRowSelected(row, {}) && !seen.contains(key)) {
        seen.insert(key);
        keys << key;
      }
    }
  }

  // After the moves: the reloads, then the selected node listed again.
  const auto reloadTarget = [&] {
    // With the highlight gone, the target is loaded again if it is still in the tree; with the
    // highlight in place, only if that node is open.
    if (!tvMainNodes->highlight()) {
      if (tvMainNodes->find(targetKey)) reloadTreeNode(targetKey);
    } else if (tvMainNodes->highlight()->isExpanded()) {
      reloadTreeNode(targetKey);
    }
  };
  const auto listSelectedNode = [this] {
    const QString selected = selectedNodeKey();
    if (QTreeWidgetItem* node = tvMainNodes->find(selected)) tvMain->setCurrentItem(node);
    tvMain_NodeClick(selected);
  };
  const auto expanded = [this](const QString& key) {
    const QTreeWidgetItem* node = tvMainNodes->find(key);
    return node && node->isExpanded();
  };

  if (keys.size() <= 1) {
    const QString text = GetSelectedItemText(), key = GetSelectedItemKey();
    const int icon = GetSelectedItemIcon();
    if (key.isEmpty()) return endDrop();
    if (modMain::ConfirmWarning(QStringLiteral("Are you sure you want to move object ") + text + QStringLiteral(" to container ") +
                                targetText + QLatin1Char('?')) != ui::vbYes)
      return endDrop();
    // A moved container or organizational unit was a child node of the source, so the source is
    // loaded again first; for other objects the target is.
    const bool container = icon == ObjectKind::container || icon == ObjectKind::orgunit;
    const QString reloadFirst = container ? sourceKey : targetKey;
    if (!moveInto(targetKey, key)) {
      ui::MsgBox(QStringLiteral("The ") + text +
                     QStringLiteral(" object could not be moved.  Active Directory may not allow this object to be moved/renamed, or "
                                    "you may have insufficient rights to move the object."),
                 ui::vbExclamation);
      return endDrop();
    }
    lstViewNetItems->removeRow(lstViewNetItems->rowOfKey(key));
    if (expanded(reloadFirst)) reloadTreeNode(reloadFirst);
    reloadTarget();
    listSelectedNode();
    // The selected node comes last, so it is the one left in view when both do not fit.
    for (const QString& shown : {reloadFirst, selectedNodeKey()})
      if (QTreeWidgetItem* node = tvMainNodes->find(shown)) tvMain->scrollToItem(node);
    DoEvents();
    return endDrop();
  }

  if (modMain::ConfirmWarning(QStringLiteral("Are you sure you want to move ") + QString::number(keys.size()) +
                              QStringLiteral(" objects to ") + targetText + QLatin1Char('?')) != ui::vbYes)
    return endDrop();
  bool allMoved = true;
  for (const QString& key : keys) {
    // The row is looked up by key on each pass because a removal renumbers the rows below it: once
    // row 3 is gone, row 5 is row 4. A refused object keeps its row; of five with two refused,
    // three rows leave and one message follows at the end.
    if (moveInto(targetKey, key)) lstViewNetItems->removeRow(lstViewNetItems->rowOfKey(key));
    else allMoved = false;
  }
  // A selection may mix containers with other objects, so the source is loaded again whenever it
  // is open, without looking at kinds.
  if (expanded(sourceKey)) reloadTreeNode(sourceKey);
  reloadTarget();
  listSelectedNode();
  if (!allMoved)
    ui::MsgBox(QStringLiteral("Some objects could not be moved.  Active Directory may not allow these objects to be moved/renamed, "
                              "or you may have insufficient rights to move them."),
               ui::vbInformation);
  endDrop();
}
