// The list items' keys: unique without regard to case while their item is
// in the list, and free again once it leaves it, however it leaves.
#include "console/directory/listitems.h"

#include "testsupport/testsupport.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

class ListItems : public ::testing::Test {
protected:
  void SetUp() override { test::ensureApplication(); }
};

bool add(QTreeWidget& list, const QString& key, const QString& text = QStringLiteral("x")) {
  return listitems::Add(list, {key, text, QStringLiteral("user"), {}});
}

}  // namespace

TEST_F(ListItems, AKeyIsTakenWhileItsItemIsListed) {
  QTreeWidget list;
  EXPECT_TRUE(add(list, "LDAP://DC1/CN=b"));
  EXPECT_TRUE(add(list, "LDAP://DC1/CN=a"));
  EXPECT_FALSE(add(list, "ldap://dc1/cn=A")) << "keys compare without regard to case";
  list.sortItems(0, Qt::AscendingOrder);
  EXPECT_FALSE(add(list, "LDAP://DC1/CN=b")) << "sorting moves items, not keys";
  EXPECT_FALSE(add(list, "other", QString())) << "an item without text";
  EXPECT_TRUE(add(list, QString()));
  EXPECT_TRUE(add(list, QString())) << "an empty key is no key";
  EXPECT_EQ(list.topLevelItemCount(), 4);
}

TEST_F(ListItems, AKeyIsFreeOnceItsItemLeavesTheList) {
  struct Case {
    const char* how;
    std::function<void(QTreeWidget&)> remove;   // takes the first item away
  } cases[] = {
      {"deleted", [](QTreeWidget& l) { delete l.topLevelItem(0); }},
      {"taken", [](QTreeWidget& l) { delete l.takeTopLevelItem(0); }},
      {"cleared", [](QTreeWidget& l) { l.clear(); }},
      {"all taken", [](QTreeWidget& l) { qDeleteAll(l.invisibleRootItem()->takeChildren()); }},
  };
  for (const Case& c : cases) {
    QTreeWidget list;
    add(list, "k1");
    add(list, "k2");
    c.remove(list);
    EXPECT_TRUE(add(list, "K1")) << c.how;
    EXPECT_FALSE(add(list, "K1")) << c.how;
  }
  QTreeWidget list;
  add(list, "k1");
  list.topLevelItem(0)->setData(0, listitems::KeyRole, QStringLiteral("k9"));
  EXPECT_TRUE(add(list, "k1")) << "an item whose key was changed no longer holds the old one";
}

TEST_F(ListItems, ABatchChecksItsKeysAsItGoesAndListsItsItemsInOrderAtTheEnd) {
  QTreeWidget list;
  add(list, "k1", "first");
  {
    listitems::Batch batch(list);
    EXPECT_FALSE(batch.Add({"K1", "again", "user", {}})) << "a key already listed";
    EXPECT_TRUE(batch.Add({"k2", "second", "user", {"", "CORP", "User"}}));
    EXPECT_FALSE(batch.Add({"k2", "twice", "user", {}})) << "a key earlier in the batch";
    EXPECT_FALSE(batch.Add({"k3", "", "user", {}}));
    EXPECT_TRUE(batch.Add({"k4", "third", 3, {}}));
    EXPECT_EQ(list.topLevelItemCount(), 1);
  }
  ASSERT_EQ(list.topLevelItemCount(), 3);
  const listitems::Item second = listitems::of(*list.topLevelItem(1));
  EXPECT_EQ(second.key, "k2");
  EXPECT_EQ(second.text, "second");
  EXPECT_EQ(second.subItems, QStringList({"", "CORP", "User"}));
  EXPECT_EQ(listitems::of(*list.topLevelItem(2)).smallIcon, QVariant(3));
  EXPECT_FALSE(add(list, "k4")) << "the batch's keys stay taken";
  delete list.topLevelItem(2);
  EXPECT_TRUE(add(list, "k4"));
}

// A list of these items sorts as a list of plain items with the same texts:
// by the first column or another one, after an item's text changed, and
// beside an item the list's owner made itself.
TEST_F(ListItems, ItemsSortAsPlainItemsDo) {
  const QStringList first = {"b", "B", "a", "", "b", "10", "9", "\u00e9", "e", "a b", "ab"};
  QTreeWidget ours, plain;
  for (QTreeWidget* list : {&ours, &plain}) list->setColumnCount(2);
  for (qsizetype i = 0; i < first.size(); ++i) {
    const QString other = QString::number(first.size() - i);
    if (first[i].isEmpty()) {
      // An item without text is refused; the owner adds one of its own.
      ours.addTopLevelItem(new QTreeWidgetItem(QStringList{first[i], other}));
    } else {
      listitems::Add(ours, {QString::number(i), first[i], QStringLiteral("user"), {other}});
    }
    plain.addTopLevelItem(new QTreeWidgetItem(QStringList{first[i], other}));
  }
  const auto order = [](const QTreeWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
      texts << list.topLevelItem(i)->text(0) + '|' + list.topLevelItem(i)->text(1);
    return texts;
  };
  const struct {
    int column;
    Qt::SortOrder order;
  } sorts[] = {{0, Qt::AscendingOrder}, {0, Qt::DescendingOrder}, {1, Qt::AscendingOrder}, {0, Qt::AscendingOrder}};
  for (const auto& s : sorts) {
    ours.sortItems(s.column, s.order);
    plain.sortItems(s.column, s.order);
    EXPECT_EQ(order(ours), order(plain)) << s.column << " " << s.order;
    // A text changed after the item was listed sorts by its new value.
    for (QTreeWidget* list : {&ours, &plain}) list->topLevelItem(2)->setText(0, QStringLiteral("aa"));
  }
}
