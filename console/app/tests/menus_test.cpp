// The Tools, add-on and Wizards menus built from the product key and
// HKEY_CLASSES_ROOT; the view flags and confirmation; add-on command lines.
#include "console/app/addonmenus.h"
#include "console/app/modmain.h"
#include "console/core/commandrun.h"
#include "console/core/settingsstore.h"
#include "console/core/viewflags.h"

#include "console/app/tests/consoletest.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "platform/registry/regtools.h"
#include "platform/ui/script.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace reg = platform::registry;
namespace ui = platform::ui;

namespace {

// The product key starts with no add-ons, and the two class keys are empty; the tests write
// add-ons and view masks themselves.
constexpr const char* kWorld = R"({
  "local": { "computer": "ADMIN01" },
  "computers": [ { "name": "ADMIN01", "os": "5.1",
    "registry": { "HKLM\\Software\\BrightmoorSoft\\Corvana": { "NumAddOns": 0 },
                  "HKCR\\Other.corvanaaddon.1": {},
                  "HKCR\\Missing.CorvanaAddOn.1": {} } } ]
})";

// The menu arrays as the main window designs them, when it does not have them.
void ensureMenuArrays(QMainWindow& window) {
  // The first tool item stands for the whole set. Adding the menus again to the same window would
  // leave several actions with one objectName, and a lookup by name could no longer tell them
  // apart.
  if (window.findChild<QAction*>(QStringLiteral("mnuTool(0)"))) return;
  // Names the items "mnuTool(0)", "mnuTool(1)" and so on, the form menuArrayItem looks up. Only
  // the first is visible and has a text; the others wait hidden until a menu is built.
  auto add = [&](QMenu* menu, const QString& name, int from, int to, const QString& first) {
    for (int i = from; i <= to; ++i) {
      QAction* item = menu->addAction(i == from ? first : QString());
      item->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
      item->setVisible(i == from);
    }
  };
  add(window.menuBar()->addMenu(QStringLiteral("&Tools")), QStringLiteral("mnuTool"), 0, 9, QString());
  add(window.menuBar()->addMenu(QStringLiteral("&File")), QStringLiteral("mnuFileAddOn"), 1, 10,
      QStringLiteral("&Add a New Utility..."));
  // This menu is not on the menu bar. The window as parent owns it and lets findChild reach its
  // actions.
  add(new QMenu(&window), QStringLiteral("mnuAddOn"), 1, 10, QStringLiteral("&Add a New Utility..."));
  add(window.menuBar()->addMenu(QStringLiteral("&Wizards")), QStringLiteral("mnuInstalledWizard"), 1, 1,
      QStringLiteral("No Wizards Are Installed"));
}

class Menus : public test::ConsoleTest {
protected:
  Menus() : ConsoleTest(kWorld) { ensureMenuArrays(MainWindow()); }

  // Leaves out hidden items and indexes the window lacks, so one comparison checks texts,
  // visibility and order together.
  QStringList visibleCaptions(const QString& name, int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
      if (QAction* item = test::menuArrayItem(name, i); item && item->isVisible()) out << item->text();
    return out;
  }

  // Writes keys AO1 up to the count but removes none above it. After 4 and then 2, the keys AO3
  // and AO4 are still there, so only NumAddOns can tell the menus to hide them.
  void storeAddOns(int count) {
    settingsstore::writeNumber(QStringLiteral("NumAddOns"), count);
    for (int n = 1; n <= count; ++n) {
      const QString key = kProductKey + QStringLiteral("\\AO%1").arg(n);
      reg::writeString(reg::HKEY_LOCAL_MACHINE, key, QStringLiteral("DisplayName"), QStringLiteral("Tool %1").arg(n));
      // Here %1 is stored as it stands, a placeholder of the command line; in the key and the
      // display name it is replaced by the number.
      reg::writeString(reg::HKEY_LOCAL_MACHINE, key, QStringLiteral("EXEPath"), QStringLiteral("ping %1"));
    }
  }
};

TEST_F(Menus, AddOnMenusFollowNumAddOns) {
  // The rows build on each other: the last one lowers the count after four items were shown. With
  // no add-ons the first item offers to add one.
  const struct {
    int count;
    QStringList captions;
  } cases[] = {
      {0, {QStringLiteral("&Add a New Utility")}},
      {2, {QStringLiteral("Tool 1 (Ctrl+F1)"), QStringLiteral("Tool 2 (Ctrl+F2)")}},
      {4, {QStringLiteral("Tool 1 (Ctrl+F1)"), QStringLiteral("Tool 2 (Ctrl+F2)"), QStringLiteral("Tool 3 (Ctrl+F3)"),
           QStringLiteral("Tool 4 (Ctrl+F4)")}},
      {2, {QStringLiteral("Tool 1 (Ctrl+F1)"), QStringLiteral("Tool 2 (Ctrl+F2)")}},   // lowered: 3 and 4 hidden again
  };
  for (const auto& c : cases) {
    storeAddOns(c.count);
    modMain::LoadSettings();
    EXPECT_EQ(visibleCaptions(QStringLiteral("mnuAddOn"), 1, 10), c.captions) << c.count;
    EXPECT_EQ(visibleCaptions(QStringLiteral("mnuFileAddOn"), 1, 10), c.captions) << c.count;
  }
  // The table keeps the command as stored, with its placeholder not yet filled in.
  EXPECT_EQ(context().menus.AddOnUtilityTable[2].CommandLine, QStringLiteral("ping %1"));
  // Ten add-ons take up the whole array, which leaves no item for the offer to add one.
  storeAddOns(10);
  modMain::LoadSettings();
  EXPECT_EQ(visibleCaptions(QStringLiteral("mnuAddOn"), 1, 10).size(), 10);
  EXPECT_FALSE(visibleCaptions(QStringLiteral("mnuAddOn"), 1, 10).contains(QStringLiteral("&Add a New Utility")));
}

