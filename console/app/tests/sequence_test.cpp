// The start-up sequence on a small network: the first run, the "CONFIG"
// word, the pauses, the splash window's steps and messages, and the order of
// the platform calls.
#include "console/app/frmstartup.h"
#include "console/app/modmain.h"
#include "console/core/settingsstore.h"
#include "console/core/version.h"

#include "common/didovov.h"
#include "console/app/tests/consoletest.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "console/main-window/tests/mainwindowpeer.h"
#include "platform/registry/regtools.h"
#include "platform/runtime/clock.h"
#include "platform/ui/script.h"
#include "platform/world/internal.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace reg = platform::registry;
namespace ui = platform::ui;
namespace world = platform::world;

namespace {

// Runs modMain::Main and the frmStartup window against a simulated NT4 domain and checks what a
// user would notice: the configuration dialog, messages, progress, labels and the domain list. The
// fixture opens this world, installs the default settings, puts a counter in place of the dialog
// and supplies a fake clock. start() drives the whole sequence; other tests build frmStartup
// directly, either as the splash followed by StartupInitialization(), or with true as the about
// box. Settings and world have to be in place before StartupInitialization() runs.
constexpr const char* kNetwork = R"({
  "local": { "computer": "ADMIN01", "domain": "CORP", "user": "admin" },
  "domains": [ { "netbios": "CORP", "kind": "nt4", "controllers": ["DC1"],
                 "accounts": [ { "name": "admin" }, { "name": "clerk" },
                               { "name": "Domain Admins", "kind": "global", "members": ["admin"] },
                               { "name": "Administrators", "kind": "local", "members": ["Domain Admins"] } ] },
               { "netbios": "SALES", "kind": "workgroup" } ],
  "computers": [ { "name": "ADMIN01", "os": "5.1", "domain": "CORP" }, { "name": "DC1", "os": "4.0", "domain": "CORP" } ]
})";

class Sequence : public test::ConsoleTest {
protected:
  // Installing the defaults does not use up the first run: the first start() after it still opens
  // the configuration. The hook captures this and only counts, so no dialog waits for input.
  Sequence() : ConsoleTest(kNetwork) {
    settingsstore::installDefaults();
    context().ShowLoadConfiguration = [this] { ++configurationShown_; };
  }

  // Runs the start-up on the open world and answers whether it succeeded.
  bool start(const QStringList& args = {}) {
    // Emptied first, so that world::calls() afterwards holds the calls of this start alone, which
    // the order test relies on.
    world::clearCalls();
    return modMain::Main(QStringList{QStringLiteral("--world"), world::currentPath()} + args);
  }

  QString stored(const char* name) {
    return Didovov::DeNullString(Didovov::GetKeyValue(kProductKey, QString::fromLatin1(name)));
  }

  // The main window's domain chooser, when the window has none of its own.
  QComboBox* addDomainChooser() {
    // An existing chooser is reused, so that a lookup by object name cannot meet two of them. A
    // new one is owned by the main window, its parent; the caller must not delete it.
    if (auto* own = MainWindow().findChild<QComboBox*>(QStringLiteral("lstDomains"))) return own;
    auto* domains = new QComboBox(&MainWindow());
    domains->setObjectName(QStringLiteral("lstDomains"));
    return domains;
  }

  // Lives in the fixture rather than the context, so the count carries on across restart().
  int configurationShown_ = 0;
  // Makes the upgrade stamp predictable and records the pauses, so they can be counted and summed.
  platform::runtime::FakeClock clock_{QDateTime(QDate(2008, 3, 5), QTime(7, 4, 9))};
};

TEST_F(Sequence, FirstRunShowsTheConfigurationOnceAndStampsTheDay) {
  ui::Script script;
  ASSERT_TRUE(start());
  EXPECT_EQ(configurationShown_, 1);
  EXPECT_EQ(stored("Created"), QStringLiteral("1"));
  // The stamp is month, day, year, hour, minute and second without leading zeros: 5 March 2008,
  // 07:04:09 gives 3_5_2008_7_4_9.
  EXPECT_EQ(stored("LastUpgradeCheck"), QStringLiteral("3_5_2008_7_4_9"));
  EXPECT_EQ(clock_.sleeps(), 3);             // the three pauses of the splash
  EXPECT_EQ(clock_.sleptMilliseconds(), 300);

  restart();
  // The hook is set anew after restart(); without it the counter could not tell a skipped dialog
  // from a lost hook.
  context().ShowLoadConfiguration = [this] { ++configurationShown_; };
  ASSERT_TRUE(start());
  EXPECT_EQ(configurationShown_, 1);          // not a first run any more
  ASSERT_TRUE(start({QStringLiteral("config")}));
  EXPECT_EQ(configurationShown_, 2);          // the word alone opens it
  // The word is compared whole and without regard to case: "config" opens the dialog, while
  // "reconfigure", which merely contains it, leaves the count at 2.
  ASSERT_TRUE(start({QStringLiteral("reconfigure")}));
  EXPECT_EQ(configurationShown_, 2);
}

