// The empty-list helper on shares, the remote authentication window, the
// text unscrambler, and the browser and group policy helpers.
#include "console/app/appwindows.h"
#include "console/app/frmauthenticate.h"
#include "console/app/reportpreset.h"
#include "console/core/moddacl.h"
#include "console/core/shellhelpers.h"
#include "console/core/unscramble.h"

#include "console/app/tests/consoletest.h"
#include "console/main-window/computerwindows.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "console/main-window/tests/mainwindowpeer.h"
#include "platform/security/acl.h"
#include "platform/shell/shell.h"
#include "platform/ui/script.h"

#include <QLineEdit>
#include <QPushButton>

namespace sec = platform::security;
namespace ui = platform::ui;

namespace {

// Exercises several small helpers and the authentication window on a network with one share and
// one account that has a password. Tests with windows go through the fixture: they fill in fields,
// click, and read the messages back from ui::Script, which records them in order. Share
// permissions are changed through modDACL and read back through the platform's security calls. The
// unscrambler test needs no network and builds its own scrambled text.
constexpr const char* kNetwork = R"({
  "local": { "computer": "ADMIN01", "domain": "CORP" },
  "domains": [ { "netbios": "CORP", "kind": "nt4", "controllers": ["DC1"],
                 "accounts": [ { "name": "admin", "password": "Adm1n!" },
                               { "name": "Administrators", "kind": "local", "members": ["admin"] } ] } ],
  "computers": [ { "name": "ADMIN01", "domain": "CORP" },
                 { "name": "SRV", "domain": "CORP", "shares": [ { "name": "Data", "path": "D:\\Data" } ] } ]
})";

class SmallWindows : public test::ConsoleTest {
protected:
  SmallWindows() : ConsoleTest(kNetwork) {}

  static std::optional<sec::Acl> shareAcl() {
    // Stays without a value if no list comes back. That differs from a list without entries: on
    // Windows a missing list lets everyone in, an empty one lets nobody in.
    std::optional<sec::Acl> acl;
    sec::GetNamedSecurityInfo(QStringLiteral("\\\\SRV\\Data"), sec::SE_LMSHARE, sec::DACL_SECURITY_INFORMATION, acl);
    return acl;
  }
};

TEST_F(SmallWindows, DaclIsReplacedWholeOrNotAtAll) {
  sec::ExplicitAccess grant;
  grant.permissions = sec::GENERIC_ALL;
  grant.mode = sec::GRANT_ACCESS;
  grant.trustee.name = QStringLiteral("Administrators");
  // The grant becomes the whole list, hence exactly one entry afterwards.
  ASSERT_TRUE(modDACL::replaceDacl(QStringLiteral("\\\\SRV\\Data"), sec::SE_LMSHARE, {grant}));
  ASSERT_TRUE(shareAcl().has_value());
  EXPECT_EQ(shareAcl()->aces.size(), 1u);

  sec::ExplicitAccess unknown = grant;
  // The name belongs to no account, so the call must fail before it touches the share; the single
  // entry from the first grant is still there.
  unknown.trustee.name = QStringLiteral("NoSuchAccount");
  EXPECT_FALSE(modDACL::replaceDacl(QStringLiteral("\\\\SRV\\Data"), sec::SE_LMSHARE, {unknown}));
  EXPECT_EQ(shareAcl()->aces.size(), 1u);   // a grant that fails never locks the share

  // An empty name and a share that does not exist both answer false; only the real share is
  // changed.
  EXPECT_FALSE(modDACL::SetEmptyDacl(QString(), sec::SE_LMSHARE));
  EXPECT_FALSE(modDACL::SetEmptyDacl(QStringLiteral("\\\\SRV\\Nothing"), sec::SE_LMSHARE));
  EXPECT_TRUE(modDACL::SetEmptyDacl(QStringLiteral("\\\\SRV\\Data"), sec::SE_LMSHARE));
  // A list is present and has no entries, which denies access to everyone.
  EXPECT_TRUE(shareAcl()->aces.empty());
}

TEST_F(SmallWindows, AuthenticateKeepsTheWindowOpenOnFailure) {
  ui::Script script;
  frmAuthenticate window;
  window.InitForm(QStringLiteral("\\\\SRV"));
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Authenticate with \\\\SRV"));
  window.txtUserName->setText(QStringLiteral("CORP\\admin"));
  window.txtPassword->setText(QStringLiteral("wrong"));
  // click() runs the handler before it returns, so the outcome can be checked on the next line.
  // The same window is used for both attempts, as a user would correct the password and try again.
  window.cmdLogon->click();
  EXPECT_NE(window.result(), QDialog::Accepted);
  EXPECT_EQ(window.txtPassword->text(), QStringLiteral("wrong"));
  window.txtPassword->setText(QStringLiteral("Adm1n!"));
  window.cmdLogon->click();
  EXPECT_EQ(window.result(), QDialog::Accepted);
  // One message per attempt: the failure first, then the success.
  ASSERT_EQ(script.shown().size(), 2u);
  EXPECT_EQ(script.shown().at(0).text, QStringLiteral("Logon failure.  Please check your username and password and try again."));
  EXPECT_EQ(script.shown().at(1).text, QStringLiteral("You have been successfully authenticated as CORP\\admin with remote machine \\\\SRV"));
  EXPECT_EQ(script.shown().at(1).icon, ui::vbInformation);
  // The message names the account but must not repeat the password.
  for (const ui::Shown& shown : script.shown()) EXPECT_FALSE(shown.text.contains(QLatin1String("Adm1n")));
}

