// The main window's commands open the account tools through their openers.
#include "console/accounts/tests/toolstest.h"

#include "console/accounts/accounttools.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/objectwindows.h"

#include <QApplication>
#include <QWidget>

namespace {

using test::ToolsTest;

// Registers the tool openers on a small NT 4 domain. GONE is an unreachable computer, for the case
// in which no window may open.
class AccountToolWindows : public ToolsTest {
protected:
  void SetUp() override {
    open(R"({ "local": { "computer": "ADMIN01", "domain": "LEGACY" },
      "domains": [ { "netbios": "LEGACY", "kind": "nt4", "mode": 1, "controllers": ["NTPDC"], "accounts": [ { "name": "larry" } ] } ],
      "computers": [ { "name": "ADMIN01", "domain": "LEGACY" }, { "name": "NTPDC", "domain": "LEGACY", "os": "4.0" },
                     { "name": "GONE", "reachable": false } ] })");
    accounts::registerToolWindows();
    useDomain("LEGACY", DomainType::NT4);
  }
  void TearDown() override {
    // Undoes the registration of SetUp, so that the openers do not stay behind for a later test.
    objectwindows::resetOpeners();
    ToolsTest::TearDown();
  }
  // The windows shown so far (modeless or modal), by name.
  QStringList shownWindows() const {
    // Other kinds the script records, such as message boxes, are left out: a refused window gives
    // an empty list even if a message was shown.
    QStringList out;
    for (const platform::ui::Shown& s : script->shown())
      if (s.kind == QLatin1String("show") || s.kind == QLatin1String("exec")) out << s.text;
    return out;
  }
};

TEST_F(AccountToolWindows, EachCommandOpensItsWindow) {
  struct Case {
    ObjectWindow kind;
    const char* server;
    const char* name;
    bool opens;
  } cases[] = {
      {ObjectWindow::MachineAccounts, "", "", true},
      {ObjectWindow::AccountModals, "", "", true},
      {ObjectWindow::UserTerminal, "\\\\NTPDC", "larry", true},
      {ObjectWindow::UserTerminal, "\\\\GONE", "larry", false},
      {ObjectWindow::Group, "", "", true},
      {ObjectWindow::Copy, "", "", true},
  };
  // Runs parallel to cases: names[i] is the window cases[i] should open. The fourth is empty
  // because that case opens nothing, so its name is not read.
  const char* names[] = {"frmAddMachineAccounts", "frmAccountModals", "frmUserTerminal", "", "frmGroup", "frmCopy"};
  int i = 0;
  for (const Case& c : cases) {
    // Each case gets its own script, so that shownWindows reports the windows of this case alone.
    newScript();
    ObjectWindowRequest r;
    r.kind = c.kind;
    r.server = QString::fromLatin1(c.server);
    r.name = QString::fromLatin1(c.name);
    r.creating = c.kind == ObjectWindow::Group;   // a new group's dialog is modal
    r.objectType = 2;
    EXPECT_EQ(objectwindows::open(r), c.opens) << i;
    EXPECT_EQ(shownWindows(), c.opens ? QStringList{names[i]} : QStringList{}) << i;
    ++i;
  }
  // Modeless windows outlive the call that opened them, so those set to delete themselves on
  // closing are closed before the test ends.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->testAttribute(Qt::WA_DeleteOnClose)) w->close();
}

}  // namespace
