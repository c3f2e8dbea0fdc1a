// The window itself: how it opens, what the file-format options switch, the
// "..." button's file dialog, help and the About box; and the add-on class
// that opens it.
#include "keyloomtest.h"

#include "addons/keyloom/contextids.h"
#include "addons/keyloom/keyloom.h"
#include "platform/com/automation.h"
#include "platform/shell/shell.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QUrl>

using keyloomtest::KeyloomTest;

namespace {

using Window = KeyloomTest;

// What the export tab shows at one moment. The flag password tells whether the field is enabled,
// password_ holds its text.
struct TabState {
  bool table, user, password;   // enabled
  QString path, tableName, userName, password_, caption;
  bool readOnly;
};

TabState stateOf(const frmKeyloom& w) {
  // A field counts as enabled when both it and its frame are. The values follow the order of the
  // struct's members, and the five texts have one type, so members that change places would be
  // mixed up without a compile error.
  return {w.txtTableName->isEnabled() && w.fraTableName->isEnabled(),
          w.txtUserName->isEnabled() && w.fraUserName->isEnabled(),
          w.txtPassword->isEnabled() && w.fraPassword->isEnabled(),
          w.txtPathFileName->text(),
          w.txtTableName->text(),
          w.txtUserName->text(),
          w.txtPassword->text(),
          w.fraFileName->title(),
          w.txtPathFileName->isReadOnly()};
}

}  // namespace

// The database option is in force from the start: its three fields are enabled and the user name
// is already "Admin". The ampersand in a tab's text marks the shortcut letter and is part of what
// tabText returns.
TEST_F(Window, OpensOnTheFirstTabWithTheDatabaseOption) {
  const auto w = window();
  EXPECT_EQ(w->windowTitle(), QStringLiteral("Brightmoor Software's Keyloom"));
  EXPECT_EQ(w->tabMain->currentIndex(), 0);
  EXPECT_EQ(w->tabMain->tabText(2), QStringLiteral("Export S&IDs"));
  EXPECT_TRUE(w->optFileFormat[0]->isChecked());
  const TabState s = stateOf(*w);
  EXPECT_TRUE(s.table && s.user && s.password);
  EXPECT_EQ(s.userName, QStringLiteral("Admin"));
  EXPECT_TRUE(s.path.isEmpty() && s.tableName.isEmpty() && s.password_.isEmpty());
  EXPECT_FALSE(w->prgExport->isVisible());
  EXPECT_EQ(w->txtPassword->echoMode(), QLineEdit::Password);
}

// One window goes through the cases in order, and each starts from what the last one left. Option
// 1 empties the table name, and the return to option 0 brings back "Admin" but no table name.
TEST_F(Window, FileFormatOptionsSwitchTheExportFields) {
  const auto w = window();
  const struct {
    int option;
    bool table, user, password;
    const char* tableName;
    const char* userName;
    const char* caption;
    bool readOnly;
  } cases[] = {
      {1, false, false, false, "", "", "Path and &Filename:", false},
      {0, true, true, true, "", "Admin", "Path and &Filename:", false},   // the table name stays as it was (emptied by 1)
      {2, true, false, false, "", "", "&Data Source Information:", true},
      {0, true, true, true, "", "Admin", "Path and &Filename:", false},
  };
  for (const auto& c : cases) {
    // Filled anew for each case, so that the click has something to empty. The source server is
    // the one field here that must keep its text.
    w->txtPathFileName->setText(QStringLiteral("typed"));
    w->txtPassword->setText(QStringLiteral("pw"));
    w->txtSourceServer->setEditText(QStringLiteral("DC1"));
    w->optFileFormat[size_t(c.option)]->click();
    const TabState s = stateOf(*w);
    EXPECT_EQ(s.table, c.table) << c.option;
    EXPECT_EQ(s.user, c.user) << c.option;
    EXPECT_EQ(s.password, c.password) << c.option;
    EXPECT_EQ(s.path, QString()) << c.option;
    EXPECT_EQ(s.tableName, QString::fromLatin1(c.tableName)) << c.option;
    EXPECT_EQ(s.userName, QString::fromLatin1(c.userName)) << c.option;
    EXPECT_EQ(s.password_, QString()) << c.option;
    EXPECT_EQ(s.caption, QString::fromLatin1(c.caption)) << c.option;
    EXPECT_EQ(s.readOnly, c.readOnly) << c.option;
    EXPECT_EQ(w->txtSourceServer->currentText(), QStringLiteral("DC1"));
  }
  // With the database option the table name survives another click of it.
  w->txtTableName->setText(QStringLiteral("Sids"));
  // The handler is called directly because the next call needs an index for which there is no
  // button to click.
  w->optFileFormat_Click(0);
  EXPECT_EQ(w->txtTableName->text(), QStringLiteral("Sids"));
  w->optFileFormat_Click(7);   // no such option: nothing changes
  EXPECT_EQ(w->txtTableName->text(), QStringLiteral("Sids"));
}

