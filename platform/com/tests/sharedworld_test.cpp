#include "platform/com/tests/comfixture.h"

#include "platform/world/db.h"
#include "platform/world/internal.h"

#include <QProcess>
#include <QThread>

using namespace platform;

using SharedWorld = comtest::ComWorld;

// A second process writing to the world while this one holds a write
// transaction waits for it instead of failing with "database is locked".
TEST_F(SharedWorld, ASecondProcessWaitsForAWriter) {
  QProcess call;
  {
    world::Transaction hold(world::db());
    world::db().exec("INSERT INTO faults (call, code) VALUES ('HeldByTest', 5)");
    call.start(QStringLiteral(CORVANA_CALL), {QStringLiteral("--world"), world_->path(), QString::fromLatin1(comtest::kInprocProgId),
                                              QStringLiteral("Remember"), QStringLiteral("s:from the other process")});
    ASSERT_TRUE(call.waitForStarted());
    QThread::msleep(1500);
    EXPECT_EQ(call.state(), QProcess::Running);   // still waiting for the lock
    hold.commit();
  }
  ASSERT_TRUE(call.waitForFinished(30000));
  EXPECT_EQ(call.exitCode(), 0) << call.readAllStandardError().toStdString();
  EXPECT_EQ(call.readAllStandardOutput(), QByteArray("{\"result\": true, \"byref\": [], \"error\": null}\n"));
}
