// corvana-regsvr and corvana-call against a fixture world: registration of
// both kinds of server, one call per process, a script on one object.
#include "testsupport/testsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const char kFixture[] = R"({
  "local": {"computer": "ADMIN01", "domain": "WORKGROUP", "user": "admin"},
  "computers": [{"name": "ADMIN01", "os": "6.0"}]
})";

using test::Outcome;

Outcome run(const char* program, const QStringList& args, const QByteArray& input = {}) {
  return test::runProgram(QString::fromUtf8(program), args, input);
}

// A file that cannot be opened gives a marker text instead of an empty array, so a tool that
// printed nothing does not pass for a match.
QByteArray golden(const char* name) {
  QFile f(QStringLiteral(GOLDEN_DIR "/") + QString::fromUtf8(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing golden file>");
}

// Each test gets a fresh world in which corvana-regsvr has registered both test servers. The tools
// run as processes of their own, so the world is what carries a registration from one run to the
// next.
class Tools : public ::testing::Test {
protected:
  void SetUp() override {
    world_ = test::worldFromJson(kFixture);
    const Outcome reg = run(CORVANA_REGSVR, {QStringLiteral("--world"), world_->path(), QStringLiteral(COM_TEST_MODULE),
                                         QStringLiteral(COM_TEST_SERVER)});
    ASSERT_EQ(reg.exitCode, 0) << reg.out.toStdString() << reg.err.toStdString();
  }
  QStringList worldArgs() const { return {QStringLiteral("--world"), world_->path()}; }
  std::unique_ptr<test::World> world_;
};

}  // namespace

TEST_F(Tools, RegsvrReportsEachModule) {
  const QString missing = world_->dir() + QStringLiteral("/nothing.so");
  // The module that exists comes first: it is still unregistered and reported, while the missing
  // one turns the exit status to 1.
  const Outcome r = run(CORVANA_REGSVR, worldArgs() << QStringLiteral("-u") << QStringLiteral(COM_TEST_SERVER) << missing);
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, QByteArray(COM_TEST_SERVER ": unregistered\n") + missing.toUtf8() + ": not unregistered: no such file\n");
  // The ProgID no longer resolves, so the unregistration did reach the world; main() prints the
  // failed creation as a call line and returns 1.
  const Outcome call = run(CORVANA_CALL, worldArgs() << QStringLiteral("CorvanaTest.Server.1") << QStringLiteral("Caption"));
  EXPECT_EQ(call.exitCode, 1);
  EXPECT_EQ(call.out, QByteArray(R"({"result": null, "byref": [], "error": {"number": -2147221005, "description": "Invalid class string: CorvanaTest.Server.1"}})"
                                 "\n"));
}

// Servers from outside the install's folders are neither loaded nor run.
TEST_F(Tools, RegsvrRunsNothingFromElsewhere) {
  for (const char* module : {COM_TEST_SERVER, COM_TEST_MODULE}) {
    // The copy keeps its file name, so the folder is what sets it apart from the module that
    // SetUp() registered.
    const QString copy = world_->dir() + QLatin1Char('/') + QFileInfo(QString::fromUtf8(module)).fileName();
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(module), copy));
    const Outcome r = run(CORVANA_REGSVR, worldArgs() << copy);
    EXPECT_EQ(r.exitCode, 1) << module;
    EXPECT_TRUE(r.out.startsWith(copy.toUtf8() + ": not registered: ")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("not inside the ")) << r.out.toStdString();
  }
}

