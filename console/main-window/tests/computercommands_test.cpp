// The synchronisation commands (their opcode's outcome, the prompt, an empty
// controller refused), browse-list visibility, and the computer properties
// tabs of the menu items and the toolbar button.
#include "console/main-window/tests/mainwindowtest.h"

#include "console/main-window/imagelists.h"
#include "platform/shell/shell.h"
#include "platform/ui/script.h"

#include <QComboBox>

namespace ui = platform::ui;

namespace {

// Runs the computer commands of the menu and toolbar on two backup controllers, one reachable and
// one not, and checks prompts, outcomes and opened windows. SetUp puts both rows into the list by
// hand and replaces the computer window with a recorder, so a test just selects a row and calls
// the handler. Dialogs are answered from a ui::Script in the order in which they appear, and
// shown() keeps growing through a test, so the indexes count from its start.
const char kWorld[] = R"({
  "local": { "computer": "ADMIN01", "domain": "LEGACY" },
  "domains": [ { "netbios": "LEGACY", "kind": "nt4", "controllers": ["NTPDC", "BDC1"] } ],
  "computers": [ { "name": "NTPDC", "os": "4.0", "domain": "LEGACY", "roles": ["nt", "pdc", "serverNT"] },
                 { "name": "BDC1", "os": "4.0", "domain": "LEGACY", "roles": ["nt", "bdc", "serverNT"] },
                 { "name": "GONE", "os": "4.0", "domain": "LEGACY", "roles": ["nt", "bdc"], "reachable": false } ]
})";

struct Opened {
  qint16 code;
  qint32 tab;
};

class ComputerCommands : public test::MainWindowTest {
protected:
  // The domain is chosen first; the view type and the rows are then set directly, without a
  // category click. The opener reports success and keeps code and tab, but not the computer's
  // name.
  void SetUp() override {
    open(kWorld);
    chooseDomain("LEGACY");
    window().setComputerWindowOpener([this](qint16 code, const QString&, qint32 tab) {
      opened_.push_back({code, tab});
      return true;
    });
    test::inside(window()).ViewType = 4;
    for (const char* name : {"BDC1", "GONE"})
      test::inside(window()).lstViewNetItems->add({name, QStringLiteral("WinNT://LEGACY/") + name, ObjectKind::computer, {}});
  }
  // Clears first so that exactly one row is selected and the commands cannot act on the row of an
  // earlier step.
  void select(const QString& name) {
    window().clearSelection();
    window().selectItem(test::inside(window()).lstViewNetItems->rowOfKey("WinNT://LEGACY/" + name));
  }
  std::vector<Opened> opened_;
};

}  // namespace

TEST_F(ComputerCommands, SynchronisationAsksThenReportsTheOutcome) {
  ui::Script script;
  select("BDC1");
  // The answers are used up in order: Yes and OK for the full synchronisation and its outcome, Yes
  // and OK for the partial one, and No for the whole domain.
  script.answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbYes).answer(ui::vbOK).answer(ui::vbNo);
  window().mnuFullBDCSync_Click();
  ASSERT_EQ(script.shown().size(), 2u);
  EXPECT_EQ(script.shown()[0].text, "Are you sure you want to perform a full synchronization against the PDC?");
  EXPECT_EQ(script.shown()[1].text, "Synchronization has begun successfully.");
  EXPECT_EQ(script.shown()[1].icon, ui::vbInformation);

  select("GONE");
  // GONE is marked unreachable in the world, so the confirmed request fails and the failure text
  // follows the prompt.
  window().mnuPartialBDCSync_Click();
  EXPECT_EQ(script.shown()[2].text, "Are you sure you want to perform a partial replication against the PDC?");
  EXPECT_EQ(script.shown()[3].text, "The replication request could not be completed.");

  // Declined: nothing is sent, nothing reported.
  window().mnuFullPDCSync_Click();
  EXPECT_EQ(script.shown()[4].text, "Are you sure you want to synchronize the entire domain?");
  EXPECT_EQ(script.shown().size(), 5u);

  // Nothing selected: the controller commands do nothing at all.
  window().clearSelection();
  window().mnuFullBDCSync_Click();
  window().mnuPartialBDCSync_Click();
  EXPECT_EQ(script.shown().size(), 5u);
}

