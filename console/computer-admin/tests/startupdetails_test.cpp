// Removing a start-up program: the details window a start-up list opens,
// its two deletions behind the permanent-deletion warning, and the guard
// that keeps a deletion inside the computer's administrative shares.
#include "console/computer-admin/tests/inventorytest.h"

#include "console/computer-admin/frmcomputerprops2.h"
#include "console/computer-admin/frmdeletionwarning.h"
#include "console/computer-admin/frmstartupprogramdetails.h"
#include "console/computer-admin/reportlist.h"

#include "common/didovov.h"
#include "platform/files/computerfiles.h"
#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

namespace ui = platform::ui;
using test::InventoryTest;

// The file behind the SoundMAX entry, written as a path through the C$ share of SRV1, which is the
// form the details window shows and deletes.
const QString kAppExe = QStringLiteral("\\\\SRV1\\C$\\Program Files\\App\\app.exe");

// Any result but success counts as absent, so a path that cannot be read looks the same as one
// that is gone.
bool exists(const QString& path) {
  platform::files::FindData data;
  return platform::files::GetFileAttributesEx(path, data) == platform::ERROR_SUCCESS;
}

// Reads the registry directly and not the window's list, so a test can tell a value that was
// really removed from a row that merely vanished. The handle is closed before returning because
// every call opens its own.
QString runValue(const QString& name) {
  QString server = QStringLiteral("SRV1");
  const Didovov::Handle hklm = Didovov::OpenRemoteReg(server, Didovov::HKEY_LOCAL_MACHINE);
  const QString data = Didovov::GetRemoteKeyValue(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Run"), name, hklm);
  Didovov::CloseKeyHandle(hklm);
  return data;
}

// The button is found by its object name at any depth below w, and w must contain it. The click is
// synchronous: questions and dialogs it opens are finished when this returns, so the next line can
// check the outcome.
void click(QWidget& w, const char* name) { w.findChild<QPushButton*>(QString::fromUtf8(name))->click(); }

// The warning dialog, ticked (or not) and confirmed.
ui::Script::Driver confirmWarning(bool tick = true) {
  // The tick is captured by value because the script runs this driver later, when the parameter no
  // longer exists.
  return [tick](QDialog& d) {
    d.findChild<QCheckBox*>(QStringLiteral("chkWarning"))->setChecked(tick);
    click(d, "cmdOK");
  };
}

// Opens the properties window of SRV1 and fills its start-up lists before each test. The tests
// then select a row, queue the answers in the script and double-click, which runs the whole chain
// of dialogs before it returns.
class StartupDetails : public InventoryTest {
protected:
  void SetUp() override {
    InventoryTest::SetUp();
    window_ = std::make_unique<frmComputerProps2>();
    window_->InitForm(window_.get(), QStringLiteral("SRV1"), 4);
    // Calls the load handler directly, so the lists are filled without waiting for the timer to
    // fire.
    window_->tmrLoad_Timer();
    // Starts an empty record, so messages() counts only what the test itself causes.
    newScript();
  }
  ReportList& list(const char* name) { return *window_->findChild<ReportList*>(QString::fromUtf8(name)); }
  // Selects the row whose column holds text.
  void select(const char* listName, int column, const QString& text) {
    // The text must match exactly, and the first matching row is taken.
    ReportList& l = list(listName);
    for (int i = 0; i < l.rows().count(); ++i)
      if (l.rows().row(i).texts.value(column) == text) return l.selectRow(i);
    // FAIL leaves only this helper; the calling test carries on with whatever was selected before.
    FAIL() << "no row " << text.toStdString();
  }
  std::unique_ptr<frmComputerProps2> window_;
};

// Both deletions are made from one details window. Each button goes grey after its own success
// while the other stays usable, so the order file, then registry, works in a single visit.
TEST_F(StartupDetails, RemovesARunEntryAndItsFile) {
  select("lvwRunKeys", 1, QStringLiteral("SoundMAX"));
  QString shownPath;
  // This only queues the driver; it runs inside the double-click below. The locals it captures by
  // reference live until then.
  script->dialog([&](QDialog& d) {
    shownPath = d.findChild<QPlainTextEdit*>(QStringLiteral("txtPathToObject"))->toPlainText();
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtParam(1)"))->text(), "All Users (HKEY_LOCAL_MACHINE Run Key)");
    click(d, "cmdDeleteFile");
    EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("cmdDeleteFile"))->isEnabled());
    click(d, "cmdDeleteReg");
    EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("cmdDeleteReg"))->isEnabled());
    d.accept();
  });
  // The answers are used in the order queued: Yes and the first warning belong to the file, the
  // second warning to the registry entry. Deleting the registry entry asks no question of its own.
  script->answer(ui::vbYes).dialog(confirmWarning()).dialog(confirmWarning());
  window_->lvwRunKeys_DblClick();

  EXPECT_EQ(shownPath, kAppExe);
  EXPECT_EQ(messages(), QStringList({"Are you sure you want to delete the following file?\r\n" + kAppExe, "The file was deleted successfully!",
                                     "An attempt was made to delete one or more registry entries.  Please check the Startup Program(s) "
                                     "tab to see if they were successfully removed."}));
  EXPECT_FALSE(exists(kAppExe));
  // Only the named value went: the key and its other values stay, and the list shows it at once.
  EXPECT_EQ(runValue(QStringLiteral("SoundMAX")), "");
  EXPECT_NE(runValue(QStringLiteral("vptray")), "");
  EXPECT_EQ(list("lvwRunKeys").rows().count(), 5);
}

