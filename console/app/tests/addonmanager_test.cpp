// The add-on manager driven by its controls: the working copy, the limit of
// ten, deleting and reordering, OK writing the product key (read back after a
// restart) and Cancel writing nothing.
#include "console/app/frmaddonmanager.h"
#include "console/app/modmain.h"
#include "console/core/settingsstore.h"

#include "console/app/tests/consoletest.h"
#include "platform/registry/regtools.h"
#include "platform/ui/script.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace reg = platform::registry;
namespace ui = platform::ui;

namespace {

// NumAddOns 0 starts the tests with an empty list, and NagMode 1 makes deleting ask for
// confirmation.
constexpr const char* kWorld = R"({
  "local": { "computer": "ADMIN01" },
  "computers": [ { "name": "ADMIN01", "os": "5.1",
    "registry": { "HKLM\\Software\\BrightmoorSoft\\Corvana": { "NumAddOns": 0, "NagMode": 1 } } } ]
})";

// Loads the settings before each test body, so the dialog starts from the values in the world
// above.
class AddOnManager : public test::ConsoleTest {
protected:
  AddOnManager() : ConsoleTest(kWorld) { modMain::LoadSettings(); }

  // Adds an entry the way a user does. Create has to be clicked first, because Submit is disabled
  // until an entry is being edited.
  static void create(frmAddOnManager& dialog, const QString& name, const QString& line) {
    dialog.cmdCreate->click();
    dialog.txtDisplayName->setText(name);
    dialog.txtCommandLine->setText(line);
    dialog.cmdSubmit->click();
  }

  static QStringList names(const frmAddOnManager& dialog) {
    QStringList out;
    for (int i = 0; i < dialog.lstAddOns->count(); ++i) out << dialog.lstAddOns->item(i)->text();
    return out;
  }

  // The preset text separates a value that was never written from one written as empty; the tests
  // below rely on both cases.
  static QString stored(int n, const char* value) {
    QString out = QStringLiteral("<missing>");
    reg::readString(reg::HKEY_LOCAL_MACHINE, kProductKey + QStringLiteral("\\AO%1").arg(n), QString::fromLatin1(value), out);
    return out;
  }
};

TEST_F(AddOnManager, EditsTheCopyAndOkWritesItForTheNextStart) {
  ui::Script script;
  // Queued beforehand for the question that the Delete click raises.
  script.answer(ui::vbYes);
  {
    frmAddOnManager dialog;
    EXPECT_FALSE(dialog.cmdSubmit->isEnabled());
    for (int n = 1; n <= 5; ++n) create(dialog, QStringLiteral("Tool %1").arg(n), QStringLiteral("tool") + QString::number(n) + QStringLiteral(" %1 %2"));
    // Rows count from 0, so row 2 is Tool 3.
    dialog.lstAddOns->setCurrentRow(2);
    dialog.cmdDelete->click();   // Tool 3
    dialog.lstAddOns->setCurrentRow(0);
    dialog.udAddOnsUp->click();     // the first line: nothing
    // After this move the order is Tool 2, Tool 1, Tool 4, Tool 5, and Ping is then added at the
    // end.
    dialog.udAddOnsDown->click();   // Tool 1 below Tool 2
    dialog.cmdCreate->click();      // typed but not saved: OK saves it first
    dialog.txtDisplayName->setText(QStringLiteral("Ping"));
    dialog.txtCommandLine->setText(QStringLiteral("ping -c 1 %1"));
    dialog.cmdOK->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  }
  // The delete question is the only box; moving the first line up and saving the open entry
  // through OK raise none.
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown().at(0).text, QStringLiteral("Are you sure you want to delete the Tool 3 add-on utility?"));
  quint32 count = 0;
  reg::readDword(reg::HKEY_LOCAL_MACHINE, kProductKey, QStringLiteral("NumAddOns"), count);
  // Five created, one deleted and Ping added make five.
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(stored(1, "DisplayName"), QStringLiteral("Tool 2"));
  EXPECT_EQ(stored(2, "DisplayName"), QStringLiteral("Tool 1"));
  // Deleting Tool 3 closed the gap, so Tool 5 sits in slot 4. Its %1 and %2 are kept as
  // placeholders and not filled in.
  EXPECT_EQ(stored(4, "EXEPath"), QStringLiteral("tool5 %1 %2"));   // stored as typed
  EXPECT_EQ(stored(5, "EXEPath"), QStringLiteral("ping -c 1 %1"));
  // OK also writes the unused slots up to ten, as empty names. A slot left out would read as
  // <missing> and fail here.
  for (int n = 6; n <= 10; ++n) EXPECT_EQ(stored(n, "DisplayName"), QString()) << n;

  restart();
  modMain::LoadSettings();
  EXPECT_EQ(context().settings.NumAddOns, 5);
  // The table counts from 1 like the AO keys: slot 3 holds Tool 4.
  EXPECT_EQ(context().menus.AddOnUtilityTable[3].DisplayName, QStringLiteral("Tool 4"));
}