// The two reasons add up: the first run opens the dialog once and the word opens it again, instead
// of one standing in for the other.
TEST_F(Sequence, ConfigWordOnAFirstRunShowsTheDialogTwice) {
  ui::Script script;
  ASSERT_TRUE(start({QStringLiteral("CONFIG")}));
  EXPECT_EQ(configurationShown_, 2);
}

TEST_F(Sequence, PlatformCallsComeInTheirOrder) {
  ui::Script script;
  addDomainChooser();
  ASSERT_TRUE(start());
  QStringList calls;
  for (const world::CallRecord& c : world::calls()) calls << c.call;
  // indexOf gives the first occurrence, or -1 for a call that was not made. The checks for 0 or
  // more must come before the comparisons, since -1 would pass as "earlier" than any real
  // position.
  const qsizetype version = calls.indexOf(QStringLiteral("GetVersionEx"));
  const qsizetype name = calls.indexOf(QStringLiteral("GetComputerName"));
  const qsizetype browse = calls.indexOf(QStringLiteral("NetServerEnum"));
  ASSERT_GE(version, 0) << calls.join(u' ').toStdString();
  ASSERT_GE(name, 0);
  ASSERT_GE(browse, 0) << calls.join(u' ').toStdString();
  EXPECT_LT(version, name);    // the version tests, then the splash's computer name
  EXPECT_LT(name, browse);     // then the domain list
}

TEST_F(Sequence, SplashStepsAndRightsMessages) {
  // Progress ends at 2 without the rights check and at 3 when the check succeeds; a failed check
  // leaves it at 2 and shows one message. The user admin has the rights indirectly, through Domain
  // Admins inside the local group Administrators, while clerk is in neither group.
  const struct {
    bool checkForAdmin;
    const char* user;
    int progress;
    const char* message;
  } cases[] = {
      {false, "admin", 2, nullptr},
      {true, "admin", 3, nullptr},
      {true, "clerk", 2, "Corvana can not verify that user clerk has administrative rights on \\\\DC1."},
  };
  for (const auto& c : cases) {
    context().settings.CheckForAdmin = c.checkForAdmin;
    // Only the logged-on user changes between rows: the replaced text occurs once in the network,
    // as the accounts use "name" and not "user". The variable keeps the row's world open while the
    // splash works.
    const auto network = test::worldFromJson(QByteArray(kNetwork).replace("\"user\": \"admin\"", QByteArray("\"user\": \"") + c.user + "\"").constData());
    // Exists before the splash, so that a message raised during StartupInitialization() is
    // recorded here.
    ui::Script script;
    frmStartup splash;
    splash.StartupInitialization();
    SCOPED_TRACE(c.user);
    if (!c.message) {
      EXPECT_TRUE(script.shown().empty());
    } else {
      ASSERT_EQ(script.shown().size(), 1u);
      EXPECT_EQ(script.shown().at(0).icon, ui::vbCritical);
      EXPECT_TRUE(script.shown().at(0).text.startsWith(QString::fromLatin1(c.message))) << script.shown().at(0).text.toStdString();
      EXPECT_TRUE(script.shown().at(0).text.endsWith(QLatin1String("in the Corvana Preferences dialog.")));
    }
    EXPECT_EQ(splash.prgInspector->value(), c.progress);
    EXPECT_TRUE(splash.cmdClose->isHidden());
  }
}

TEST_F(Sequence, TheUserIsTheControlsLoggedOnUserOrElseTheSystemsOne) {
  frmStartup about(true);
  // With the control present the name carries its domain; the box built after the control is gone
  // shows the bare user name.
  EXPECT_EQ(about.lblStartupInfo0->text(), QStringLiteral("Username: CORP\\admin"));

  // Without the control: the system's user name, and no domain to check the rights in.
  context().host.NetX = platform::com::Object();
  frmStartup without(true);
  EXPECT_EQ(without.lblStartupInfo0->text(), QStringLiteral("Username: admin"));
  // Switched on only now, with the control gone. The check then stops at the missing domain, so
  // its message differs from the one clerk gets, where the domain is known but the rights are not.
  context().settings.CheckForAdmin = true;
  ui::Script script;
  frmStartup splash;
  splash.StartupInitialization();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown().at(0).text.startsWith(QLatin1String("Corvana can not verify the domain which user admin is located in.")))
      << script.shown().at(0).text.toStdString();
}

