// Start-up of the console: which world it opens, and what the user sees when
// it cannot.
#include "console/app/consoleworld.h"
#include "console/app/modmain.h"
#include "console/core/consolecontext.h"

#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "platform/ui/script.h"
#include "platform/world/world.h"
#include "testsupport/testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ui = platform::ui;
namespace world = platform::world;

namespace {

// The local computer name ADMIN01 is what the tests read back to tell that the world opened was
// made from this fixture.
const char* kSmallWorld = R"({
  "local": { "computer": "ADMIN01", "domain": "CORP" },
  "domains": [ { "netbios": "CORP", "dns": "corp.test", "dn": "DC=corp,DC=test", "sid": "S-1-5-21-1-2-3",
                 "kind": "ad", "mode": 16, "controllers": ["DC1"],
                 "accounts": [ { "name": "Administrator", "password": "secret" } ] } ],
  "computers": [ { "name": "WS1", "roles": ["workstation"], "domain": "CORP" } ]
})";

class Startup : public ::testing::Test {
protected:
  static void SetUpTestSuite() { test::ensureApplication(); }
  // The world functions take no handle, so the open world is shared by the whole process. Closing
  // it here also covers a test that an ASSERT ended early, and the next test starts with none
  // open.
  void TearDown() override { world::close(); }

  // A world file made from the small fixture, closed again.
  QString smallWorldFile() {
    // Without the close, the path checks after start-up could be met by the world this helper
    // opened rather than by the one Main opens.
    small_ = test::worldFromJson(kSmallWorld);
    world::close();
    return small_->path();
  }

  // WriteOnly truncates, so writing a name a second time replaces its content. QFile's destructor
  // closes the file on return, before a caller passes the path on.
  QString write(const QString& name, const QByteArray& content) {
    QFile file(dir_.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return file.fileName();
  }

  // Each test has its own empty folder, so names such as missing.db are sure to be absent at
  // first.
  QTemporaryDir dir_;
  std::unique_ptr<test::World> small_;
};

TEST_F(Startup, ShowsTheMainWindowOnTheWorldAsked) {
  const QString path = smallWorldFile();
  ui::Script script;
  ConsoleContext context;
  ASSERT_TRUE(modMain::Main({QStringLiteral("--world"), path}));
  // Asked before MainWindow() is called, so the answer can only come from what Main did.
  ASSERT_TRUE(isMainWindowLoaded());
  const frmMain* window = &MainWindow();
  EXPECT_EQ(window->objectName(), QStringLiteral("frmMain"));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Corvana"));
  EXPECT_TRUE(window->isVisible());
  // The exact list also rules out a message box: the start-up form, then the main window, and
  // nothing else.
  EXPECT_EQ(script.kinds(), (QStringList{QStringLiteral("show"), QStringLiteral("show")}));
  EXPECT_EQ(script.shown().at(0).text, QStringLiteral("frmStartup"));
  EXPECT_EQ(script.shown().at(1).text, QStringLiteral("frmMain"));
  EXPECT_EQ(world::currentPath(), path);
  EXPECT_EQ(world::localComputerName(), QStringLiteral("ADMIN01"));
}

TEST_F(Startup, FailuresAreToldInAMessageBox) {
  const QString notAWorld = write(QStringLiteral("notes.txt"), "just text");
  const struct {
    QStringList args;
    const char* inText;
  } cases[] = {
      {{"--world", dir_.filePath("missing.db")}, "does not exist"},
      {{"--world", notAWorld}, "cannot be opened"},
      {{"--world"}, "Usage: corvan"},
      {{"--verbose"}, "Unknown option --verbose"},
  };
  for (const auto& c : cases) {
    // Script and context are made anew for each case, so the count of one below belongs to this
    // case alone.
    ui::Script script;
    ConsoleContext context;
    EXPECT_FALSE(modMain::Main(c.args));
    EXPECT_FALSE(isMainWindowLoaded());
    // An ASSERT, because front() on an empty list is undefined.
    ASSERT_EQ(script.shown().size(), 1u);
    const ui::Shown& box = script.shown().front();
    EXPECT_EQ(box.kind, QStringLiteral("MsgBox"));
    EXPECT_EQ(box.title, QStringLiteral("Corvana"));
    EXPECT_EQ(box.icon, ui::vbCritical);
    EXPECT_TRUE(box.text.contains(QLatin1String(c.inText))) << box.text.toStdString();
    EXPECT_FALSE(world::isOpen());
  }
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath("missing.db")));   // never created behind the user's back
  QFile notes(notAWorld);
  ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
  EXPECT_EQ(notes.readAll(), QByteArray("just text"));             // nor overwritten
}