TEST_F(ComputerCommands, AnEmptyControllerIsNeverAskedToSynchronise) {
  test::inside(window()).lstViewNetItems->add({"", "WinNT://LEGACY/", ObjectKind::computer, {}});
  ui::Script script;
  // NOWHERE has no entry in the world and thus no controller. The command must stop before its
  // question, so not even a prompt may be recorded.
  test::inside(window()).lstDomains->addItem("NOWHERE");
  test::inside(window()).lstDomains->setCurrentIndex(test::inside(window()).lstDomains->count() - 1);
  window().lstDomains_Click();
  window().mnuFullPDCSync_Click();
  // The text after << is evaluated only when the check fails, and then at least one dialog exists
  // for front() to return.
  EXPECT_TRUE(script.shown().empty()) << script.shown().front().text.toStdString();
}

TEST_F(ComputerCommands, BrowseListVisibility) {
  ui::Script script;
  select("BDC1");
  script.answer(ui::vbNo);
  window().mnuVisibilityHide_Click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text,
            "Are you sure you want to hide \\\\BDC1?\n\nDO NOT hide this computer if it is acting as a primary domain controller "
            "(PDC).  Doing so may prevent workstations from logging onto the domain and may take registry editing to fix.");
  script.answer(ui::vbYes);
  // Declining left one dialog. This second try adds the question as number 1 and the outcome as
  // number 2; showing the computer again asks nothing, so its outcome is number 3.
  window().mnuVisibilityHide_Click();
  EXPECT_TRUE(script.shown()[2].text.startsWith("Computer \\\\BDC1 was successfully removed from the browse list."));
  window().mnuVisibilityShow_Click();
  EXPECT_TRUE(script.shown()[3].text.endsWith("before this computer reappears."));

  select("GONE");
  window().mnuVisibilityShow_Click();
  EXPECT_EQ(script.shown()[4].text,
            "Computer \\\\GONE could not be shown.  It may not be currently on the network, or you may lack administrative rights "
            "needed to make this change.");
  EXPECT_EQ(script.shown()[4].icon, ui::vbExclamation);
}

TEST_F(ComputerCommands, PropertiesTabsFromTheMenuAndTheToolbar) {
  select("BDC1");
  // Five menu calls with index 0 to 4 fill the first five records, each with the tab of its index;
  // the toolbar click adds the sixth.
  for (int i = 0; i <= 4; ++i) window().runMenuCommand("mnuCompPropertiesArea", i);
  window().tbrMain_ButtonClick("compprops");
  ASSERT_EQ(opened_.size(), 6u);
  for (int i = 0; i <= 4; ++i) EXPECT_EQ(opened_[size_t(i)].tab, i);
  EXPECT_EQ(opened_[5].tab, 1);  // the button opens the drive information
  EXPECT_EQ(opened_[5].code, 16);

  // Browse To opens the computer through the shell, only in the computer views.
  QStringList urls;
  platform::shell::setOpener([&](const QUrl& url) {
    urls << url.toString();
    return true;
  });
  test::inside(window()).ViewType = 1;
  window().mnuConnect_Click();
  EXPECT_TRUE(urls.isEmpty());
  test::inside(window()).ViewType = 8;
  window().mnuConnect_Click();
  // QUrl turns host names into lower case, so BDC1 comes back as bdc1. The single entry also shows
  // that the call in view 1 opened nothing.
  EXPECT_EQ(urls, QStringList{"smb://bdc1"});
  // The opener outlives the test and refers to the local urls, so it has to be taken out before
  // the function returns.
  platform::shell::setOpener({});
}
