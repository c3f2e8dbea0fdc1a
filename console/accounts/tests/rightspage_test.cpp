// The rights page: the held and available lists, the pending sets, and the
// commits at OK, against the security policy of the world's servers.
#include "console/accounts/tests/accountstest.h"

#include "console/accounts/accountlist.h"
#include "console/accounts/rightspage.h"

#include "platform/ui/script.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTreeWidgetItem>

#include <gtest/gtest.h>

namespace ui = platform::ui;

namespace {

// Rows are compared by key rather than by text, because the text of one right can differ from
// server to server.
QStringList keys(const AccountList& list) {
  QStringList out;
  for (int i = 0; i < list.topLevelItemCount(); ++i) out << list.topLevelItem(i)->data(0, listitems::KeyRole).toString();
  return out;
}

QStringList texts(const AccountList& list) {
  QStringList out;
  for (int i = 0; i < list.topLevelItemCount(); ++i) out << list.topLevelItem(i)->text(0);
  return out;
}

// Clearing first makes the selection exactly the names given. Each name must already be a row of
// the list, because the result of FindKey is used directly.
void select(AccountList& list, const QStringList& rightNames) {
  list.clearSelection();
  for (const QString& name : rightNames) list.FindKey(name)->setSelected(true);
}

// The rights the account holds now, as the world's policy answers.
QStringList held(const QString& server, const QString& account) {
  // A second page loads from the policy again, so the answer shows what was really committed and
  // not the pending edits of the page under test.
  RightsPage fresh(nullptr, RightsPage::Dialog::User);
  fresh.LoadRights(server, account);
  QStringList out = keys(*fresh.lvwRightsHeld);
  // Sorted, so that callers can compare with an alphabetical list whatever order the server
  // answers in.
  out.sort();
  return out;
}

// The console is declared before the page, so it is built first and destroyed last, and the page
// always lives inside a loaded world.
class RightsPageTest : public ::testing::Test {
protected:
  accountstest::Console console{"rights.json"};
  RightsPage page{nullptr, RightsPage::Dialog::User};
};

// The counts add up from blocks: 27 rows at least, 35 for W2KSP3, then two more for each pair a
// server knows. W2KSP4 has 35 + 2 = 37 with the first pair, XPSP2 has 37 with the second, and DC1
// has 35 + 2 + 2 = 39. OFFLINE gets the same 27 as NT4SRV.
TEST_F(RightsPageTest, AvailableRowsFollowTheServersVersionAndServicePack) {
  struct Case {
    const char* server;
    int rows;
    bool has36and37, has38and39;
  } cases[] = {
      {"\\\\NT4SRV", 27, false, false}, {"\\\\W2KSP3", 35, false, false}, {"\\\\W2KSP4", 37, true, false},
      {"\\\\XPSP2", 37, false, true},   {"\\\\DC1", 39, true, true},       {"\\\\VISTA", 39, true, true},
      {"\\\\OFFLINE", 27, false, false},
  };
  for (const Case& c : cases) {
    page.LoadRights(c.server, QStringLiteral("alice"));
    const QStringList rows = keys(*page.lvwRightsAvailable);
    EXPECT_EQ(rows.size(), c.rows) << c.server;
    // Equal totals can hide different rows, as with W2KSP4 and XPSP2 at 37 each, so both pairs are
    // checked by name.
    EXPECT_EQ(rows.contains(QStringLiteral("SeCreateGlobalPrivilege")), c.has36and37) << c.server;
    EXPECT_EQ(rows.contains(QStringLiteral("SeImpersonatePrivilege")), c.has36and37) << c.server;
    EXPECT_EQ(rows.contains(QStringLiteral("SeRemoteInteractiveLogonRight")), c.has38and39) << c.server;
    EXPECT_EQ(rows.contains(QStringLiteral("SeDenyRemoteInteractiveLogonRight")), c.has38and39) << c.server;
    EXPECT_EQ(rows.first(), QStringLiteral("SeCreateTokenPrivilege")) << c.server;
    // Loading leaves exactly one row selected. The same page is reused for each server, so this
    // also shows that no selection piles up from the load before.
    ASSERT_EQ(page.lvwRightsAvailable->SelectedInListOrder().size(), 1) << c.server;
  }
}

TEST_F(RightsPageTest, AvailableTextsAreTheServersOrFixedOrTheNameItself) {
  page.LoadRights(QStringLiteral("\\\\DC1"), QStringLiteral("alice"));
  const QStringList t = texts(*page.lvwRightsAvailable);
  EXPECT_EQ(t.at(0), QStringLiteral("Create a token object"));
  EXPECT_EQ(t.at(23), QStringLiteral("Allow log on locally (allow interactive logons)"));
  // The indexes count from zero, so in a list of 39 rows these are the last two, the pair that the
  // row-count test calls 38 and 39.
  EXPECT_EQ(t.at(37), QStringLiteral("Allow log on through Terminal Services"));
  EXPECT_EQ(t.at(38), QStringLiteral("Deny log on through Terminal Services"));

  // A server that cannot be asked: the table's first rows under their own names.
  page.LoadRights(QStringLiteral("\\\\OFFLINE"), QStringLiteral("alice"));
  // The same right read "Create a token object" on DC1. Without an answer from the server its name
  // stands in, while the logon right at index 24 still has a readable text.
  EXPECT_EQ(texts(*page.lvwRightsAvailable).at(0), QStringLiteral("SeCreateTokenPrivilege"));
  EXPECT_EQ(texts(*page.lvwRightsAvailable).at(24), QStringLiteral("Access this computer from the network (allow network logons)"));
}

TEST_F(RightsPageTest, HeldRightsInTheServersOrderWithUnknownRightsUnderTheirNames) {
  page.LoadRights(QStringLiteral("\\\\DC1"), QStringLiteral("alice"));
  QStringList k = keys(*page.lvwRightsHeld);
  EXPECT_EQ(k.size(), 3);
  EXPECT_TRUE(k.contains(QStringLiteral("SeTimeZonePrivilege")));
  // The row is looked up by key because its place depends on the server's order. The index fits
  // the tree because keys() walks the same top-level rows.
  const int unknown = int(k.indexOf(QStringLiteral("SeTimeZonePrivilege")));
  EXPECT_EQ(page.lvwRightsHeld->topLevelItem(unknown)->text(0), QStringLiteral("SeTimeZonePrivilege"));
  // The available list holds only rights from the page's own table, so a right known only to the
  // server can be held and shown there without being offered here.
  EXPECT_FALSE(keys(*page.lvwRightsAvailable).contains(QStringLiteral("SeTimeZonePrivilege")));
  // After a load the first held row is selected, so a delete has a target straight away. With no
  // rows, as for bob below, the selection is empty.
  EXPECT_TRUE(page.lvwRightsHeld->topLevelItem(0)->isSelected());

  // One right only, none, and a new account that is not asked at all.
  page.LoadRights(QStringLiteral("\\\\DC1"), QStringLiteral("carol"));
  EXPECT_EQ(keys(*page.lvwRightsHeld), QStringList{QStringLiteral("SeServiceLogonRight")});
  page.LoadRights(QStringLiteral("\\\\DC1"), QStringLiteral("bob"));
  EXPECT_EQ(page.lvwRightsHeld->topLevelItemCount(), 0);
  EXPECT_TRUE(page.lvwRightsHeld->SelectedInListOrder().isEmpty());
  page.LoadRights(QStringLiteral("\\\\DC1"), QString());
  EXPECT_EQ(page.lvwRightsHeld->topLevelItemCount(), 0);
}

TEST_F(RightsPageTest, AddAndDeleteKeepThePendingSetsApart) {
  page.LoadRights(QStringLiteral("\\\\DC1"), QStringLiteral("alice"));
  const QString debug = QStringLiteral("SeDebugPrivilege"), shutdown = QStringLiteral("SeShutdownPrivilege");

  select(*page.lvwRightsAvailable, {debug});
  page.cmdAddPriv->click();
  page.cmdAddPriv->click();   // already shown: nothing changes
  // The second click must neither queue the right twice nor add a second held row. The right also
  // stays in the available list, which is why later steps can select it there again.
  EXPECT_EQ(page.RightsToAdd.Values(), QStringList{debug});
  EXPECT_EQ(keys(*page.lvwRightsHeld).count(debug), 1);
  EXPECT_TRUE(keys(*page.lvwRightsAvailable).contains(debug));

  // Added, then deleted before OK: only a revocation is left.
  select(*page.lvwRightsHeld, {debug});
  page.cmdDeletePriv->click();
  EXPECT_EQ(page.RightsToAdd.Count(), 0);
  // The revocation is queued even though alice did not hold this right on the server: deleting a
  // row does not look at where the row came from.
  EXPECT_EQ(page.RightsToRemove.Values(), QStringList{debug});
  EXPECT_FALSE(keys(*page.lvwRightsHeld).contains(debug));

  // Held, deleted, added again: granted again at OK, nothing revoked.
  select(*page.lvwRightsHeld, {shutdown});
  page.cmdDeletePriv->click();
  select(*page.lvwRightsAvailable, {shutdown});
  page.cmdAddPriv->click();
  EXPECT_EQ(page.RightsToAdd.Values(), QStringList{shutdown});
  // Adding the shutdown right again took it out of the removals, so one right is never in both
  // sets. The debug right is still there from the step before.
  EXPECT_EQ(page.RightsToRemove.Values(), QStringList{debug});

  // Nothing selected: a drop on either list changes nothing.
  page.lvwRightsAvailable->clearSelection();
  page.lvwRightsHeld->clearSelection();
  // The signals are emitted directly, which runs the page's drop handling without a real mouse
  // drag.
  emit page.lvwRightsHeld->dropped();
  emit page.lvwRightsAvailable->dropped();
  EXPECT_EQ(page.RightsToAdd.Count(), 1);
  EXPECT_EQ(page.RightsToRemove.Count(), 1);

  // A fresh load starts both sets afresh.
  page.LoadRights(QStringLiteral("\\\\DC1"), QStringLiteral("alice"));
  EXPECT_EQ(page.RightsToAdd.Count() + page.RightsToRemove.Count(), 0);
}

// The names are selected in the order service, backup, tcb, but they must arrive as tcb, backup,
// service, which is their order in the available list. The order of selection plays no part.
TEST_F(RightsPageTest, SeveralSelectedRightsMoveTogetherInListOrder) {
  page.LoadRights(QStringLiteral("\\\\DC1"), QStringLiteral("bob"));
  select(*page.lvwRightsAvailable, {QStringLiteral("SeServiceLogonRight"), QStringLiteral("SeBackupPrivilege"),
                                    QStringLiteral("SeTcbPrivilege")});
  emit page.lvwRightsHeld->dropped();   // a drop on the held list adds the available selection
  const QStringList order = {QStringLiteral("SeTcbPrivilege"), QStringLiteral("SeBackupPrivilege"), QStringLiteral("SeServiceLogonRight")};
  EXPECT_EQ(page.RightsToAdd.Values(), order);
  EXPECT_EQ(keys(*page.lvwRightsHeld), order);

  // Bob starts with no rights, so the three added rows are the whole held list and deleting them
  // must empty it.
  select(*page.lvwRightsHeld, order);
  emit page.lvwRightsAvailable->dropped();
  EXPECT_EQ(page.lvwRightsHeld->topLevelItemCount(), 0);
  EXPECT_EQ(page.RightsToRemove.Values(), order);
}

// Alice starts with the batch logon, shutdown and time zone rights. Two are added and shutdown is
// removed, so 3 + 2 - 1 = 4 must remain, including the time zone right that the page's table does
// not know.
TEST_F(RightsPageTest, CommitGrantsThenRevokesAndTheWorldKeepsIt) {
  page.LoadRights(QStringLiteral("\\\\DC1"), QStringLiteral("alice"));
  select(*page.lvwRightsAvailable, {QStringLiteral("SeDebugPrivilege"), QStringLiteral("SeBackupPrivilege")});
  page.cmdAddPriv->click();
  select(*page.lvwRightsHeld, {QStringLiteral("SeShutdownPrivilege")});
  page.cmdDeletePriv->click();
  // The call names only the account, so the server is the one from the last LoadRights. An empty
  // answer means that no write was refused.
  EXPECT_TRUE(page.SaveRightsChanges(QStringLiteral("alice")).isEmpty());
  EXPECT_EQ(held(QStringLiteral("\\\\DC1"), QStringLiteral("alice")),
            (QStringList{QStringLiteral("SeBackupPrivilege"), QStringLiteral("SeBatchLogonRight"), QStringLiteral("SeDebugPrivilege"),
                         QStringLiteral("SeTimeZonePrivilege")}));
}

// The copy goes by the rows shown in the held list, not by the policy. Carol's service logon right
// is stored and the batch logon right is only pending, yet bob, who had none, receives both.
TEST_F(RightsPageTest, CopyGrantsEveryHeldRightToTheNewAccount) {
  page.LoadRights(QStringLiteral("\\\\DC1"), QStringLiteral("carol"));
  select(*page.lvwRightsAvailable, {QStringLiteral("SeBatchLogonRight")});
  page.cmdAddPriv->click();
  EXPECT_TRUE(page.GrantHeldRights(QStringLiteral("bob")).isEmpty());
  EXPECT_EQ(held(QStringLiteral("\\\\DC1"), QStringLiteral("bob")),
            (QStringList{QStringLiteral("SeBatchLogonRight"), QStringLiteral("SeServiceLogonRight")}));
}

// Dave holds only the backup right on this server. One grant and one revocation are queued, and
// the refusal of the first must not stop the second.
TEST_F(RightsPageTest, RefusedWritesAreAnsweredAndReported) {
  page.LoadRights(QStringLiteral("\\\\REFUSER"), QStringLiteral("dave"));
  select(*page.lvwRightsAvailable, {QStringLiteral("SeDebugPrivilege")});
  page.cmdAddPriv->click();
  select(*page.lvwRightsHeld, {QStringLiteral("SeBackupPrivilege")});
  page.cmdDeletePriv->click();
  const QStringList refusals = page.SaveRightsChanges(QStringLiteral("dave"));
  EXPECT_EQ(refusals, QStringList{QStringLiteral("grant SeDebugPrivilege")});
  // The revocation after the refused grant still went through.
  EXPECT_TRUE(held(QStringLiteral("\\\\REFUSER"), QStringLiteral("dave")).isEmpty());
  // An account that does not exist refuses every write.
  EXPECT_EQ(page.SaveRightsChanges(QStringLiteral("nobody")).size(), 2);

  ui::Script script;
  RightsPage::reportRefusals(QStringLiteral("dave"), refusals);
  // An empty list of refusals must stay silent, so the two calls together show a single message
  // box.
  RightsPage::reportRefusals(QStringLiteral("dave"), {});
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].title, QStringLiteral("Corvana"));
  EXPECT_EQ(script.shown()[0].icon, ui::vbExclamation);
  EXPECT_TRUE(script.shown()[0].text.contains(QStringLiteral("grant SeDebugPrivilege")));
}

// The ampersand marks the access key, which differs between the dialogs: B for the available
// rights of a user, R for those of a group.
TEST_F(RightsPageTest, CaptionsOfTheTwoDialogs) {
  RightsPage group(nullptr, RightsPage::Dialog::Group);
  EXPECT_EQ(page.fraRightsAvailable->title(), QStringLiteral("Privileges and Rights Availa&ble:"));
  EXPECT_EQ(group.fraRightsAvailable->title(), QStringLiteral("Privileges and &Rights Available:"));
  EXPECT_EQ(group.fraRightsHeld->title(), QStringLiteral("Privileges and Rights E&xplicitly Held:"));
  EXPECT_EQ(page.cmdAddPriv->toolTip(), QStringLiteral("Add a Privilege"));
  EXPECT_EQ(page.cmdDeletePriv->toolTip(), QStringLiteral("Delete a Privilege"));
}

}  // namespace