// One answer is given for two file dialogs, so the second counts as cancelled. A cancel empties
// the path even where a text had been typed, and does not bring it back.
TEST_F(Window, BrowseOffersTheFormatsFileAndEmptiesOnCancel) {
  const auto w = window();
  script.choose(QStringLiteral("/tmp/sids.mdb"));
  w->cmdBrowse->click();
  EXPECT_EQ(w->txtPathFileName->text(), QStringLiteral("/tmp/sids.mdb"));
  w->optFileFormat[1]->click();
  w->txtPathFileName->setText(QStringLiteral("typed before"));
  w->cmdBrowse->click();   // cancelled
  EXPECT_EQ(w->txtPathFileName->text(), QString());
  ASSERT_EQ(script.shown().size(), 2u);
  EXPECT_EQ(script.shown()[0].kind, QStringLiteral("GetOpenFileName"));
  // The filter follows the chosen format, with the description and the pattern parted by a bar.
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("Microsoft Access Database (*.mdb)| *.mdb"));
  EXPECT_EQ(script.shown()[1].text, QStringLiteral("Text File (*.txt)| *.txt"));
}

TEST_F(Window, HelpOpensThePageBesideTheModule) {
  EXPECT_EQ(keyloom::ContextIDs::HelpFileIn(QStringLiteral("/opt/corvana/lib")), QStringLiteral("/opt/corvana/lib/Keyloom.html"));
  // A folder that already ends in a slash does not get a second one.
  EXPECT_EQ(keyloom::ContextIDs::HelpFileIn(QStringLiteral("/")), QStringLiteral("/Keyloom.html"));
  QStringList opened;
  int failuresLeft = 0;
  // Takes the place of the real opener and records each file asked for. With failuresLeft at 0
  // each call succeeds. Set to 1, the next call fails and the one after it succeeds.
  platform::shell::setOpener([&](const QUrl& url) {
    opened << url.toLocalFile();
    return failuresLeft-- <= 0;
  });
  const auto w = window();
  EXPECT_EQ(keyloom::ContextIDs::HelpFilePath(), keyloom::ContextIDs::HelpFileIn(keyloom::ContextIDs::ModuleFolder()));
  // The window is shown and the field has the focus before the keys are sent, as when a user
  // presses F1 while typing.
  w->show();
  w->txtAccountName->setFocus();
  QApplication::processEvents();
  const auto release = [&](Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, modifiers), up(QEvent::KeyRelease, Qt::Key_F1, modifiers);
    QApplication::sendEvent(w->txtAccountName, &press);
    QApplication::sendEvent(w->txtAccountName, &up);
  };
  // F1 opens the help with no modifier held. With Shift or Ctrl nothing may open.
  release(Qt::ShiftModifier);
  release(Qt::ControlModifier);
  EXPECT_TRUE(opened.isEmpty());
  release(Qt::NoModifier);
  EXPECT_EQ(opened, QStringList{keyloom::ContextIDs::HelpFilePath()});
  failuresLeft = 1;   // the first try fails: one more, then nothing
  w->findChild<QAction*>(QStringLiteral("mnuHelpFile"))->trigger();
  // One page from the F1 key and two from the menu, whose first try fails and is repeated once.
  EXPECT_EQ(opened.size(), 3);
  // The opener refers to local variables of this test, so it has to be taken out before they go.
  platform::shell::setOpener({});
  EXPECT_TRUE(script.shown().empty());
}

// The About box is a message box with the add-on's name as its title. Exit hides the window and
// ends it as rejected, the same result as a cancel.
TEST_F(Window, AboutAndClose) {
  const auto w = window();
  w->findChild<QAction*>(QStringLiteral("mnuHelpAbout"))->trigger();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].title, QStringLiteral("Brightmoor Software's Keyloom"));
  EXPECT_EQ(script.shown()[0].icon, platform::ui::vbInformation);
  w->show();
  w->findChild<QAction*>(QStringLiteral("mnuExit"))->trigger();
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(w->result(), QDialog::Rejected);
}

// ---- The add-on class ----

