// The dispatch: every toolbar key reaches its command, every File twin runs
// what its popup item runs, and the keys with steps of their own refuse an
// organizational-unit administrator. A command is known here by the first
// thing it does that can be seen: the window it opens, the computer
// operation, the shell address, or the question it asks (answered No).
#include "console/main-window/tests/mainwindowtest.h"

#include "console/directory/domainlookup.h"
#include "console/main-window/imagelists.h"
#include "console/main-window/objectwindows.h"
#include "platform/shell/shell.h"
#include "platform/ui/script.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>

namespace ui = platform::ui;

namespace {

// The one account, ann, is the whole list RefreshListsTheCategoryAgain expects, and WS1 is the
// computer SetUp selects, so a change here changes expected results below.
const char kWorld[] = R"({
  "local": { "computer": "ADMIN01", "domain": "LEGACY" },
  "domains": [ { "netbios": "LEGACY", "kind": "nt4", "controllers": ["NTPDC"], "accounts": [ { "name": "ann" } ] } ],
  "computers": [ { "name": "NTPDC", "os": "4.0", "domain": "LEGACY", "roles": ["nt", "pdc", "serverNT"] },
                 { "name": "WS1", "os": "5.1", "domain": "LEGACY", "roles": ["nt", "workstation"] } ]
})";

// Replaces the outlets a command can reach with recorders that write one line each into seen_.
// observe then runs a command and returns the first line, which the tests compare with a short
// text such as "computer:2:WS1:0".
class Dispatch : public test::MainWindowTest {
protected:
  void SetUp() override {
    open(kWorld);
    chooseDomain("LEGACY");
    // Walks the window kinds by number, so it relies on User to EventChooser being a run without
    // gaps. A kind added outside that range would not be recorded.
    for (int k = int(ObjectWindow::User); k <= int(ObjectWindow::EventChooser); ++k)
      objectwindows::setOpener(ObjectWindow(k), [this](ObjectWindowRequest& r) {
        // A nonzero objectType wins over the group suffix: frmCopy with type 1 gives
        // "window:frmCopy:1". Without one, a new local group gives "window:frmGroup:new:local",
        // and a window that is not a group gets no suffix.
        seen_ << QStringLiteral("window:%1%2%3").arg(objectWindowName(r.kind), r.creating ? ":new" : "",
                                                     r.objectType ? QStringLiteral(":%1").arg(r.objectType)
                                                                  : (r.kind == ObjectWindow::Group ? (r.isLocal ? ":local" : ":global") : ""));
        return true;
      });
    // The code, the target and the tab are all kept, so "computer:16:WS1:1" also proves which
    // properties tab was asked for.
    window().setComputerWindowOpener([this](qint16 code, const QString& computer, qint32 tab) {
      seen_ << QStringLiteral("computer:%1:%2:%3").arg(code).arg(computer).arg(tab);
      return true;
    });
    platform::shell::setOpener([this](const QUrl& url) {
      seen_ << "shell:" + url.toString();
      return true;
    });
    // Sets the view type and adds the row by hand instead of choosing a category. The selected row
    // is what the commands act on, which is why even the user and group questions name WS1.
    test::inside(window()).ViewType = 8;
    test::inside(window()).lstViewNetItems->add({"WS1", "WinNT://LEGACY/WS1", ObjectKind::computer, {}});
    window().selectItem(0);
  }
  void TearDown() override {
    // The openers hold this fixture's pointer and are set outside the window, so they have to be
    // removed before the fixture is gone.
    objectwindows::resetOpeners();
    platform::shell::setOpener({});
    test::MainWindowTest::TearDown();
  }
  // What running the command shows first; every question is answered No.
  QString observe(const std::function<void()>& run) {
    // Drops what the previous command left, since only the first entry is returned.
    seen_.clear();
    ui::Script script;
    // Four answers are queued so that a command with several questions does not run out. A command
    // that asks nothing leaves them unused.
    for (int i = 0; i < 4; ++i) script.answer(ui::vbNo);
    run();
    // Questions are added after run returns, so an opened window or address comes before any
    // question in seen_, even when the question was shown first. An InputBox is known by its
    // title, the rest by their text.
    for (const ui::Shown& s : script.shown()) seen_ << s.kind + ":" + (s.kind == "InputBox" ? s.title : s.text);
    // Gives an empty string when nothing was seen, which is how the tables below express a command
    // that does nothing.
    return seen_.value(0);
  }
  QStringList seen_;
};

}  // namespace

