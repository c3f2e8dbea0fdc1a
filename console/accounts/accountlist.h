// The list views of the account dialogs: report-style lists of items
// (directory/listitems.h) that show their SmallIcon from the main window's
// small image list, allow several selected items, and pair up by drag and
// drop: dropping anything on a list emits dropped(); the dialog then runs the
// command that moves the other list's selection into it, whatever was
// dragged.
#pragma once

#include "console/directory/listitems.h"

#include <QList>
#include <QTreeWidget>

class AccountList : public QTreeWidget {
  Q_OBJECT

public:
  AccountList(QWidget* parent, const QString& name, const QString& accessibleName);

  // ListItems.Add with the item's picture; false as listitems::Add.
  bool AddItem(const listitems::Item& item);
  // Gives every item the picture its SmallIcon names (after a shared list
  // builder filled the list).
  void ShowPictures();
  // The item with this key (without regard to case), or nullptr.
  QTreeWidgetItem* FindKey(const QString& key) const;
  QList<QTreeWidgetItem*> SelectedInListOrder() const;
  // Selects the first item, if any, makes it current and scrolls it into view.
  void SelectFirst();

signals:
  void dropped();

protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
};
