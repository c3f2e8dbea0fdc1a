// The list views that the member and candidate lists fill, as the account
// dialogs own them: a QTreeWidget in report style whose column 0 is an
// item's Text and column n its SubItems(n). Each item carries its Key (unique
// in the list, compared without regard to case; an empty Key is no key) and
// its SmallIcon: an image key of the main window's small image list ("user",
// "global"...) or an image position (2, 3...). The owner of the list shows
// the pictures.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTreeWidget;
class QTreeWidgetItem;

namespace listitems {

inline constexpr int KeyRole = 0x0100 + 1;         // Qt::UserRole + 1, on column 0
inline constexpr int SmallIconRole = 0x0100 + 2;   // Qt::UserRole + 2, on column 0

struct Item {
  QString key;
  QString text;
  QVariant smallIcon;     // QString key or int position
  QStringList subItems;   // SubItems(1), SubItems(2), ...; unnamed ones empty
};

// ListItems.Add: false, adding nothing, when the Key is already in the list
// or the item has no Text.
bool Add(QTreeWidget& list, const Item& item);

class KeyIndex;

// Many items added to the end of a list at once: each taken or refused as
// Add takes it (its Key checked against the list and the batch), and all
// of them listed together when the batch ends. A long list is filled in one
// insertion instead of one per item.
class Batch {
public:
  explicit Batch(QTreeWidget& list);
  ~Batch();
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
  bool Add(const Item& item);

private:
  QTreeWidget& list_;
  KeyIndex& keys_;
  QList<QTreeWidgetItem*> rows_;
};

// What a list item holds.
Item of(const QTreeWidgetItem& item);

}  // namespace listitems
