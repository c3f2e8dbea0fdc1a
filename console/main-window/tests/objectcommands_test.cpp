// The creation and editing commands open their windows through the window
// openers with the mode, the selected object and the domain context; they
// refuse several selected users or groups, do nothing without a selection,
// and without a registered window say so in the status bar.
#include "console/main-window/tests/mainwindowtest.h"

#include "console/main-window/imagelists.h"
#include "console/main-window/objectwindows.h"
#include "platform/ui/script.h"

#include <QLabel>

namespace ui = platform::ui;

namespace {

// The checks below rely on this world having the domain LEGACY with the controller NTPDC.
const char* const kWorld = test::kOneNt4DomainWorld;

// Stands in for the real object windows: each opener in the range records its request and returns
// a fixed answer, so a test can look at what a command asked for without a window appearing.
class ObjectCommands : public test::MainWindowTest {
protected:
  void SetUp() override {
    open(kWorld);
    // The loop walks the enumeration by number, so a window kind placed outside the range from
    // User to AuditPolicy would not be recorded.
    for (int k = int(ObjectWindow::User); k <= int(ObjectWindow::AuditPolicy); ++k)
      objectwindows::setOpener(ObjectWindow(k), [this](ObjectWindowRequest& r) {
        // The opener gets a reference to the caller's request. Storing a copy keeps its values
        // available after the command has returned.
        requests_.push_back(r);
        return answer_;
      });
    // The view type and the rows are set by hand, so the commands are tested apart from the
    // enumeration that normally fills the list.
    test::inside(window()).ViewType = 1;
    test::inside(window()).lstViewNetItems->add({"ann", "WinNT://LEGACY/ann", ObjectKind::user, {}});
    test::inside(window()).lstViewNetItems->add({"bob", "WinNT://LEGACY/bob", ObjectKind::user, {}});
    test::inside(window()).lstViewNetItems->add({"Locals", "WinNT://LEGACY/Locals", ObjectKind::local, {}});
  }
  // The registered openers capture this fixture and are held outside it, so they must be dropped
  // before it is destroyed. A later command would otherwise call into a dead object.
  void TearDown() override {
    objectwindows::resetOpeners();
    test::MainWindowTest::TearDown();
  }
  void select(std::initializer_list<const char*> names) {
    window().clearSelection();
    for (const char* n : names) window().selectItem(test::inside(window()).lstViewNetItems->rowOfKey(QStringLiteral("WinNT://LEGACY/") + n));
  }

  std::vector<ObjectWindowRequest> requests_;
  // What the recorder reports back to the command; it stays true throughout these tests.
  bool answer_ = true;
};

}  // namespace

TEST_F(ObjectCommands, EachCommandOpensItsWindowInItsMode) {
  // One command together with the request fields it must fill in.
  struct Case {
    void (frmMain::*command)();
    ObjectWindow kind;
    bool creating, modal, isLocal;
    int objectType;
  };
  // The last column is 0 except for the two copy commands, where 1 stands for a user and 2 for a
  // group, since both open the same Copy window.
  const Case cases[] = {
      {&frmMain::mnuAddUser_Click, ObjectWindow::User, true, true, false, 0},
      {&frmMain::mnuUserProps_Click, ObjectWindow::User, false, false, false, 0},
      {&frmMain::mnuAddLocalGroup_Click, ObjectWindow::Group, true, true, true, 0},
      {&frmMain::mnuAddDomainGroup_Click, ObjectWindow::Group, true, true, false, 0},
      {&frmMain::mnuAddAnyGroup_Click, ObjectWindow::Group, true, true, false, 0},
      {&frmMain::mnuAddCompAccount_Click, ObjectWindow::MachineAccounts, true, false, false, 0},
      {&frmMain::mnuCopyUser_Click, ObjectWindow::Copy, false, true, false, 1},
      {&frmMain::mnuCopyGroup_Click, ObjectWindow::Copy, false, true, false, 2},
      {&frmMain::mnuAddContact_Click, ObjectWindow::ADContact, true, true, false, 0},
      {&frmMain::mnuEditContact_Click, ObjectWindow::ADContact, false, false, false, 0},
      {&frmMain::mnuAddFileShare_Click, ObjectWindow::ADShare, true, true, false, 0},
      {&frmMain::mnuEditFileShare_Click, ObjectWindow::ADShare, false, false, false, 0},
      {&frmMain::mnuEditPrinter_Click, ObjectWindow::ADPrinter, false, false, false, 0},
      {&frmMain::mnuEditUserAD_Click, ObjectWindow::ADUser, false, false, false, 0},
      {&frmMain::BeginGroupADEditing, ObjectWindow::ADGroup, false, false, false, 0},
      {&frmMain::BeginComputerADEditing, ObjectWindow::ADComputer, false, false, false, 0},
  };
  // One selection serves the whole loop. The recorder changes nothing in the list, so bob is still
  // selected for every command.
  select({"bob"});
  for (const Case& c : cases) {
    // Without this, requests from earlier rounds would add up and the count of one below would
    // fail from the second command on.
    requests_.clear();
    (window().*c.command)();
    ASSERT_EQ(requests_.size(), 1u) << objectWindowName(c.kind).toStdString();
    const ObjectWindowRequest& r = requests_[0];
    SCOPED_TRACE(objectWindowName(c.kind).toStdString());
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.creating, c.creating);
    EXPECT_EQ(r.modal, c.modal);
    EXPECT_EQ(r.isLocal, c.isLocal);
    EXPECT_EQ(r.objectType, c.objectType);
    EXPECT_EQ(r.domain, "LEGACY");
    EXPECT_EQ(r.server, "\\\\NTPDC");
    // The name is bob even for commands that create something. What tells those apart is the path
    // checked below, which is empty for them apart from the computer-account window.
    EXPECT_EQ(r.name, "bob");
    // The computer-account dialog takes the selected item along; the other new objects start empty.
    const bool keepsSelection = !c.creating || c.kind == ObjectWindow::MachineAccounts;
    EXPECT_EQ(r.adsPath, keepsSelection ? QStringLiteral("WinNT://LEGACY/bob") : QString());
  }
  // After the whole series the pointer must not be left as the wait cursor.
  EXPECT_TRUE(window().cursor().shape() != Qt::WaitCursor);
}