// The cases go through both kinds of server, by name and by DISPID (#1). In the third, &i:0 stands
// where the first passes &s:, so the call raises an error: result is null, byref still lists the
// starting values 0, "" and 0, and the exit status is 1.
TEST_F(Tools, CallPrintsOneJsonLinePerCall) {
  struct Case {
    QStringList words;
    int exitCode;
    const char* out;
  } cases[] = {
      {{"CorvanaTest.Inproc.1", "Split", "s:Jane Doe", "&s:", "&s:", "&i:0"}, 0,
       R"({"result": true, "byref": ["Jane", "Doe", 2], "error": null})"},
      {{"CorvanaTest.Server.1", "#1", "s:Jane Doe", "&s:", "&s:", "&i:0"}, 0,
       R"({"result": true, "byref": ["Jane", "Doe", 2], "error": null})"},
      {{"CorvanaTest.Inproc.1", "Split", "s:Jane Doe", "&i:0", "&s:", "&i:0"}, 1,
       R"({"result": null, "byref": [0, "", 0], "error": {"number": -2147352571, "description": "Type mismatch: Split, argument 2"}})"},
      {{"CorvanaTest.Inproc.1", "Count"}, 0, R"({"result": 3, "byref": [], "error": null})"},
  };
  for (const Case& c : cases) {
    const Outcome r = run(CORVANA_CALL, worldArgs() + c.words);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.words.join(' ').toStdString() << r.err.toStdString();
    EXPECT_EQ(r.out, QByteArray(c.out) + '\n') << c.words.join(' ').toStdString();
  }
  // x: wants two hex digits per byte, so x:1 is refused while the command line is parsed, before a
  // world is opened: 2, not the 1 of a failed call.
  EXPECT_EQ(run(CORVANA_CALL, worldArgs() << QStringLiteral("CorvanaTest.Inproc.1") << QStringLiteral("Split") << QStringLiteral("x:1")).exitCode, 2);
}

// The same script gives the same answers from the in-process and the local server.
TEST_F(Tools, ScriptRunsOnOneObjectInOrder) {
  const QByteArray script = golden("script.txt");
  for (const char* progId : {"CorvanaTest.Inproc.1", "CorvanaTest.Server.1"}) {
    const Outcome r = run(CORVANA_CALL, worldArgs() << QString::fromUtf8(progId) << QStringLiteral("--script") << QStringLiteral("-"), script);
    // 1 means that some call failed; runScript() still goes on to the last line, whereas a line it
    // cannot parse would end the run with 2.
    EXPECT_EQ(r.exitCode, 1) << progId << r.err.toStdString();
    EXPECT_EQ(r.out, golden("script.out")) << progId;
  }
}

// A program that talks to corvana-call through pipes writes the next line only
// after reading the answer to the one before: each answer must arrive while
// the script waits for more, without a display that flushes before each call.
TEST_F(Tools, ScriptFromAPipeAnswersEachLineInTime) {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // hasDisplay() looks at these three names. With them gone run() does not flush before a call, so
  // the answers depend on the flush that ScriptReader::fill() asks for before it blocks.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
  p.setProcessEnvironment(env);
  p.start(QStringLiteral(CORVANA_CALL), worldArgs() << QStringLiteral("CorvanaTest.Inproc.1") << QStringLiteral("--script") << QStringLiteral("-"));
  ASSERT_TRUE(p.waitForStarted());
  const QByteArray lines[] = {"Next &s: i:1\n", "Next &s: i:0\n", "Count\n"};
  const QByteArray answers[] = {R"({"result": true, "byref": ["alpha"], "error": null})" "\n",
                                R"({"result": true, "byref": ["beta"], "error": null})" "\n",
                                R"({"result": 3, "byref": [], "error": null})" "\n"};
  for (size_t i = 0; i < std::size(lines); ++i) {
    p.write(lines[i]);
    // write() only queues the line; waitForReadyRead() sends it while waiting. An answer may come
    // in pieces, which are joined up to the newline; ten seconds without data end the loop and the
    // comparison fails.
    QByteArray got;
    while (!got.endsWith('\n') && p.waitForReadyRead(10000)) got += p.readAllStandardOutput();
    EXPECT_EQ(got, answers[i]) << lines[i].toStdString();
  }
  // End of input makes next() return false and runScript() return its status; without it the tool
  // would wait for another line until waitForFinished() times out.
  p.closeWriteChannel();
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}
