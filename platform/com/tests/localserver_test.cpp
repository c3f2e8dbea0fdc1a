#include "platform/com/tests/comfixture.h"

#include "platform/com/automation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <sys/types.h>

using namespace platform;
using namespace platform::com;

namespace {

bool processAlive(qint32 pid) { return ::kill(pid_t(pid), 0) == 0; }

}  // namespace

using LocalServer = comtest::ComWorld;

TEST_F(LocalServer, ServesCallsByNameAndDispidInItsOwnProcess) {
  Object o = CreateObject(comtest::kServerProgId);
  ASSERT_TRUE(o);
  EXPECT_EQ(o.qobject(), nullptr);
  const qint32 pid = o.call("ProcessId").toInt();
  EXPECT_NE(pid, qint32(QCoreApplication::applicationPid()));

  QVariantList args{QStringLiteral("Grace Brewster Hopper"), QVariant(), QString(), QVariant::fromValue(qint16(0))};
  EXPECT_EQ(o.call(1, args), QVariant(true));
  EXPECT_EQ(args[1], QVariant(QStringLiteral("Grace")));
  EXPECT_EQ(args[2], QVariant(QStringLiteral("Hopper")));
  EXPECT_EQ(args[3], QVariant::fromValue(qint16(3)));

  QVariantList twelve{QStringLiteral("a"), 2, 3, false, 0.5, QStringLiteral("f"), 7, 8, 9, 10, 11, QString()};
  o.call("Twelve", twelve);
  EXPECT_EQ(twelve[11], QVariant(QStringLiteral("a|2|3|F|0.5|f|7|8|9|10|11")));

  // State lives in the server's object from call to call.
  QVariantList next{QString(), 1};
  EXPECT_EQ(o.call("Next", next), QVariant(true));
  next[1] = 0;
  o.call("Next", next);
  EXPECT_EQ(next[0], QVariant(QStringLiteral("beta")));

  o.put("Caption", QStringLiteral("remote"));
  EXPECT_EQ(o.get(3), QVariant(QStringLiteral("remote")));

  // Errors come back with their number and text; the server keeps serving.
  QVariantList wrongKind{QStringLiteral("a b"), 5, QString(), QVariant()};
  EXPECT_EQ(comtest::raised([&] { o.call("Split", wrongKind); }), DISP_E_TYPEMISMATCH);
  try {
    o.call(-552);
    ADD_FAILURE() << "no error raised";
  } catch (const Error& e) {
    EXPECT_EQ(e.number, E_ACCESSDENIED);
    EXPECT_EQ(e.description, QStringLiteral("refused on purpose"));
    EXPECT_EQ(e.source, QStringLiteral("CorvanaTest"));
  }
  EXPECT_EQ(comtest::raised([&] { o.call("Nope"); }), DISP_E_UNKNOWNNAME);
  // Object references do not cross the process boundary.
  EXPECT_EQ(comtest::raised([&] { o.put("Caption", QVariant::fromValue(Object::wrap(new QObject, true))); }),
            DISP_E_TYPEMISMATCH);

  // The server ends when its last client lets go.
  EXPECT_TRUE(processAlive(pid));
  o.release();
  EXPECT_FALSE(processAlive(pid));
}

// A reader's loop of calls runs in the server in one exchange and answers
// what the same calls one by one would, in process or out.
TEST_F(LocalServer, RepeatedCallsAnswerWhatCallsOneByOneWould) {
  for (const char* progId : {comtest::kServerProgId, comtest::kInprocProgId}) {
    SCOPED_TRACE(progId);
    Object o = CreateObject(QString::fromLatin1(progId));
    ASSERT_TRUE(o);
    o.call("Next", QVariantList{QString(), 1});   // alpha; the next calls go on from there
    RepeatedCalls made = o.callRepeated("Next", {QString(), 0}, 10);
    ASSERT_EQ(made.calls.size(), 2u);   // beta, then gamma answers false: the end
    EXPECT_EQ(made.calls[0].result, QVariant(true));
    EXPECT_EQ(made.calls[0].args.value(0), QVariant(QStringLiteral("beta")));
    EXPECT_EQ(made.calls[1].result, QVariant(false));
    EXPECT_EQ(made.calls[1].args.value(0), QVariant(QStringLiteral("gamma")));
    EXPECT_FALSE(made.failure);

    made = o.callRepeated("Next", {QString(), 1}, 3);   // restarts every time
    ASSERT_EQ(made.calls.size(), 3u);
    EXPECT_EQ(made.calls[2].args.value(0), QVariant(QStringLiteral("alpha")));
    EXPECT_TRUE(o.callRepeated("Next", {QString(), 1}, 0).calls.empty());

    made = o.callRepeated(-552, {}, 5);   // the failing call ends the run with its error
    EXPECT_TRUE(made.calls.empty());
    ASSERT_TRUE(made.failure);
    EXPECT_EQ(made.failure->number, E_ACCESSDENIED);
    EXPECT_EQ(made.failure->description, QStringLiteral("refused on purpose"));
    EXPECT_EQ(o.call("Remember", QVariantList{QStringLiteral("still serving")}), QVariant(true));
  }
}