TEST_F(SmallWindows, AuthenticateTargetsTheSelectedComputer) {
  frmMain& main = MainWindow();
  test::inside(main).lstViewNetItems->add({QStringLiteral("WS1"), QStringLiteral("WinNT://CORP/WS1"), 1, {}});
  test::inside(main).lstViewNetItems->add({QStringLiteral("SRV"), QStringLiteral("WinNT://CORP/SRV"), 1, {}});
  // Rows count from 0, so this picks SRV. WS1 comes first so that a window that simply took the
  // first row would show the wrong title.
  main.selectItem(1);
  frmAuthenticate window;
  // Without an argument the target is the selected item, and its bare name SRV gets the leading
  // backslashes that the other test passes in itself.
  window.InitForm();
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Authenticate with \\\\SRV"));
  ui::Script script;
  window.txtUserName->setText(QStringLiteral("CORP\\admin"));
  window.txtPassword->setText(QStringLiteral("Adm1n!"));
  window.cmdLogon->click();
  EXPECT_EQ(window.result(), QDialog::Accepted);
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown().at(0).text.endsWith(QLatin1String("with remote machine \\\\SRV")));
}

// "Authenticate with Remote Machine" opens the window on the computer the
// ping gate reached.
TEST_F(SmallWindows, AuthenticateOpensForTheComputerThePingGateReached) {
  // Has to come before the request, so that open() can answer code 512 with this window.
  app::registerWindows();
  ui::Script script;
  ComputerWindowRequest request;
  request.code = 512;
  request.computer = QStringLiteral("\\\\SRV");
  request.owner = &MainWindow();
  ASSERT_TRUE(computerwindows::open(request));
  // Exactly one entry, and of kind "show": the window opens without blocking the caller, and no
  // message comes with it.
  ASSERT_EQ(script.kinds(), QStringList{QStringLiteral("show")});
  // The window is looked up among the children of the main window, which the request named as
  // owner.
  auto* window = MainWindow().findChild<frmAuthenticate*>();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Authenticate with \\\\SRV"));
  window->close();
}

TEST_F(SmallWindows, ReporterPresetSelectsTheItemAndTicksTheCodesBoxes) {
  // The codes look like bit flags but are matched whole: 3 ticks nothing, although 1 and 2 each
  // tick a box. The box number does not follow the bit either, as 2 gives box 8 and 4 gives box 9.
  // 9999 stands for a fixed set of five boxes.
  const struct {
    qint32 code;
    QList<int> boxes;
  } cases[] = {{0, {}},     {1, {0}},    {2, {8}},    {4, {9}},     {8, {6}},    {16, {7}},
               {32, {5}},   {64, {3}},   {128, {1}},  {256, {2}},   {512, {4}},  {1024, {10}},
               {9999, {1, 2, 3, 4, 10}}, {3, {}},     {-1, {}}};
  for (const auto& c : cases) EXPECT_EQ(modMain::reportPresetBoxes(c.code), c.boxes) << c.code;

  frmMain& main = MainWindow();
  test::inside(main).lstViewNetItems->add({QStringLiteral("WS1"), QStringLiteral("WinNT://CORP/WS1"), 1, {}});
  test::inside(main).lstViewNetItems->add({QStringLiteral("SRV"), QStringLiteral("WinNT://CORP/SRV"), 1, {}});
  main.selectItem(0);
  // Starts from WS1, so SRV afterwards shows that the item was selected even though no hook is set
  // to open the reporter.
  modMain::OpenReporterPreset(QStringLiteral("WinNT://CORP/SRV"), 8);   // nothing installed to open: no failure
  EXPECT_EQ(main.GetSelectedItemText(), QStringLiteral("SRV"));

  QList<QList<int>> opened;
  context().ShowReporterPreset = [&](const QList<int>& boxes) { opened << boxes; };
  // An empty path and a path missing from the list both leave SRV selected, yet the reporter opens
  // each time with the boxes of its code: five for 9999, box 7 for 16.
  modMain::OpenReporterPreset(QString(), 9999);                        // no item: the selection stays
  modMain::OpenReporterPreset(QStringLiteral("WinNT://CORP/GONE"), 16);
  EXPECT_EQ(main.GetSelectedItemText(), QStringLiteral("SRV"));
  EXPECT_EQ(opened, (QList<QList<int>>{{1, 2, 3, 4, 10}, {7}}));
}