// The script holds no answer beyond the details dialog, since a refusal must come before the
// question and the warning. The kinds confirm it: one dialog run, then one message box.
TEST_F(StartupDetails, RefusesAPathOutsideTheAdministrativeShares) {
  for (const char* value : {"climber", "elsewhere"}) {
    newScript();
    select("lvwRunKeys", 1, QString::fromUtf8(value));
    script->dialog([&](QDialog& d) {
      click(d, "cmdDeleteFile");
      d.accept();
    });
    window_->lvwRunKeys_DblClick();
    // No question and no warning: a refusal, and nothing deleted.
    ASSERT_EQ(messages().size(), 1) << value;
    EXPECT_TRUE(messages()[0].startsWith("Corvana deletes only files that lie within an administrative share")) << value;
    EXPECT_EQ(script->kinds(), QStringList({"exec", "MsgBox"})) << value;
  }
  EXPECT_NE(runValue(QStringLiteral("climber")), "");
}

// The path is read from the text box at the moment of the click, not kept from the loading of the
// window. The question must name the corrected path, and the file first shown must survive.
TEST_F(StartupDetails, DeletesThePathAsTheUserCorrectedIt) {
  const QString other = QStringLiteral("\\\\SRV1\\ADMIN$\\system32\\ctfmon.exe");
  select("lvwRunKeys", 1, QStringLiteral("SoundMAX"));
  script->dialog([&](QDialog& d) {
    d.findChild<QPlainTextEdit*>(QStringLiteral("txtPathToObject"))->setPlainText(other);
    click(d, "cmdDeleteFile");
    d.accept();
  });
  script->answer(ui::vbYes).dialog(confirmWarning());
  window_->lvwRunKeys_DblClick();
  EXPECT_EQ(messages().value(0), "Are you sure you want to delete the following file?\r\n" + other);
  EXPECT_FALSE(exists(other));
  EXPECT_TRUE(exists(kAppExe));
}

// Three attempts stop at three different points: at the question, at the warning without its tick,
// and at the warning of the registry deletion. They leave three messages: the question answered
// No, the question answered Yes, and the reminder to tick the box.
TEST_F(StartupDetails, DeletesNothingUnlessTheWarningIsAcknowledged) {
  select("lvwRunKeys", 1, QStringLiteral("SoundMAX"));
  script->dialog([&](QDialog& d) {
    click(d, "cmdDeleteFile");   // No to the question: no warning
    click(d, "cmdDeleteFile");   // Yes, then OK without the tick, then Cancel
    click(d, "cmdDeleteReg");    // the warning cancelled
    EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("cmdDeleteFile"))->isEnabled());
    EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("cmdDeleteReg"))->isEnabled());
    d.accept();
  });
  script->answer(ui::vbNo).answer(ui::vbYes);
  script->dialog([](QDialog& d) {
    // OK without the tick must leave the warning open, otherwise the Cancel below would have no
    // dialog to act on. The cast holds because the script hands this driver the second dialog
    // opened, which is the warning.
    click(d, "cmdOK");
    EXPECT_FALSE(static_cast<frmDeletionWarning&>(d).DeletionWarningAccepted);
    click(d, "cmdCancel");
  });
  script->dialog([](QDialog& d) { click(d, "cmdCancel"); });
  window_->lvwRunKeys_DblClick();
  EXPECT_EQ(messages().value(2),
            "To proceed with deletion, please review the warning and check the box above to signify your acceptance of the potential "
            "results.");
  EXPECT_EQ(messages().size(), 3);
  EXPECT_TRUE(exists(kAppExe));
  EXPECT_NE(runValue(QStringLiteral("SoundMAX")), "");
}

