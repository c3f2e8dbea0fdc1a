// The picker window's tree: the domain node, levels loaded as nodes open and
// dropped as they close, the failure message, OK and Cancel.
#include "pickertest.h"

#include "addons/unitscope/domainpaths.h"
#include "addons/unitscope/frmmain.h"
#include "platform/adsi/adsi.h"
#include "platform/com/object.h"
#include "platform/fixtures/fixtures.h"

#include <QPushButton>
#include <QTimer>

using pickertest::kDomain;
using pickertest::path;
using pickertest::PickerTest;
namespace modMain = unitscope::modMain;

namespace {

using OUTree = PickerTest;

// Written out again rather than shared with the window, so a change to the wording there makes the
// test fail.
const QString kQueryFailed = QStringLiteral(
    "The Active Directory database could not be queried.  You may be experiencing network difficulties, or you may have "
    "insufficient rights (e.g. READ) on the objects you are attempting to query.  Verify that you have sufficient rights on "
    "the Active Directory Access Control Lists (ACLs), and check network connectivity and name resolution.");

}  // namespace

TEST_F(OUTree, DomainPathsComeFromDirbridge) {
  // The look-ups use the shared Dirbridge object, which normally arrives with the window's first
  // tick; no window exists here.
  modMain::CreateDirbridgeObject();
  EXPECT_EQ(modMain::DomainToLdapPath(QStringLiteral("\\\\DC1")), kDomain);
  EXPECT_EQ(modMain::DomainToLdapPath(QStringLiteral("DC1")), kDomain);
  // The literal holds a single backslash, which is not the prefix that gets stripped, so it stays
  // in the path.
  EXPECT_TRUE(modMain::DomainToLdapPath(QStringLiteral("\\DC1")).startsWith(QStringLiteral("LDAP://\\DC1/")));
  EXPECT_EQ(modMain::GetPDCDomainDNSName(QStringLiteral("\\\\DC1")), QStringLiteral("corp.example.test"));
  // For an unknown server the call fails, and the failure comes back as an empty name.
  EXPECT_EQ(modMain::GetPDCDomainDNSName(QStringLiteral("\\\\NOWHERE")), QString());
  modMain::ReleaseDirbridgeObject();   // without it: empty parts, no error
  // The server part is built from the argument alone, so it remains when the distinguished name is
  // empty.
  EXPECT_EQ(modMain::DomainToLdapPath(QStringLiteral("\\\\DC1")), QStringLiteral("LDAP://DC1/"));
  EXPECT_EQ(modMain::GetPDCDomainDNSName(QStringLiteral("\\\\DC1")), QString());
}

TEST_F(OUTree, OpensOnTheDomainWithItsContainersThenItsUnits) {
  frmMain w;
  EXPECT_EQ(w.windowTitle(), QStringLiteral("Select Organizational Unit..."));
  // Constructing the window asks nothing of the directory; the tree stays empty until the tick.
  EXPECT_EQ(w.tvMain->topLevelItemCount(), 0);
  EXPECT_TRUE(w.tmrMain->isActive());
  w.tmrMain_Timer();
  // One tick is enough: the handler stops the timer before it loads anything.
  EXPECT_FALSE(w.tmrMain->isActive());
  ASSERT_EQ(w.tvMain->topLevelItemCount(), 1);
  QTreeWidgetItem* root = w.tvMain->topLevelItem(0);
  EXPECT_EQ(root->text(0), QStringLiteral("corp.example.test"));
  EXPECT_EQ(frmMain::keyOf(root), kDomain);
  EXPECT_TRUE(root->isExpanded());
  EXPECT_EQ(w.tvMain->currentItem(), root);
  // Containers first, then units, each in the directory's order; each with a placeholder to open.
  const QStringList children = childrenOf(root);
  ASSERT_EQ(children.size(), 4) << children.join(u',').toStdString();
  EXPECT_EQ(QStringList(children.mid(0, 2)).join(u','), QStringLiteral("Users,Computers"));
  EXPECT_EQ(QStringList(children.mid(2)).join(u','), QStringLiteral("Staff,Sales"));
  // The root's own placeholder must be gone by now. Had it stayed, it would fail the count here,
  // since it has no child itself.
  for (int i = 0; i < root->childCount(); ++i) {
    EXPECT_EQ(root->child(i)->childCount(), 1);
    EXPECT_TRUE(frmMain::keyOf(root->child(i)->child(0)).startsWith(QStringLiteral("DUMMY_LDAP://")));
  }
  EXPECT_TRUE(script.shown().empty());
}

