// corvana-world run as a program: init, show, export, import, and how it
// refuses bad fixtures and files that are not worlds.
#include "platform/com/selfregistration.h"
#include "platform/world/world.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// The result of one tool run. The -1 default is what stays when the process did not start, timed
// out or crashed, so a check for "not 0" also accepts those cases; the tests that expect a refusal
// therefore look at the message in err or at the exact code as well.
struct Outcome {
  int exitCode = -1;
  QByteArray out, err;
};

// gtest builds a new fixture object for each test, so each test starts in its own empty folder and
// can reuse names such as w.db and small.json without meeting another test's files.
class CorvanaWorld : public ::testing::Test {
protected:
  // Removed with its contents when the fixture is destroyed. World files, fixtures and the tool's
  // data folder all live below it.
  QTemporaryDir dir_;

  QString file(const char* name) const { return dir_.filePath(QLatin1String(name)); }

  // Replaces what the file held before and returns its full path, ready to be passed as an
  // argument. The QFile goes out of scope on return, which flushes and closes it before the tool
  // reads it.
  QString write(const char* name, const QByteArray& text) const {
    QFile f(file(name));
    f.open(QIODevice::WriteOnly);
    f.write(text);
    return f.fileName();
  }

  // Returns the raw bytes, so comparing two reads detects any change in the file, not just a
  // change in what the tool reports about it.
  static QByteArray read(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }

  // Runs the tool with XDG_DATA_HOME inside the test's folder.
  Outcome run(const QStringList& args) const {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without this, a run that names no world would work on the data folder of whoever runs the
    // tests.
    env.insert(QStringLiteral("XDG_DATA_HOME"), file("data"));
    p.setProcessEnvironment(env);
    p.start(QString::fromLocal8Bit(qgetenv("CORVANA_BINARY_DIR")) + QStringLiteral("/bin/corvana-world"), args);
    Outcome r;
    // False on a timeout and also when the program could not be started. The Outcome then keeps -1
    // and empty output.
    if (!p.waitForFinished(120000)) return r;
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -1
    // rather than passed on as a number that could look like success.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
  }

  // The --world option goes in front of the command, so the arguments passed here begin with the
  // command name. Tests that need another world file call run directly.
  Outcome onWorld(const QStringList& args) const { return run(QStringList{QStringLiteral("--world"), file("w.db")} + args); }

  // The JSON that show prints for w.db. Output that does not parse gives an empty object, in which
  // each lookup falls back to its default.
  QJsonObject counts() const {
    const Outcome r = onWorld({QStringLiteral("show")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out).object();
  }
};

// The expected counts in the first test derive from this text. The local computer ADMIN01 is
// counted besides DC1, giving 2 computers; alice is the one user and Staff the one group; Tcpip
// with type 1 counts as a driver, leaving Spooler as the only service. Change this text and those
// numbers must follow.
const QByteArray kSmall = R"({
  "local": { "computer": "ADMIN01", "domain": "CORP" },
  "domains": [ { "netbios": "CORP", "kind": "nt4", "controllers": ["DC1"],
                 "accounts": [ { "name": "alice" }, { "name": "Staff", "kind": "global", "members": ["alice"] } ] } ],
  "computers": [ { "name": "DC1", "os": "4.0",
                   "services": [ { "name": "Spooler", "state": 4 }, { "name": "Tcpip", "type": 1 } ],
                   "logs": [ { "name": "System", "records": [ { "eventId": 6005 }, { "eventId": 6006 } ] } ],
                   "registry": { "HKLM\\SOFTWARE\\A": { "V": 1 } } } ]
})";

// Adds one computer with one share to a world built from kSmall. The share type is one more than a
// signed 32-bit integer can hold, so it has to be read as a wider or unsigned number.
const QByteArray kMore = R"({ "computers": [ { "name": "WS9", "shares": [ { "name": "C$", "type": 2147483648 } ] } ] })";

}  // namespace