// Calls and property writes of different members run in order in one
// exchange, answer what they would one by one, and stop at the first that
// fails, in process or out.
TEST_F(LocalServer, ASequenceOfStepsAnswersWhatTheStepsOneByOneWould) {
  for (const char* progId : {comtest::kServerProgId, comtest::kInprocProgId}) {
    SCOPED_TRACE(progId);
    Object o = CreateObject(QString::fromLatin1(progId));
    ASSERT_TRUE(o);
    RepeatedCalls made = o.callSequence({{QStringLiteral("Remember"), {QStringLiteral("first")}},
                                         {QStringLiteral("Recall"), {}},
                                         {QStringLiteral("Caption"), {QStringLiteral("set in a sequence")}, true},
                                         {QStringLiteral("Next"), {QString(), 1}},
                                         {QStringLiteral("Next"), {QString(), 0}}});
    ASSERT_EQ(made.calls.size(), 5u);
    EXPECT_FALSE(made.failure);
    EXPECT_EQ(made.calls[1].result, QVariant(QStringLiteral("first")));
    EXPECT_FALSE(made.calls[2].result.isValid());
    EXPECT_EQ(made.calls[3].args.value(0), QVariant(QStringLiteral("alpha")));
    EXPECT_EQ(made.calls[4].args.value(0), QVariant(QStringLiteral("beta")));
    EXPECT_EQ(o.get("Caption"), QVariant(QStringLiteral("set in a sequence")));

    made = o.callSequence({{QStringLiteral("Remember"), {QStringLiteral("second")}}, {QStringLiteral("Fail"), {}},
                           {QStringLiteral("Remember"), {QStringLiteral("never")}}});
    EXPECT_EQ(made.calls.size(), 1u);
    ASSERT_TRUE(made.failure);
    EXPECT_EQ(made.failure->number, E_ACCESSDENIED);
    EXPECT_EQ(o.call("Recall"), QVariant(QStringLiteral("second")));
    EXPECT_TRUE(o.callSequence({}).calls.empty());
  }
}

// A large answer of many calls (megabytes of text, in and out of UTF-8)
// comes back whole, call for call.
TEST_F(LocalServer, ALargeRepeatedCallComesBackWhole) {
  QString first = QStringLiteral("Ærøskøbing-");
  while (first.size() < 3000) first += QStringLiteral("αβγ—") + QString::number(first.size());
  const QString last = QString(QChar(0xD800)) + QStringLiteral("end");   // a lone surrogate stays as it is
  const QVariantList args{first + QStringLiteral(" middle ") + last, QString(), QString(), qint16(0)};
  Object o = CreateObject(comtest::kServerProgId);
  ASSERT_TRUE(o);
  const RepeatedCalls made = o.callRepeated("Split", args, 2000);
  ASSERT_EQ(made.calls.size(), 2000u);
  EXPECT_FALSE(made.failure);
  for (const CallOutcome& c : made.calls) {
    ASSERT_EQ(c.result, QVariant(true));
    ASSERT_EQ(c.args.value(1).toString(), first);
    ASSERT_EQ(c.args.value(2).toString(), last);
    ASSERT_EQ(c.args.value(3).toInt(), 3);
  }
}

// Work the object still has holds the server: the client's release returns
// at once, and the server ends when the work is done.
TEST_F(LocalServer, AHeldServerOutlivesItsClient) {
  QTemporaryDir dir;
  const QString done = dir.filePath(QStringLiteral("done"));
  Object o = CreateObject(comtest::kServerProgId);
  const qint32 pid = o.call("ProcessId").toInt();
  o.call("FinishLater", {done, 400});
  QElapsedTimer released;
  released.start();
  o.release();
  EXPECT_LT(released.elapsed(), 350);
  EXPECT_TRUE(processAlive(pid));
  EXPECT_FALSE(QFile::exists(done));
  QElapsedTimer waited;
  waited.start();
  while ((processAlive(pid) || !QFile::exists(done)) && waited.elapsed() < 10000) {
    QCoreApplication::processEvents();   // the finished server is reaped here
    QThread::msleep(10);
  }
  EXPECT_TRUE(QFile::exists(done));
  EXPECT_FALSE(processAlive(pid));
}

TEST_F(LocalServer, AKilledServerAnswersDisconnectedAtOnce) {
  Object o = CreateObject(comtest::kServerProgId);
  const qint32 pid = o.call("ProcessId").toInt();
  ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
  QElapsedTimer clock;
  clock.start();
  HRESULT number = S_OK;
  for (int i = 0; i < 50 && number == S_OK; ++i) number = comtest::raised([&] { o.call("ProcessId"); });
  EXPECT_EQ(number, RPC_E_DISCONNECTED);
  EXPECT_LT(clock.elapsed(), 10000);
  EXPECT_EQ(comtest::raised([&] { o.get("Caption"); }), RPC_E_DISCONNECTED);
}

TEST_F(LocalServer, RegistrationCanBeUndone) {
  QProcess server;
  server.start(QStringLiteral(COM_TEST_SERVER), {QStringLiteral("--unregserver"), QStringLiteral("--world"), world_->path()});
  ASSERT_TRUE(server.waitForFinished(30000));
  EXPECT_EQ(server.exitCode(), 0);
  EXPECT_EQ(comtest::raised([] { CreateObject(comtest::kServerProgId); }), CO_E_CLASSSTRING);
}
