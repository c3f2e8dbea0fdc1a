// The two views of the main window that take part in drag and drop: the
// object list starts drags of its selected rows, the organizational-unit
// tree starts drags of its nodes and takes drops. Each tells the window
// through signals and moves nothing itself: the window decides what a drop
// does. The tree also reports right presses in place of changing its
// selection; both report the keyboard's menu keys (the menu key, Shift+F10),
// and the list a current row moved by a key.
#pragma once

#include <QKeyEvent>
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
  // The menu key or Shift+F10.
  void menuKeyPressed();
  // A key (an arrow, Page Up, Home, a letter...) made another row current.
  void currentMovedByKey();

protected:
  void startDrag(Qt::DropActions supportedActions) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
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
  // The menu key or Shift+F10 on the current node, at its place.
  void menuKeyPressed(const QPoint& position);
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

// The menu key, or Shift+F10, which opens the same menu.
bool isMenuKey(const QKeyEvent& event);

// The data of a drag from the main window: the dragged items' keys, one a line.
inline constexpr char kObjectKeysMime[] = "application/x-corvana-adspaths";