TEST_F(CorvanaWorld, InitShowExportAndImport) {
  const QString small = write("small.json", kSmall);
  ASSERT_EQ(onWorld({QStringLiteral("init"), QStringLiteral("--from"), small}).exitCode, 0);

  QJsonObject c = counts();
  struct Case { const char* name; int want; } cases[] = {
      {"domains", 1}, {"users", 1}, {"groups", 1}, {"computers", 2}, {"services", 1}, {"drivers", 1},
      {"logs", 1}, {"logRecords", 2}, {"registryKeys", 3}, {"registryValues", 1}, {"shares", 0},
  };
  // The default of -1 separates a missing entry from a real zero: shares is expected to be 0, and
  // a plain toInt() would accept its absence.
  for (const auto& k : cases) EXPECT_EQ(c.value(QLatin1String(k.name)).toInt(-1), k.want) << k.name;

  // Export to a file and to standard output give the same document, and it builds the same world.
  const Outcome toStdout = onWorld({QStringLiteral("export")});
  ASSERT_EQ(toStdout.exitCode, 0) << toStdout.err.toStdString();
  ASSERT_EQ(onWorld({QStringLiteral("export"), file("out.json")}).exitCode, 0);
  EXPECT_EQ(read(file("out.json")), toStdout.out);
  ASSERT_EQ(run({QStringLiteral("--world"), file("copy.db"), QStringLiteral("init"), QStringLiteral("--from"), file("out.json")}).exitCode, 0);
  // Byte equality after a round trip requires export to write things in a stable order that does
  // not depend on how the world was built.
  EXPECT_EQ(run({QStringLiteral("--world"), file("copy.db"), QStringLiteral("export")}).out, toStdout.out);

  ASSERT_EQ(onWorld({QStringLiteral("import"), write("more.json", kMore)}).exitCode, 0);
  c = counts();
  EXPECT_EQ(c.value(QLatin1String("computers")).toInt(), 3);
  EXPECT_EQ(c.value(QLatin1String("shares")).toInt(), 1);

  // A second import of the same network conflicts and adds nothing.
  const Outcome again = onWorld({QStringLiteral("import"), file("more.json")});
  EXPECT_NE(again.exitCode, 0);
  EXPECT_TRUE(again.err.contains("computers[0]: UNIQUE constraint failed")) << again.err.toStdString();
  // Compares the whole object, so a partly applied import would show up in whichever count it
  // changed.
  EXPECT_EQ(counts(), c);
}

TEST_F(CorvanaWorld, InitWithoutAFixtureBuildsTheDemoInTheConsolesFolder) {
  // No --world here, so the tool picks the default place, which run has moved to the data folder
  // inside dir_.
  const Outcome r = run({QStringLiteral("init")});
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  const Outcome show = run({QStringLiteral("show")});
  ASSERT_EQ(show.exitCode, 0) << show.err.toStdString();
  EXPECT_TRUE(QFile::exists(file("data") + QStringLiteral("/corvana/world.db")));
  EXPECT_GT(QJsonDocument::fromJson(show.out).object().value(QLatin1String("users")).toInt(), 100);
}