// All keys run on one window with the same selected row. Answering No to the delete questions
// keeps that row in place for the keys that follow.
TEST_F(Dispatch, EachToolbarKeyRunsItsCommand) {
  const std::pair<const char*, const char*> keys[] = {
      {"connect", "shell:smb://ws1"},
      {"authenticate", "computer:512:WS1:0"},
      {"speed", "computer:2048:WS1:0"},
      {"reboot", "computer:32:WS1:0"},
      {"message", "computer:256:WS1:0"},
      {"shares", "computer:1:WS1:0"},
      {"services", "computer:2:WS1:0"},
      {"devices", "computer:4096:WS1:0"},
      {"usersessions", "computer:4:WS1:0"},
      {"openresources", "computer:8:WS1:0"},
      {"events", "window:frmEventChooser"},
      {"printer", "computer:1024:WS1:0"},
      {"tasks", "computer:8192:WS1:0"},
      {"compprops", "computer:16:WS1:1"},
      {"adduser", "window:frmUser:new"},
      {"deleteuser", "MsgBox:Are you sure you want to delete user WS1?"},
      {"edituser", "window:frmUser"},
      {"edituserts", "window:frmUserTerminal"},
      {"copyuser", "window:frmCopy:1"},
      {"addanygroup", "window:frmGroup:new:global"},
      {"addlocalgroup", "window:frmGroup:new:local"},
      {"addglobalgroup", "window:frmGroup:new:global"},
      {"deletegroup", "MsgBox:Are you sure you want to delete the WS1 group?"},
      {"editgroup", "window:frmGroup:global"},
      {"copygroup", "window:frmCopy:2"},
      {"addcontact", "window:frmADContact:new"},
      {"editcontact", "window:frmADContact"},
      {"deletecontact", "MsgBox:Are you sure you want to delete the WS1 contact?"},
      {"addfileshare", "window:frmADShare:new"},
      {"editfileshare", "window:frmADShare"},
      {"deletefileshare", "MsgBox:Are you sure you want to delete the WS1 file share?"},
      {"addprinter", "InputBox:Enter Printer Path"},
      {"editprinter", "window:frmADPrinter"},
      {"deleteprinter", "MsgBox:Are you sure you want to delete the WS1 printer?"},
      {"newcompaccount", "window:frmAddMachineAccounts:new"},
      {"deletecompaccount", "MsgBox:Are you sure you want to remove the computer account WS1?"},
      {"addou", "InputBox:Create New Organizational Unit"},
      {"editou", "InputBox:Rename an Organizational Unit"},
      {"deleteou", "MsgBox:Are you sure you want to delete this Organizational Unit?  This is an irreversable action!"},
      {"addadobject", "window:frmADObjectSelector"},
      {"deleteadobject", "MsgBox:Are you sure you want to delete WS1?"},
      {"fullpdcsync", "MsgBox:Are you sure you want to synchronize the entire domain?"},
      {"fullbdcsync", "MsgBox:Are you sure you want to perform a full synchronization against the PDC?"},
      {"partialbdcsync", "MsgBox:Are you sure you want to perform a partial replication against the PDC?"},
      {"domain", "window:frmAccountModals"},
      {"audit", "window:frmAuditPolicy"},
      {"activedirectory", ""},   // not in the computer views
      {"Shares", ""},            // keys are exact
  };
  for (const auto& [key, expected] : keys)
    EXPECT_EQ(observe([&] { window().tbrMain_ButtonClick(key); }), expected) << key;
  // The button itself runs the same.
  EXPECT_EQ(observe([&] { test::inside(window()).toolbarButton("services")->trigger(); }), "computer:2:WS1:0");

  // The same key opens a different window for each view type, and none for 32. The table above
  // covers view type 8, where it does nothing either.
  const std::pair<int, const char*> views[] = {{1, "window:frmADUser"}, {2, "window:frmADGroup"}, {16, "window:frmADComputer"},
                                              {32, ""}};
  for (const auto& [view, expected] : views) {
    test::inside(window()).ViewType = view;
    EXPECT_EQ(observe([&] { window().tbrMain_ButtonClick("activedirectory"); }), expected) << view;
  }
}

