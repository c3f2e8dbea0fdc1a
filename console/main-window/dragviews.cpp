/*
 * Turns Qt's drag, mouse and key events on the object list and the tree into signals that the main
 * window acts on. A drag announces itself first, then carries the dragged keys under the window's
 * own data type; the tree's drag handlers ignore data without that type and otherwise pass the
 * pointer's position on. The tree's drag and drop overrides do not call QTreeWidget's versions, so
 * Qt moves no items by itself. Both views use isMenuKey() to open menus from the keyboard.
 */
#include "console/main-window/dragviews.h"

#include "console/main-window/outree.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QDrag>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>

namespace {

// Starts a drag carrying the keys; whatever the drop does, the source view
// removes nothing itself.
void dragKeys(QWidget* source, const QStringList& keys) {
  // The drag takes ownership of the data, and Qt deletes the drag object once it is over.
  auto* data = new QMimeData;
  data->setData(QString::fromLatin1(kObjectKeysMime), keys.join(QLatin1Char('\n')).toUtf8());
  auto* drag = new QDrag(source);
  drag->setMimeData(data);
  drag->exec(Qt::MoveAction);
}

bool fromMainWindow(const QMimeData* data) { return data && data->hasFormat(QString::fromLatin1(kObjectKeysMime)); }

}  // namespace

void ObjectListView::startDrag(Qt::DropActions) {
  // Sent before dragKeys(), whose exec() returns only when the drag has ended; sent later, the
  // drop would be handled with the source kind of an earlier drag.
  emit dragStarted();
  QStringList keys;
  // The key is read from the tooltip of the row's first column, so the model's tooltip there must
  // remain the object's key.
  for (const QModelIndex& index : selectionModel()->selectedRows()) keys << index.data(Qt::ToolTipRole).toString();
  dragKeys(this, keys);
}

void ObjectListView::mouseReleaseEvent(QMouseEvent* event) {
  QTreeView::mouseReleaseEvent(event);
  // A click on a row is the view's clicked signal; one beside every row is told here.
  if (event->button() == Qt::LeftButton && !indexAt(event->position().toPoint()).isValid()) emit emptySpaceClicked();
}

bool isMenuKey(const QKeyEvent& event) {
  // The mask drops modifiers such as the keypad's, while Ctrl+Shift+F10 still does not count.
  const Qt::KeyboardModifiers modifiers = event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  return event.key() == Qt::Key_Menu || (event.key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier);
}

void ObjectListView::keyPressEvent(QKeyEvent* event) {
  if (isMenuKey(*event)) {
    emit menuKeyPressed();
    return;
  }
  // A persistent index follows its row if the key press changes the model. A move to another
  // column of the same row sends nothing.
  const QPersistentModelIndex before = currentIndex();
  QTreeView::keyPressEvent(event);
  if (currentIndex().row() != before.row() || currentIndex().isValid() != before.isValid()) emit currentMovedByKey();
}

void ObjectListView::contextMenuEvent(QContextMenuEvent* event) {
  // The mouse's right button is the window's mouse-up; a keyboard's menu request is told here.
  if (event->reason() == QContextMenuEvent::Keyboard) emit menuKeyPressed();
}

OrgUnitTreeWidget::OrgUnitTreeWidget(QWidget* parent) : QTreeWidget(parent) {
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
}

void OrgUnitTreeWidget::startDrag(Qt::DropActions) {
  emit dragStarted();
  QStringList keys;
  if (const QTreeWidgetItem* node = currentItem()) keys << OrgUnitTree::key(node);
  dragKeys(this, keys);
}

void OrgUnitTreeWidget::dragEnterEvent(QDragEnterEvent* event) {
  if (!fromMainWindow(event->mimeData())) return event->ignore();
  // Without acceptance on entry Qt would send the tree no move or drop events for this drag.
  event->acceptProposedAction();
  emit dragMovedOver(event->position().toPoint());
}

void OrgUnitTreeWidget::dragMoveEvent(QDragMoveEvent* event) {
  if (!fromMainWindow(event->mimeData())) return event->ignore();
  event->acceptProposedAction();
  emit dragMovedOver(event->position().toPoint());
}

void OrgUnitTreeWidget::dragLeaveEvent(QDragLeaveEvent*) { emit dragLeft(); }

void OrgUnitTreeWidget::dropEvent(QDropEvent* event) {
  if (!fromMainWindow(event->mimeData())) return event->ignore();
  event->acceptProposedAction();
  emit dropped(event->position().toPoint());
}

void OrgUnitTreeWidget::mousePressEvent(QMouseEvent* event) {
  // The press does not reach the base class, so the current node and the selection stay as they
  // are.
  if (event->button() == Qt::RightButton) {
    emit rightPressed(event->position().toPoint(), event->modifiers());
    return;
  }
  QTreeWidget::mousePressEvent(event);
}

void OrgUnitTreeWidget::contextMenuEvent(QContextMenuEvent* event) {
  // The mouse's right press was handled already; the keyboard's menu key opens the current node's menu.
  if (event->reason() == QContextMenuEvent::Keyboard && currentItem()) emit menuKeyPressed(visualItemRect(currentItem()).center());
}

void OrgUnitTreeWidget::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem()) {
    emit returnPressed();
    return;
  }
  if (isMenuKey(*event)) {
    // With no current node the key is still consumed, but no menu is asked for.
    if (currentItem()) emit menuKeyPressed(visualItemRect(currentItem()).center());
    return;
  }
  QTreeWidget::keyPressEvent(event);
}