TEST(Unscramble, TextsAndRenderPaths) {
  EXPECT_EQ(modMain::HexPairToChar(QStringLiteral("41")), QLatin1Char('A'));
  // The a counts as 0, so the pair is 4 * 16 + 0 = 64, the code of @.
  EXPECT_EQ(modMain::HexPairToChar(QStringLiteral("4a")), QLatin1Char('@'));   // lower case counts as 0
  EXPECT_EQ(modMain::HexPairToChar(QStringLiteral("E9")), QChar(0xE9));
  EXPECT_EQ(modMain::UnscrambleText(QString()), QString());
  // "(objectClass=trustedDomain)" turned into hex, groups of three reordered, reversed.
  const QString plain = QStringLiteral("(objectClass=trustedDomain)");
  QString hex;
  // Upper case matters, since a lower-case digit would be read back as 0.
  for (const QChar c : plain) hex += QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
  QString stored;
  qsizetype i = 0;
  // Moves the last digit of each group to the front: the text begins 286F62 in hex, so 286 becomes
  // 628 and F62 becomes 2F6. The 27 characters make 54 digits, or 18 full groups, so the remainder
  // appended below is empty here.
  for (; i + 3 <= hex.size(); i += 3) stored += QString(hex.at(i + 2)) + hex.at(i) + hex.at(i + 1);
  stored += hex.mid(i);
  // The reversal comes last and covers the whole text, so unscrambling has to undo it before it
  // can restore the groups.
  std::reverse(stored.begin(), stored.end());
  EXPECT_EQ(modMain::UnscrambleText(stored), plain);

  const QStringList paths = modMain::renderPaths();
  EXPECT_EQ(paths, (QStringList{QStringLiteral("Event/System/TimeCreated/@SystemTime"), QStringLiteral("Event/System/Provider/@Name"),
                                QStringLiteral("Event/System/Level"), QStringLiteral("Event/System/Keywords"),
                                QStringLiteral("Event/System/Task"), QStringLiteral("Event/System/EventID"),
                                QStringLiteral("Event/System/Security/@UserID"), QStringLiteral("Event/System/Computer"),
                                QStringLiteral("Event/System/Opcode"), QStringLiteral("Event/System/EventRecordID")}));
  EXPECT_EQ(modMain::UnscrambleRenderPath(QStringLiteral("B6374F165662D5394775273FE5476746651")), QString());   // wrong digit
  EXPECT_EQ(modMain::UnscrambleRenderPath(QStringLiteral("B6374F165662D5394775273FE547674665x")), QString());
  EXPECT_EQ(modMain::UnscrambleRenderPath(QString()), QString());
  // A log that does not exist answers 1, so the caller gets a usable first record number and not
  // an error value.
  EXPECT_EQ(modMain::GetFirstEvtxRecordNumber(QStringLiteral("/no/such.evtx"), QStringLiteral("System")), 1);
}

TEST_F(SmallWindows, BrowserAndGroupPolicies) {
  QStringList opened;
  // Takes the place of the real browser and records each address. It reports success every time,
  // so the message checked below comes from the address being refused before the opener is
  // reached.
  platform::shell::setOpener([&](const QUrl& url) {
    opened << url.toString();
    return true;
  });
  ui::Script script;
  modMain::OpenUrlInBrowser(QStringLiteral("https://www.brightmoorsoft.example/upgrade/?Product=CV"));
  modMain::OpenUrlInBrowser(QStringLiteral("file:///etc/passwd"));   // not a web address
  // Must be taken out before the test ends, because the lambda refers to the local list opened.
  platform::shell::setOpener({});
  EXPECT_EQ(opened, QStringList{QStringLiteral("https://www.brightmoorsoft.example/upgrade/?Product=CV")});
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown().at(0).text.startsWith(QLatin1String("No default browser was found to connect to file:///etc/passwd\n")));

  modMain::BrowseGroupPolicies(QStringLiteral("LDAP://DC1/OU=Sales,DC=corp"), 16);
  // The script has been recording since before the first address, so the group policy dialog is
  // the second entry; its kind "exec" marks it as modal.
  ASSERT_EQ(script.shown().size(), 2u);
  EXPECT_EQ(script.shown().at(1).kind, QStringLiteral("exec"));
  EXPECT_EQ(script.shown().at(1).title, QStringLiteral("Browse and Manage Group Policies..."));
  EXPECT_EQ(modMain::GetDefaultBrowserCommand(), QString());
}

}  // namespace