namespace {

struct Opened {
  // Stays at -1 when the window never opens, which no tab index can equal, so such a run cannot
  // pass for the first tab.
  int tab = -1;
  QString account, servers[3];
  QStringList listed[3];
};

// InitAddOn as the console calls it, by name; what the window showed.
Opened openAddOn(platform::ui::Script& script, qint32 viewType, const QString& domain, const QString& object) {
  Opened seen;
  // The fields are read in the callback, while InitAddOn is still running the window, and then the
  // dialog is rejected. Captures by reference are enough, as the call ends before this function
  // returns.
  script.dialog(QDialog::Rejected, [&](QDialog& d) {
    auto& w = static_cast<frmKeyloom&>(d);
    seen.tab = w.tabMain->currentIndex();
    seen.account = w.txtAccountName->text();
    const auto lists = w.computerLists();
    for (size_t i = 0; i < 3; ++i) {
      seen.servers[i] = lists[i]->currentText();
      for (int r = 0; r < lists[i]->count(); ++r) seen.listed[i] << lists[i]->itemText(r);
    }
  });
  const platform::com::Object addOn = platform::com::CreateObject(QString::fromLatin1(keyloom::kProgId));
  QVariantList args{viewType, domain, object};
  addOn.call("InitAddOn", args);
  // The argument list is looked at after the call: the view type must still be what was passed in.
  EXPECT_EQ(args.at(0).toInt(), viewType);
  return seen;
}

}  // namespace

TEST_F(Window, AddOnIsFoundByItsProgIdAndNamesItsMenu) {
  // The fixture registers the Lanbridge module alone, so a test that creates the add-on by name
  // has to register this one first.
  test::registerModule(QStringLiteral(KEYLOOM_MODULE));
  const platform::com::Object addOn = platform::com::CreateObject(QStringLiteral("CorvanaAddOn.Keyloom"));
  EXPECT_EQ(addOn.call("GetMenuName").toString(), QStringLiteral("Brightmoor Software's Keyloom"));
  // The number must lead to the same menu name as the method's name does.
  EXPECT_EQ(addOn.call(0x60030000).toString(), QStringLiteral("Brightmoor Software's Keyloom"));
}

TEST_F(Window, InitAddOnFillsTheFieldsOfTheView) {
  test::registerModule(QStringLiteral(KEYLOOM_MODULE));
  // The list from this first opening is the measure for all the cases below.
  const QStringList computers = openAddOn(script, 1, QStringLiteral("CORP"), QString()).listed[0];
  ASSERT_FALSE(computers.isEmpty());
  EXPECT_TRUE(computers.contains(QStringLiteral("DC1")));
  EXPECT_FALSE(computers.contains(QStringLiteral("RDC1")));

  const struct {
    qint32 view;
    const char* object;
    const char* account;
    const char* server;   // null: the domain's first computer
  } cases[] = {
      {1, "alice", "alice", nullptr},      {2, "Helpdesk", "Helpdesk", nullptr}, {4, "WS2", "", "WS2"},
      {4, "", "", ""},                     {8, "WS2", "", nullptr},              {16, "WS2", "", nullptr},
      {32, "x", "", nullptr},              {64, "x", "", nullptr},               {128, "x", "", nullptr},
      {256, "x", "", nullptr},
  };
  for (const auto& c : cases) {
    const Opened seen = openAddOn(script, c.view, QStringLiteral("CORP"), QString::fromUtf8(c.object));
    EXPECT_EQ(seen.tab, 0) << c.view;
    EXPECT_EQ(seen.account, QString::fromUtf8(c.account)) << c.view;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(seen.servers[i], c.server ? QString::fromUtf8(c.server) : computers.first()) << c.view << " list " << i;
      // Equal to the first list each time, so opening the add-on again must not add the computers
      // a second time.
      EXPECT_EQ(seen.listed[i], computers) << c.view << " list " << i;   // each computer once, every time
    }
  }
}

// A domain that yields no computers does not keep the window from opening, and the account is
// still filled in from the object.
TEST_F(Window, UnreachableOrEmptyDomainOpensWithEmptyLists) {
  test::registerModule(QStringLiteral(KEYLOOM_MODULE));
  for (const char* domain : {"NOWHERE", ""}) {
    const Opened seen = openAddOn(script, 1, QString::fromLatin1(domain), QStringLiteral("alice"));
    EXPECT_TRUE(seen.listed[0].isEmpty() && seen.listed[2].isEmpty()) << domain;
    EXPECT_EQ(seen.servers[0], QString()) << domain;
    EXPECT_EQ(seen.account, QStringLiteral("alice"));
  }
  // One window for each of the two domains and no message between them.
  EXPECT_EQ(script.kinds(), (QStringList{QStringLiteral("exec"), QStringLiteral("exec")}));
}