// A world whose pages fail the check is named as damaged; the start-up goes
// no further (it would take the settings it cannot read for a first run).
TEST_F(Startup, ADamagedWorldIsSaidToBeDamaged) {
  const QString path = smallWorldFile();
  {
    // The inner block closes the file, and so flushes the garbage, before Main opens it.
    QFile f(path);
    // ReadWrite keeps the existing content, where WriteOnly would truncate the file and lose the
    // two pages to be kept.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Garbage over every page after the first two (the file's pages are 16 KiB).
    const qint64 size = f.size();
    // Writing starts at byte 32768 and runs to the old end, so the size stays the same and the
    // start of the file still looks like a world.
    f.seek(2 * 16384);
    f.write(QByteArray(size - 2 * 16384, '\x5a'));
  }
  ui::Script script;
  ConsoleContext context;
  EXPECT_FALSE(modMain::Main({QStringLiteral("--world"), path}));
  EXPECT_FALSE(isMainWindowLoaded());
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown().front().kind, QStringLiteral("MsgBox"));
  EXPECT_TRUE(script.shown().front().text.contains(QStringLiteral("The world %1 is damaged: ").arg(path))) << script.shown().front().text.toStdString();
  EXPECT_FALSE(world::isOpen());
}

TEST_F(Startup, OwnWorldIsCreatedFromTheSeedOnFirstStartOnly) {
  // The folders data/corvana do not exist yet, so success also shows that they are created along
  // with the file.
  const OwnWorld own{dir_.filePath(QStringLiteral("data/corvana/world.db")),
                     write(QStringLiteral("demo.json"), kSmallWorld)};
  QString error;
  // With no world asked for by path, the own world is the one opened, as the check on
  // currentPath() shows.
  ASSERT_TRUE(openConsoleWorld(QString(), own, error)) << error.toStdString();
  EXPECT_EQ(world::currentPath(), own.path);
  EXPECT_EQ(world::localComputerName(), QStringLiteral("ADMIN01"));
  world::close();

  // A second start opens the same file; a changed seed does not matter any more.
  const QDateTime created = QFileInfo(own.path).lastModified();
  // The seed path in own still names this file, so reading it again would make the second start
  // fail, as bad.json does in the next test.
  write(QStringLiteral("demo.json"), "{ broken");
  ASSERT_TRUE(openConsoleWorld(QString(), own, error)) << error.toStdString();
  EXPECT_EQ(QFileInfo(own.path).lastModified(), created);
}

TEST_F(Startup, OwnWorldIsNotCreatedFromABadSeed) {
  const struct {
    QString seed;
    const char* inError;
  } cases[] = {
      {QString(), "was not found"},
      {dir_.filePath(QStringLiteral("none.json")), "was not found"},
      {write(QStringLiteral("bad.json"), "{ \"local\": "), "cannot be read"},
  };
  for (const auto& c : cases) {
    // The cases share one path. A file left by one case would be found by the next and hide its
    // seed error, so its absence is checked each time.
    const OwnWorld own{dir_.filePath(QStringLiteral("own/world.db")), c.seed};
    QString error;
    EXPECT_FALSE(openConsoleWorld(QString(), own, error));
    EXPECT_TRUE(error.contains(QLatin1String(c.inError))) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(own.path));
  }
}

}  // namespace
