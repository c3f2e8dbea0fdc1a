/*
 * Gives each test a fresh world and fills its class registry by both routes, calling the module in
 * this process and running the server as a child; the world comes first because both register into
 * it.
 */
#include "platform/com/tests/comfixture.h"

#include "platform/com/loader.h"

#include <QProcess>

namespace comtest {

namespace {

const char kFixture[] = R"({
  "local": {"computer": "ADMIN01", "domain": "WORKGROUP", "user": "admin"},
  "computers": [{"name": "ADMIN01", "os": "6.0"}]
})";

}  // namespace

void ComWorld::SetUp() {
  test::ensureApplication();
  world_ = test::worldFromJson(kFixture);
  const platform::com::LoadedModule m = platform::com::loadModule(QStringLiteral(COM_TEST_MODULE));
  ASSERT_NE(m.module, nullptr) << m.error.toStdString();
  ASSERT_EQ(m.module->registerServer(m.path), platform::S_OK);
  QProcess server;
  server.start(QStringLiteral(COM_TEST_SERVER), {QStringLiteral("--regserver"), QStringLiteral("--world"), world_->path()});
  // The exit code is valid, and the server's entries complete, only once the process has ended.
  ASSERT_TRUE(server.waitForFinished(30000));
  ASSERT_EQ(server.exitCode(), 0) << server.readAllStandardError().toStdString();
}

void ComWorld::TearDown() { world_.reset(); }

platform::HRESULT raised(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const platform::com::Error& e) {
    return e.number;
  }
  return platform::S_OK;
}

}  // namespace comtest
