#include "console/accounts/accountlist.h"

#include "console/main-window/imagelists.h"

#include <QDragEnterEvent>
#include <QHeaderView>

AccountList::AccountList(QWidget* parent, const QString& name, const QString& accessibleName) : QTreeWidget(parent) {
  setObjectName(name);
  setAccessibleName(accessibleName);
  setRootIsDecorated(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  setHeaderHidden(true);
}

namespace {

void showPicture(QTreeWidgetItem& row) {
  const QVariant icon = row.data(0, listitems::SmallIconRole);
  row.setIcon(0, icon.typeId() == QMetaType::QString ? imglstSmall().icon(icon.toString()) : imglstSmall().icon(icon.toInt()));
}

}  // namespace

bool AccountList::AddItem(const listitems::Item& item) {
  if (!listitems::Add(*this, item)) return false;
  showPicture(*topLevelItem(topLevelItemCount() - 1));
  return true;
}

void AccountList::ShowPictures() {
  for (int i = 0; i < topLevelItemCount(); ++i) showPicture(*topLevelItem(i));
}

QTreeWidgetItem* AccountList::FindKey(const QString& key) const {
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (topLevelItem(i)->data(0, listitems::KeyRole).toString().compare(key, Qt::CaseInsensitive) == 0) return topLevelItem(i);
  return nullptr;
}

QList<QTreeWidgetItem*> AccountList::SelectedInListOrder() const {
  QList<QTreeWidgetItem*> out;
  for (int i = 0; i < topLevelItemCount(); ++i)
    if (topLevelItem(i)->isSelected()) out << topLevelItem(i);
  return out;
}

void AccountList::SelectFirst() {
  if (topLevelItemCount() == 0) return;
  topLevelItem(0)->setSelected(true);
  setCurrentItem(topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
  scrollToItem(topLevelItem(0));
}

void AccountList::dragEnterEvent(QDragEnterEvent* event) {
  if (event->source() != this) event->acceptProposedAction();
}

void AccountList::dragMoveEvent(QDragMoveEvent* event) {
  if (event->source() != this) event->acceptProposedAction();
}

void AccountList::dropEvent(QDropEvent* event) {
  // A copy, so that the list the drag came from keeps its items.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  emit dropped();
}