TEST_F(Menus, ToolsMenuShowsFourTools) {
  modMain::BuildToolsMenu();
  EXPECT_EQ(visibleCaptions(QStringLiteral("mnuTool"), 0, 9),
            (QStringList{QStringLiteral("Computer Management MMC"), QStringLiteral("Component Services MMC"),
                         QStringLiteral("Data Sources (ODBC) Administrator"), QStringLiteral("Custom-Built MMC (Corvan.msc)")}));
  // The table is indexed like the menu array, from 0, so entry 1 belongs to "mnuTool(1)".
  EXPECT_EQ(context().menus.ToolsMenuTable[1].CommandLine, QStringLiteral("mmc %SystemRoot%\\system32\\com\\comexp.msc"));   // XP
  // The closing quote shows that the path is quoted, which keeps a folder with blanks in one
  // argument.
  EXPECT_TRUE(context().menus.ToolsMenuTable[3].CommandLine.endsWith(QLatin1String("corvan.msc\"")));
  EXPECT_TRUE(context().menus.ToolsMenuTable[4].CommandLine.isEmpty());
}

TEST_F(Menus, WizardSearchLeavesOutWhatItCannotCreate) {
  modMain::FindWizardAddOns();   // a lower-case name, and a ProgID with no class behind it
  EXPECT_EQ(context().menus.WizardAddOnCount, 0);
  // With no wizard found, the array's single item stays visible and says so.
  EXPECT_EQ(visibleCaptions(QStringLiteral("mnuInstalledWizard"), 1, 1),
            QStringList{QStringLiteral("No Wizards Are Installed")});
}

TEST_F(Menus, ViewFlagsFollowTheStoredMask) {
  // Only the low twenty bits count as flags: a stored 0xFFFFFFFF is loaded as 0xFFFFF.
  const struct {
    quint32 stored;
    qint32 flags;
  } cases[] = {{0, 0}, {0x800, 0x800}, {0xFFFFF, 0xFFFFF}, {0xFFFFFFFF, 0xFFFFF}};
  for (const auto& c : cases) {
    const qint32 before = context().ViewFlags;
    reg::writeDword(reg::HKEY_LOCAL_MACHINE, kProductKey, QStringLiteral("ObjectViewMask"), c.stored);
    EXPECT_EQ(modMain::IsViewBitSet(0x800), (c.stored & 0x800) != 0);   // sees the change at once
    EXPECT_EQ(context().ViewFlags, before);                               // the flags only when re-read
    modMain::LoadViewFlags();
    EXPECT_EQ(context().ViewFlags, c.flags);
  }
  // A mask that is only partly set clears nothing: 0x3 leaves 0x1 as it is, while 0x1 takes 0x3 to
  // 0x2. SetBits then adds 0x10, giving 0x12.
  qint32 value = 0x1;
  modMain::ClearBits(0x3, value);
  EXPECT_EQ(value, 0x1);
  value = 0x3;
  modMain::ClearBits(0x1, value);
  EXPECT_EQ(value, 0x2);
  modMain::SetBits(0x10, value);
  EXPECT_EQ(value, 0x12);
}

TEST_F(Menus, ConfirmWarningAsksOnlyInNagMode) {
  ui::Script script;
  // The scripted answer is No and the silent answer is Yes, so the result shows whether the
  // question was asked.
  script.answer(ui::vbNo);
  context().settings.NagMode = true;
  EXPECT_EQ(modMain::ConfirmWarning(QStringLiteral("Delete?")), ui::vbNo);
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown().at(0).buttons, ui::vbYesNo);
  EXPECT_EQ(script.shown().at(0).icon, ui::vbExclamation);
  // Without nag mode the call answers Yes by itself; the count of boxes shown must stay at 1.
  context().settings.NagMode = false;
  EXPECT_EQ(modMain::ConfirmWarning(QStringLiteral("Delete?")), ui::vbYes);
  EXPECT_EQ(script.shown().size(), 1u);
}

TEST(CommandLines, PlaceholdersStayOneArgument) {
  // The values hold blanks, a semicolon, quotes and even a %1 of their own. None of these may
  // split a word or be replaced a second time, so "-d %2" must end in the literal text CORP "x"
  // %1.
  const modMain::Placeholders values{{QStringLiteral("%1"), QStringLiteral("WS 01; rm -rf /")},
                                     {QStringLiteral("%2"), QStringLiteral("CORP \"x\" %1")}};
  // Quotes in the line group a word and are dropped, and a placeholder may fill just part of a
  // word, as in /host=%1. A blank line gives no words, whereas an empty pair of quotes gives one
  // empty word.
  const struct {
    const char* line;
    QStringList words;
  } cases[] = {
      {"ping %1", {"ping", "WS 01; rm -rf /"}},
      {"tool -c %1 -d %2", {"tool", "-c", "WS 01; rm -rf /", "-d", "CORP \"x\" %1"}},
      {"\"C:\\Program Files\\t.exe\" /host=%1", {"C:\\Program Files\\t.exe", "/host=WS 01; rm -rf /"}},
      {"  ", {}},
      {"x \"\"", {"x", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(modMain::splitCommandLine(QString::fromLatin1(c.line), values), c.words) << c.line;
  // A blank line has no first word to run, and a program that does not exist cannot start; both
  // are reported as false.
  EXPECT_FALSE(modMain::startCommandLine(QStringLiteral("   "), values));
  EXPECT_FALSE(modMain::startCommandLine(QStringLiteral("/no/such/program %1"), values));
}

}  // namespace