TEST_F(OUTree, ExpandSortsCollapseForgetsAndExpandReadsAgain) {
  frmMain w;
  w.tmrMain_Timer();
  QTreeWidgetItem* staff = w.nodeOf(path("OU=Staff"));
  ASSERT_NE(staff, nullptr);
  staff->setExpanded(true);
  // The order ignores case and mixes containers with units. Compared by case, "alpha" would come
  // last, after "Printers" and "Zeta".
  EXPECT_EQ(childrenOf(staff), (QStringList{QStringLiteral("alpha"), QStringLiteral("Printers"), QStringLiteral("Zeta")}));
  QTreeWidgetItem* zeta = w.nodeOf(path("OU=Zeta,OU=Staff"));
  ASSERT_NE(zeta, nullptr);
  zeta->setExpanded(true);   // nothing below it: no children, nothing left to open
  EXPECT_EQ(zeta->childCount(), 0);
  // Makes a node current that the collapse is about to delete, to see the selection move to Staff.
  w.tvMain->setCurrentItem(zeta);

  // This deletes the items below Staff, so the zeta pointer must not be used from here on.
  staff->setExpanded(false);
  EXPECT_EQ(w.tvMain->currentItem(), staff);
  ASSERT_EQ(staff->childCount(), 1);
  // One hidden placeholder replaces the three children.
  EXPECT_TRUE(staff->child(0)->isHidden());
  EXPECT_EQ(w.nodeOf(path("OU=Zeta,OU=Staff")), nullptr);

  // The unit is created directly in the directory while Staff is closed. Its appearance after the
  // next expansion proves that the level is read again and not remembered.
  const platform::com::Object staffUnit = platform::adsi::GetObject(path("OU=Staff"));   // made meanwhile
  platform::com::Object middle = staffUnit.call("Create", {QStringLiteral("organizationalUnit"), QStringLiteral("OU=Middle")}).value<platform::com::Object>();
  // SetInfo writes the new unit to the directory; until then it exists just in the local object.
  middle.call("SetInfo");
  staff->setExpanded(true);
  EXPECT_EQ(childrenOf(staff), (QStringList{QStringLiteral("alpha"), QStringLiteral("Middle"), QStringLiteral("Printers"), QStringLiteral("Zeta")}));
  EXPECT_TRUE(script.shown().empty());
}

TEST_F(OUTree, AnUnreachableDirectoryIsSaidOnceAndLeavesTheNodeEmpty) {
  frmMain w;
  w.tmrMain_Timer();
  QTreeWidgetItem* sales = w.nodeOf(path("OU=Sales"));
  ASSERT_NE(sales, nullptr);
  // Added after the root's level has loaded, so Sales is there to expand and its own search is the
  // one that fails.
  ASSERT_TRUE(platform::fixtures::addFixture(QJsonObject{
      {"faults", QJsonArray{QJsonObject{{"computer", "DC1"}, {"call", "DirectorySearch"}, {"code", 1722}}}}}));
  sales->setExpanded(true);
  // The placeholder was removed before the query ran and no row arrived, so the node is left with
  // no children.
  EXPECT_EQ(sales->childCount(), 0);
  // One message although a level takes two queries, because the second does not run after the
  // first has failed.
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text, kQueryFailed);
  EXPECT_EQ(script.shown()[0].title, QStringLiteral("Corvana"));
  EXPECT_EQ(script.shown()[0].icon, platform::ui::vbExclamation);
}

TEST_F(OUTree, OkNeedsANodeAndCancelEmptiesTheChoice) {
  auto& v = modMain::shared();
  {
    // The inner block ends this window's life at its brace, so the release of Dirbridge can be
    // checked afterwards.
    frmMain w;   // OK before the tree is built
    w.cmdOK->click();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("You must select an OU or container to continue!"));
    EXPECT_EQ(script.shown()[0].title, QStringLiteral("Corvana"));
    // The result is still 0 because the refused OK returned before done was called.
    EXPECT_EQ(w.result(), 0);
    w.tmrMain_Timer();
    w.tvMain->setCurrentItem(w.tvMain->topLevelItem(0));   // the domain node may be chosen
    w.cmdOK->click();
    EXPECT_EQ(v.chosenName, QStringLiteral("corp.example.test"));
    EXPECT_EQ(v.chosenPath, kDomain);
    // OK finishes the dialog but does not destroy it, so Dirbridge is still held at this point.
    EXPECT_FALSE(v.dirbridge.isNull());
  }
  EXPECT_TRUE(v.dirbridge.isNull());   // released as the window unloads
  frmMain w;
  // Cancel works before any tick as well, and it must clear the domain node's name and path chosen
  // through the first window.
  w.Command1->click();
  EXPECT_EQ(v.chosenName, QString());
  EXPECT_EQ(v.chosenPath, QString());
  EXPECT_TRUE(w.cmdOK->isDefault());
}