TEST_F(Dispatch, EveryFileTwinRunsWhatItsPopupItemRuns) {
  // These items are left out of the comparison by name, besides separators, submenus and the
  // add-on items.
  const QStringList skipped = {"mnuLocalUsersGroups", "mnuConnectHidden", "mnuManageGPOOrgUnit", "mnuViewGPOList"};
  // Counts only the pairs that showed something. Two commands that do nothing compare equal, so
  // without the floor of 40 the test could pass on empty results.
  int compared = 0;
  for (const QString& name : frmMain::popupItemNames()) {
    QAction* item = test::inside(window()).menuItem(name);
    QAction* twin = test::inside(window()).menuItem(frmMain::fileTwinName(name));
    if (item->isSeparator() || item->menu() || name.startsWith("mnuAddOn") || skipped.contains(name)) continue;
    // Set again for each item, so that a view type changed by an earlier command does not carry
    // over into this pair.
    test::inside(window()).ViewType = 8;
    const QString fromPopup = observe([&] { item->trigger(); });
    const QString fromTwin = observe([&] { twin->trigger(); });
    EXPECT_EQ(fromPopup, fromTwin) << name.toStdString();
    if (!fromPopup.isEmpty()) ++compared;
  }
  EXPECT_GE(compared, 40);
  // The index in the item's name becomes the tab: area 3 gives tab 3, while the toolbar's
  // compprops key gives tab 1.
  EXPECT_EQ(observe([&] { test::inside(window()).menuItem("mnuFileCompPropertiesArea(3)")->trigger(); }), "computer:16:WS1:3");
}

// The domain's type and name and the two settings together make the administrator's state. OUPath
// names OU=Staff beneath the same DC=corp,DC=test that is the current domain.
TEST_F(Dispatch, AnOrganizationalUnitAdministratorIsRefusedDomainWideCommands) {
  DomainContext& d = context().domain;
  d.ConsoleDomainType = 3;
  d.CurrentDomainDN = "DC=corp,DC=test";
  context().settings.ComputerEnum = "2";
  context().settings.OUPath = "LDAP://DC1/OU=Staff,DC=corp,DC=test";
  EXPECT_TRUE(observe([&] { window().tbrMain_ButtonClick("domain"); })
                  .startsWith("MsgBox:You cannot change domain-wide policies unless you are operating Corvana as a domain admin."));
  EXPECT_TRUE(observe([&] { window().tbrMain_ButtonClick("audit"); }).startsWith("MsgBox:You cannot change domain-wide policies"));
  EXPECT_EQ(observe([&] { window().tbrMain_ButtonClick("fullpdcsync"); }),
            "MsgBox:You cannot perform synchronization tasks while operating Corvana as an Organizational Unit admin.");
  // The refusal does not cover every synchronization key: this one still reaches its ordinary
  // question in the same state.
  EXPECT_EQ(observe([&] { window().tbrMain_ButtonClick("fullbdcsync"); }),
            "MsgBox:Are you sure you want to perform a full synchronization against the PDC?");
}

TEST_F(Dispatch, ExitClosesTheOtherWindowsFirst) {
  // Stands for an editor with pending changes. Ignoring the close event makes Qt keep the widget
  // open; leaving it alone lets the close go through, because a close event starts out accepted.
  struct Editor : QWidget {
    bool refuse = true;
    int asked = 0;
    void closeEvent(QCloseEvent* event) override {
      // Counted before the refusal, so refused attempts count as well.
      ++asked;
      if (refuse) event->ignore();
    }
  };
  // Both windows must be shown first, or the visibility checks at the end would hold without any
  // closing.
  window().show();
  Editor editor;
  editor.show();
  // A window that keeps pending changes keeps the console open.
  window().mnuExit_Click();
  EXPECT_EQ(editor.asked, 1);
  EXPECT_TRUE(window().isVisible());
  editor.refuse = false;
  window().mnuExit_Click();
  // The second exit asks the editor again, which brings the count from 1 to 2; the earlier refusal
  // is not remembered.
  EXPECT_EQ(editor.asked, 2);
  EXPECT_FALSE(editor.isVisible());
  EXPECT_FALSE(window().isVisible());
}

TEST_F(Dispatch, RefreshListsTheCategoryAgain) {
  chooseCategory("User Accounts");
  // A row the world does not hold. If refreshing only added rows, or did nothing, "stale" would
  // still be in the list beside "ann".
  test::inside(window()).lstViewNetItems->add({"stale", "WinNT://LEGACY/stale", ObjectKind::user, {}});
  test::inside(window()).menuItem("mnuRefresh")->trigger();
  EXPECT_EQ(texts(), QStringList{"ann"});
  EXPECT_EQ(test::inside(window()).menuItem("mnuRefresh")->shortcut(), QKeySequence(Qt::Key_F5));
}