TEST_F(CorvanaWorld, BadFixturesNameThePlaceAndLeaveTheWorldAlone) {
  ASSERT_EQ(onWorld({QStringLiteral("init"), QStringLiteral("--from"), write("small.json", kSmall)}).exitCode, 0);
  const QByteArray before = read(file("w.db"));
  struct Case { const char* name; QByteArray text; const char* message; } cases[] = {
      {"syntax.json", "{\n  \"computers\": [\n    { \"name\": \"A\" ,, }\n  ]\n}\n", "syntax.json:3:"},
      {"type.json", R"({ "computers": [ { "name": "A", "services": [ { "name": "s", "state": "running" } ] } ] })",
       "computers[0].services[0].state: expected a number"},
      {"array.json", "[1, 2]", "a fixture is one JSON object"},
  };
  for (const auto& k : cases) {
    const QString fixture = write(k.name, k.text);
    // init needs --force because w.db exists already; without it the run would be refused for that
    // reason and the fixture's own error would not be reached.
    for (const QStringList& args : {QStringList{QStringLiteral("init"), QStringLiteral("--force"), QStringLiteral("--from"), fixture},
                                    QStringList{QStringLiteral("import"), fixture}}) {
      const Outcome r = onWorld(args);
      EXPECT_NE(r.exitCode, 0) << k.name;
      EXPECT_TRUE(r.err.contains(k.message)) << k.name << ": " << r.err.toStdString();
      EXPECT_EQ(read(file("w.db")), before) << k.name;
    }
  }
  // A new world from a bad fixture leaves no file behind.
  EXPECT_NE(run({QStringLiteral("--world"), file("new.db"), QStringLiteral("init"), QStringLiteral("--from"), file("type.json")}).exitCode, 0);
  // The trailing wildcard also catches files named after the database, such as the -wal and
  // -journal files SQLite puts beside it.
  EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral("new.db*")}, QDir::Files), QStringList());
}

TEST_F(CorvanaWorld, FilesThatAreNotWorldsAreRefusedAndUntouched) {
  const QByteArray text = "my tax return, not a world\n";
  // Written under the name w.db so that onWorld points each command at it.
  const QString foreign = write("w.db", text);
  const QString small = write("small.json", kSmall);
  for (const QStringList& args : {QStringList{QStringLiteral("show")}, QStringList{QStringLiteral("export")},
                                  QStringList{QStringLiteral("import"), small},
                                  QStringList{QStringLiteral("init"), QStringLiteral("--from"), small}}) {
    const Outcome r = onWorld(args);
    EXPECT_NE(r.exitCode, 0) << args.join(' ').toStdString();
    EXPECT_TRUE(r.err.contains("is not a Corvana world file")) << r.err.toStdString();
    EXPECT_EQ(read(foreign), text);
  }
  // An unknown command exits with 2, apart from the 1 that the tests below expect when a known
  // command is refused.
  EXPECT_EQ(run({QStringLiteral("frobnicate")}).exitCode, 2);
}

TEST_F(CorvanaWorld, ExportRefusesToWriteOverTheWorldItself) {
  ASSERT_EQ(onWorld({QStringLiteral("init"), QStringLiteral("--from"), write("small.json", kSmall)}).exitCode, 0);
  ASSERT_TRUE(QFile::link(file("w.db"), file("alias.db")));
  const QByteArray before = read(file("w.db"));
  // Four ways to reach the world: its plain path, the same path with a redundant "./", a link to
  // it, and the name of SQLite's write-ahead log. Comparing path strings would catch only the
  // first.
  for (const QString& target : {file("w.db"), dir_.path() + QStringLiteral("/./w.db"), file("alias.db"), file("w.db-wal")}) {
    const Outcome r = onWorld({QStringLiteral("export"), target});
    EXPECT_EQ(r.exitCode, 1) << target.toStdString();
    EXPECT_TRUE(r.err.contains("is the world itself")) << r.err.toStdString();
    EXPECT_EQ(read(file("w.db")), before);
  }
  EXPECT_EQ(counts().value(QLatin1String("users")).toInt(), 1);
}