TEST_F(ObjectCommands, EditingNeedsExactlyOneSelectedObject) {
  ui::Script script;
  // Both rows are users, yet the group command refuses with its own text: the number of selected
  // rows decides before their kind matters.
  select({"ann", "bob"});
  window().mnuUserProps_Click();
  window().mnuEditGroup_Click();
  EXPECT_TRUE(requests_.empty());
  ASSERT_EQ(script.shown().size(), 2u);
  EXPECT_EQ(script.shown()[0].text, "You can only edit one user at a time.");
  EXPECT_EQ(script.shown()[1].text, "You can only edit one group at a time.");
  EXPECT_EQ(script.shown()[0].icon, ui::vbExclamation);

  // Nothing selected: the edit commands do nothing, the create commands still work.
  window().clearSelection();
  for (auto command : {&frmMain::mnuUserProps_Click, &frmMain::mnuEditGroup_Click, &frmMain::mnuEditUserAD_Click,
                       &frmMain::mnuEditContact_Click, &frmMain::mnuEditPrinter_Click})
    (window().*command)();
  EXPECT_TRUE(requests_.empty());
  window().mnuAddUser_Click();
  // The recorder was still empty after the edit commands, so the single request comes from
  // creating the user.
  EXPECT_EQ(requests_.size(), 1u);

  // A local group is edited as one.
  requests_.clear();
  select({"Locals"});
  window().mnuEditGroup_Click();
  ASSERT_EQ(requests_.size(), 1u);
  // The row was added with the local-group icon, and the request has to carry that kind to the
  // window.
  EXPECT_TRUE(requests_[0].isLocal);
}

TEST_F(ObjectCommands, AWindowHandsItsObjectBackToTheList) {
  // Replaces the recorder for the user window alone and uses the callbacks in the request, as a
  // real window does after saving.
  objectwindows::setOpener(ObjectWindow::User, [](ObjectWindowRequest& r) {
    if (r.creating) r.addToList({"cy", "WinNT://LEGACY/cy", ObjectKind::user, {}});
    else r.changeInList(r.adsPath, {"robert", "WinNT://LEGACY/robert", ObjectKind::user, {}});
    return true;
  });
  window().mnuAddUser_Click();
  // The added entry becomes the only selected one, although nothing was selected before.
  EXPECT_EQ(window().GetSelectedItemText(), "cy");
  EXPECT_EQ(window().selectedCount(), 1);
  select({"bob"});
  window().mnuUserProps_Click();
  // The row was looked up by its old path and got a new key. It stays selected, and the old key no
  // longer finds a row.
  EXPECT_EQ(window().GetSelectedItemKey(), "WinNT://LEGACY/robert");
  EXPECT_EQ(test::inside(window()).lstViewNetItems->rowOfKey("WinNT://LEGACY/bob"), -1);
}

TEST_F(ObjectCommands, WithoutARegisteredWindowTheStatusBarSaysSo) {
  // Drops the recorders that SetUp registered, so the commands find no window to open.
  objectwindows::resetOpeners();
  select({"bob"});
  window().mnuEditUserAD_Click();
  EXPECT_EQ(panel(1), "frmADUser is not available in this version.");
  window().mnuAddUser_Click();
  EXPECT_EQ(panel(1), "frmUser is not available in this version.");
}

TEST_F(ObjectCommands, PublishingAPrinterAsksForItsPath) {
  ui::Script script;
  // An empty answer to the prompt ends the command: the input box remains the one thing shown,
  // with no warning after it.
  script.type(QString());
  window().mnuAddPrinter_Click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].kind, "InputBox");
  EXPECT_EQ(script.shown()[0].title, "Enter Printer Path");
  EXPECT_EQ(script.shown()[0].text,
            "Please enter the UNC Path to the printer you wish to publish (e.g. \\\\ComputerName\\PrinterShareName)");
}