TEST_F(Sequence, AboutBoxNamesTheProgramAndSaysWhatItIsInLightText) {
  frmStartup about(true);
  const auto* name = about.findChild<QLabel*>(QStringLiteral("lblProductName"));
  const auto* text = about.findChild<QLabel*>(QStringLiteral("lblAbout"));
  // findChild gives null for a name it does not find, so this must hold before the labels are
  // used.
  ASSERT_TRUE(name && text);
  EXPECT_EQ(name->text(), QStringLiteral("Corvana"));
  EXPECT_TRUE(text->text().contains(QLatin1String("administration console")));
  // On the dark background every text is light.
  for (const QLabel* label : {name, text, static_cast<const QLabel*>(about.lblVersion)})
    EXPECT_GT(label->palette().color(QPalette::WindowText).lightness(), 200) << label->objectName().toStdString();
}

TEST_F(Sequence, AboutBoxClosesOnAClickTheSplashDoesNot) {
  frmStartup about(true);
  EXPECT_TRUE(about.prgInspector->isHidden());
  EXPECT_TRUE(about.lblProgress->isHidden());
  EXPECT_FALSE(about.cmdClose->isHidden());
  EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version:  ") + kProgramVersion);
  EXPECT_EQ(about.lblStartupInfo1->text(), QStringLiteral("Computer: ADMIN01"));
  about.show();
  QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  // sendEvent delivers the event before it returns, so the result and visibility can be checked at
  // once. The same event goes to the splash below, which shows that the difference lies in the
  // window and not in the click.
  QCoreApplication::sendEvent(&about, &release);
  EXPECT_EQ(about.result(), QDialog::Accepted);
  EXPECT_FALSE(about.isVisible());

  frmStartup splash;
  splash.show();
  QCoreApplication::sendEvent(&splash, &release);
  EXPECT_TRUE(splash.isVisible());
}

TEST_F(Sequence, StartupDomainIsChosenByItsExactName) {
  QComboBox* domains = addDomainChooser();
  domains->clear();
  domains->addItems({QStringLiteral("OTHER"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
  // An index of -1 stands for "wherever CORP landed". The wrong case "corp" matches nothing and
  // falls back to entry 0, while Z is found at 3 although it was in the list before the start and
  // is no domain of the network.
  const struct {
    const char* startup;
    int index;
  } cases[] = {{"CORP", -1}, {"corp", 0}, {"Z", 3}};
  for (const auto& c : cases) {
    context().settings.StartupDomain = QString::fromLatin1(c.startup);
    frmStartup splash;
    splash.StartupInitialization();
    // The network's two names overwrite the first two entries; the others stay.
    EXPECT_EQ(domains->count(), 4);
    const int corp = domains->findText(QStringLiteral("CORP"));
    EXPECT_EQ(domains->currentIndex(), c.index < 0 ? corp : c.index) << c.startup;
  }
  EXPECT_EQ(domains->itemText(3), QStringLiteral("Z"));
}

TEST_F(Sequence, StartupDomainListGoesThroughTheMainWindowsBranches) {
  frmMain& main = MainWindow();
  // Without the filter the two domains overwrite W and X, and Y and Z stay, so four entries
  // remain. With it the old entries go and CORP stands alone; SALES is dropped.
  const struct {
    bool viewOnlyTrusted;
    QStringList entries;
  } cases[] = {
      {false, {QStringLiteral("CORP"), QStringLiteral("SALES"), QStringLiteral("Y"), QStringLiteral("Z")}},
      {true, {QStringLiteral("CORP")}},   // the start-up domain and the domains that trust it, and nothing else
  };
  for (const auto& c : cases) {
    context().settings.ViewOnlyTrusted = c.viewOnlyTrusted;
    context().settings.StartupDomain = QStringLiteral("CORP");
    // Reset in each pass, so that true at the end proves this pass selected the domain and is not
    // left over from the one before.
    context().domain.IsDomainSelected = false;
    // Refilled with the same four entries each time, because the filtered pass shortens the list.
    test::inside(main).lstDomains->clear();
    test::inside(main).lstDomains->addItems({QStringLiteral("W"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    frmStartup splash;
    splash.StartupInitialization();
    QStringList entries;
    for (int i = 0; i < test::inside(main).lstDomains->count(); ++i) entries << test::inside(main).lstDomains->itemText(i);
    EXPECT_EQ(entries, c.entries) << c.viewOnlyTrusted;
    // Choosing the start-up entry made it the current domain.
    EXPECT_EQ(test::inside(main).lstDomains->currentText(), QStringLiteral("CORP"));
    EXPECT_TRUE(context().domain.IsDomainSelected) << c.viewOnlyTrusted;
    EXPECT_EQ(test::inside(main).lblDomain->text(), QStringLiteral("Domain:"));
  }
}

}  // namespace