// init replaces a world only when nobody else uses it and it may be written;
// a refused or failed init leaves the world as it was and no building file.
TEST_F(CorvanaWorld, InitRefusesWriteProtectedAndBusyWorlds) {
  const QString small = write("small.json", kSmall);
  ASSERT_EQ(onWorld({QStringLiteral("init"), QStringLiteral("--from"), small}).exitCode, 0);
  const QStringList init{QStringLiteral("init"), QStringLiteral("--force"), QStringLiteral("--from"), small};
  const QByteArray before = read(file("w.db"));

  ASSERT_TRUE(QFile::setPermissions(file("w.db"), QFile::ReadOwner | QFile::ReadGroup));
  Outcome r = onWorld(init);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("is write-protected")) << r.err.toStdString();
  // Write permission is given back so that the next refusal can only come from the world being
  // open.
  ASSERT_TRUE(QFile::setPermissions(file("w.db"), QFile::ReadOwner | QFile::WriteOwner));

  // The test process itself plays the other program: it holds the world open while the tool runs
  // as a child.
  ASSERT_TRUE(platform::world::open(file("w.db")));
  EXPECT_EQ(platform::world::localComputerName(), QStringLiteral("ADMIN01"));
  r = onWorld(init);
  // Closed before the results are checked, because the last init in this test must find the world
  // free.
  platform::world::close();
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(r.err.contains("is open in another program")) << r.err.toStdString();

  EXPECT_EQ(read(file("w.db")), before);
  EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral("*.building*")}, QDir::Files), QStringList());
  EXPECT_EQ(onWorld(init).exitCode, 0);   // once nobody holds it
}

// An existing world is replaced only when asked to, and the components
// registered in it stay registered.
TEST_F(CorvanaWorld, InitReplacesAWorldOnlyWithForceAndKeepsItsRegistrations) {
  const QString small = write("small.json", kSmall);
  ASSERT_EQ(onWorld({QStringLiteral("init"), QStringLiteral("--from"), small}).exitCode, 0);
  const QString server = QString::fromLocal8Bit(qgetenv("CORVANA_BINARY_DIR")) + QStringLiteral("/bin/com-test-server");
  QProcess regsvr;
  regsvr.start(QString::fromLocal8Bit(qgetenv("CORVANA_BINARY_DIR")) + QStringLiteral("/bin/corvana-regsvr"),
               {QStringLiteral("--world"), file("w.db"), server});
  ASSERT_TRUE(regsvr.waitForFinished(60000));
  ASSERT_EQ(regsvr.exitCode(), 0) << regsvr.readAllStandardOutput().toStdString();
  // Makes the old world differ from what small.json builds: 3 computers now, 2 after a real
  // replacement. The counts below thus tell whether init replaced the world.
  ASSERT_EQ(onWorld({QStringLiteral("import"), write("more.json", kMore)}).exitCode, 0);

  const Outcome refused = onWorld({QStringLiteral("init"), QStringLiteral("--from"), small});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_TRUE(refused.err.contains("a world is already there")) << refused.err.toStdString();
  EXPECT_EQ(counts().value(QLatin1String("computers")).toInt(), 3);

  const Outcome replaced = onWorld({QStringLiteral("init"), QStringLiteral("--force"), QStringLiteral("--from"), small});
  ASSERT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
  EXPECT_EQ(counts().value(QLatin1String("computers")).toInt(), 2);
  ASSERT_TRUE(platform::world::open(file("w.db")));
  const QStringList servers = platform::com::registeredServerFiles();
  platform::world::close();
  // The registration is looked up by canonical path, with links and relative parts resolved, so a
  // build folder reached through a link still matches.
  EXPECT_TRUE(servers.contains(QFileInfo(server).canonicalFilePath())) << servers.join(' ').toStdString();
}

