// The two views of the main window that take part in drag and drop: the
// object list starts drags of its selected rows, the organizational-unit
// tree starts drags of its nodes and takes drops. Each tells the window
// through signals and moves nothing itself: the window decides what a drop
// does. The tree also reports right presses (and the context-menu key) in
// place of changing its selection.
#pragma once

#include <QTreeView>
#include <QTreeWidget>

class ObjectListView : public QTreeView {
  Q_OBJECT

public:
  using QTreeView::QTreeView;

signals:
  void dragStarted();
  // A left click that hit no row (the press there clears the selection).
  void emptySpaceClicked();

protected:
  void startDrag(Qt::DropActions supportedActions) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

class OrgUnitTreeWidget : public QTreeWidget {
  Q_OBJECT

public:
  explicit OrgUnitTreeWidget(QWidget* parent = nullptr);

signals:
  void dragStarted();
  void dragMovedOver(const QPoint& position);
  void dragLeft();
  void dropped(const QPoint& position);
  void rightPressed(const QPoint& position, Qt::KeyboardModifiers modifiers);
  void returnPressed();

protected:
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// The data of a drag from the main window: the dragged items' keys, one a line.
inline constexpr char kObjectKeysMime[] = "application/x-corvana-adspaths";