// Fills the list to ten and checks that the eleventh Create is refused before an entry is opened.
TEST_F(AddOnManager, TenIsTheLimit) {
  ui::Script script;
  frmAddOnManager dialog;
  for (int n = 1; n <= 10; ++n) create(dialog, QStringLiteral("T%1").arg(n), QStringLiteral("t"));
  dialog.cmdCreate->click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown().at(0).text, QStringLiteral("You can only have a maximum of 10 add-on utilities registered.\n"
                                                      "Please delete an existing utility and try again."));
  // The unchanged caption and the disabled Submit show that the refused click did not put the
  // dialog into editing.
  EXPECT_EQ(dialog.cmdCreate->text(), QStringLiteral("&Create"));
  EXPECT_FALSE(dialog.cmdSubmit->isEnabled());
  EXPECT_EQ(dialog.count(), 10);
}

TEST_F(AddOnManager, UndoAndDeletingTheLastOne) {
  ui::Script script;
  // With NagMode off, deleting must not ask. No answer is queued, and the empty script.shown()
  // below confirms that no box came up.
  context().settings.NagMode = false;   // no question
  frmAddOnManager dialog;
  create(dialog, QStringLiteral("Only"), QStringLiteral("only"));
  // A saved entry stays selected, so Edit and Delete work here without choosing a row. While
  // editing, the same button serves as Undo and the list is locked, so the selection cannot move
  // away from the entry being changed.
  dialog.cmdEdit->click();
  EXPECT_EQ(dialog.cmdEdit->text(), QStringLiteral("&Undo Changes"));
  EXPECT_FALSE(dialog.lstAddOns->isEnabled());
  dialog.txtDisplayName->setText(QStringLiteral("Changed"));
  dialog.cmdEdit->click();   // undo
  EXPECT_EQ(dialog.txtDisplayName->text(), QStringLiteral("Only"));
  EXPECT_TRUE(dialog.lstAddOns->isEnabled());
  dialog.cmdDelete->click();
  EXPECT_TRUE(script.shown().empty());
  EXPECT_EQ(dialog.count(), 0);
  EXPECT_TRUE(dialog.txtDisplayName->text().isEmpty());
  // The buttons stay enabled on an empty list, so their handlers have to cope with having no
  // selection.
  EXPECT_TRUE(dialog.cmdCreate->isEnabled() && dialog.cmdDelete->isEnabled() && dialog.cmdEdit->isEnabled());
  // There is no expectation after this click; the test passes if it returns normally.
  dialog.udAddOnsDown->click();   // nothing selected: nothing happens
}

// Submit changes the dialog's working copy alone. The <missing> result at the end shows that no
// slot reached the registry without OK.
TEST_F(AddOnManager, CancelWritesNothingAndBrowseFillsTheLine) {
  ui::Script script;
  // The path that the file dialog returns when Browse opens it; it replaces the typed text instead
  // of being added to it.
  script.choose(QStringLiteral("/opt/tools/scan.bat"));
  {
    frmAddOnManager dialog;
    dialog.cmdCreate->click();
    dialog.txtCommandLine->setText(QStringLiteral("old"));
    dialog.cmdBrowse->click();
    EXPECT_EQ(dialog.txtCommandLine->text(), QStringLiteral("/opt/tools/scan.bat"));
    dialog.cmdSubmit->click();
    dialog.cmdCancel->click();
  }
  EXPECT_EQ(script.shown().at(0).kind, QStringLiteral("GetOpenFileName"));
  EXPECT_EQ(stored(1, "EXEPath"), QStringLiteral("<missing>"));
  EXPECT_EQ(context().settings.NumAddOns, 0);
}

}  // namespace