TEST_F(StartupDetails, RemovesAHelpersRegistrationButNotItsClassKey) {
  window_->optStartupProgs_Click(1);
  select("lvwBHOs", 0, QStringLiteral("AcroIEHlprObj Class"));
  script->dialog([&](QDialog& d) {
    // isVisibleTo asks whether the label would show along with the dialog, so the answer does not
    // depend on the dialog being on the screen.
    EXPECT_FALSE(d.findChild<QLabel*>(QStringLiteral("lblParam(1)"))->isVisibleTo(&d));
    click(d, "cmdDeleteReg");
    d.accept();
  });
  script->dialog(confirmWarning());
  window_->lvwBHOs_DblClick();
  // The class key keeps its InprocServer32 subkey, so only the registration goes.
  EXPECT_EQ(list("lvwBHOs").rows().count(), 1);
  QString server = QStringLiteral("SRV1");
  const Didovov::Handle hklm = Didovov::OpenRemoteReg(server, Didovov::HKEY_LOCAL_MACHINE);
  // The empty value name asks for the default value of the class key, which still carries the
  // helper's name when the key has survived.
  EXPECT_EQ(Didovov::DeNullString(Didovov::GetRemoteKeyValue(QStringLiteral("Software\\Classes\\CLSID\\{B1}"), QString(), hklm)),
            "AcroIEHlprObj Class");
  Didovov::CloseKeyHandle(hklm);
}

// A link in a start-up folder is a file without a registry entry, so the registry button is
// disabled from the start.
TEST_F(StartupDetails, OffersOnlyTheFileOfAStartupLink) {
  window_->optStartupProgs_Click(3);
  select("lvwStartupFolder", 0, QStringLiteral("Old.lnk"));
  QString profile;
  script->dialog([&](QDialog& d) {
    EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("cmdDeleteReg"))->isEnabled());
    EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("cmdDeleteFile"))->isEnabled());
    profile = d.findChild<QLineEdit*>(QStringLiteral("txtParam(1)"))->text();
    d.accept();
  });
  window_->lvwStartupFolder_DblClick();
  // The profile of a deleted account shows its SID.
  EXPECT_EQ(profile, "S-1-5-21-100-200-300-1999");

  // The first script's dialog has been used up, so the second link needs a new one.
  newScript();
  select("lvwStartupFolder", 0, QStringLiteral("Legacy.lnk"));
  script->dialog([&](QDialog& d) {
    profile = d.findChild<QLineEdit*>(QStringLiteral("txtParam(1)"))->text();
    d.accept();
  });
  window_->lvwStartupFolder_DblClick();
  EXPECT_EQ(profile, "Default User.OLD");
}

// The entry is still in the registry but its file is missing, so the attempt passes the question
// and the warning and fails only at the deletion. The button stays enabled, which lets the user
// correct the path and try again.
TEST_F(StartupDetails, ReportsTheFailureOfAFileThatIsGone) {
  select("lvwRunKeys", 1, QStringLiteral("vptray"));
  script->dialog([&](QDialog& d) {
    click(d, "cmdDeleteFile");
    EXPECT_TRUE(d.findChild<QPushButton*>(QStringLiteral("cmdDeleteFile"))->isEnabled());
    d.accept();
  });
  script->answer(ui::vbYes).dialog(confirmWarning());
  window_->lvwRunKeys_DblClick();
  EXPECT_EQ(messages().value(1), "The following error occurred when trying to delete the file:  The system cannot find the file specified.");
}

}  // namespace