// On a full disk the tools say so (needs a small private file system, so root).
TEST_F(CorvanaWorld, AFullDiskIsCalledAFullDisk) {
  ASSERT_EQ(onWorld({QStringLiteral("init"), QStringLiteral("--from"), write("small.json", kSmall)}).exitCode, 0);
  const QString tool = QString::fromLocal8Bit(qgetenv("CORVANA_BINARY_DIR")) + QStringLiteral("/bin/corvana-world");
  const QString disk = file("disk");
  ASSERT_TRUE(QDir().mkpath(disk));
  // The world is built on the normal disk and copied in, then dd writes until no space is left. dd
  // ends with an error at that point, so "; true" keeps the && chain going to show. Each echo
  // records the exit code of the command before it, and the closing ls lists what init left
  // behind. A failed mount exits with 77, which leads to the skip below.
  const QString script = QStringLiteral(
      "mount -t tmpfs -o size=2m tmpfs '%1' || exit 77; cp '%2' '%1/w.db' && (dd if=/dev/zero of='%1/fill' bs=4k 2>/dev/null; true) && "
      "'%3' --world '%1/w.db' show; echo \"show=$?\"; '%3' --world '%1/new.db' init --from '%4'; echo \"init=$?\"; ls '%1'")
      .arg(disk, file("w.db"), tool, file("small.json"));
  QProcess p;
  // unshare -m gives the shell its own mount namespace, so the tmpfs is not seen outside and
  // disappears when the script ends.
  p.start(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script});
  ASSERT_TRUE(p.waitForFinished(120000));
  if (p.exitCode() != 0 && p.exitCode() != 1) GTEST_SKIP() << "no private file system here: " << p.readAllStandardError().toStdString();
  const QByteArray out = p.readAllStandardOutput(), err = p.readAllStandardError();
  EXPECT_TRUE(out.contains("show=1")) << out.toStdString();
  EXPECT_TRUE(out.contains("init=1")) << out.toStdString();
  EXPECT_FALSE(err.contains("not a Corvana world")) << err.toStdString();
  // Once from show and once from init.
  EXPECT_EQ(err.count("the disk is full"), 2) << err.toStdString();
  EXPECT_FALSE(out.contains(".building")) << out.toStdString();
}

// A damaged world gets one line naming the file and what is wrong, never an
// abort nor a statement of the schema.
TEST_F(CorvanaWorld, DamagedWorldsAreReportedInOneLine) {
  ASSERT_EQ(onWorld({QStringLiteral("init"), QStringLiteral("--from"), write("small.json", kSmall)}).exitCode, 0);
  QFile::copy(file("w.db"), file("pages.db"));
  QFile::copy(file("w.db"), file("table.db"));
  {
    QFile f(file("pages.db"));
    // ReadWrite keeps the existing content; WriteOnly alone would truncate the file.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Leaves the first 32768 bytes intact, so the file still starts as a SQLite database, then
    // overwrites 4096 bytes at every 16384. In a file of 65536 bytes that hits offsets 32768 and
    // 49152; the bound stops the loop before a write could make the file longer.
    for (qint64 at = 2 * 16384; at + 4096 <= f.size(); at += 16384) {
      f.seek(at);
      f.write(QByteArray(4096, 'Z'));
    }
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(QFile::encodeName(file("table.db")).constData(), &db), SQLITE_OK);
  // The other kind of damage: the file remains a sound SQLite database, but a table the tool reads
  // is gone, so the failure comes from the query rather than from the pages.
  EXPECT_EQ(sqlite3_exec(db, "DROP TABLE shares", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  for (const char* name : {"pages.db", "table.db"}) {
    for (const QStringList& command : {QStringList{QStringLiteral("show")}, QStringList{QStringLiteral("export")},
                                       QStringList{QStringLiteral("export"), file("out.json")}}) {
      const Outcome r = run(QStringList{QStringLiteral("--world"), file(name)} + command);
      EXPECT_EQ(r.exitCode, 1) << name << " " << command.join(' ').toStdString() << r.err.toStdString();
      EXPECT_TRUE(r.err.startsWith("corvana-world: the world " + file(name).toUtf8() + " is damaged: ")) << r.err.toStdString();
      EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
      EXPECT_FALSE(r.err.contains("SELECT")) << r.err.toStdString();
      // Export must not print the part it managed to read before meeting the damage, since a
      // caller could take that for a complete document.
      EXPECT_TRUE(r.out.isEmpty()) << name;
    }
  }
  // Checked after both worlds have been tried: a failed export to a file must not leave one
  // behind, not even a partial one.
  EXPECT_FALSE(QFile::exists(file("out.json")));
}
