/*
 * Sets up and takes down the world and console context behind each tools test, and reads back the
 * message boxes and platform calls that the test caused. A test calls open() before it uses the
 * context, and may swap the script between steps.
 */
#include "console/accounts/tests/toolstest.h"

#include "netcontrol/dispatchtable.h"

#include "platform/outside/dirbridge.h"
#include "platform/world/internal.h"

namespace test {

void ToolsTest::open(const char* fixture) {
  // The old context goes before the world it was built on, and the new world must exist before the
  // new context is made.
  context_.reset();
  world_.reset();
  world_ = fixture[0] == '{' ? worldFromJson(fixture) : worldFrom(QString::fromUtf8(fixture));
  context_ = std::make_unique<ConsoleContext>();
  context_->host.NetX = lanbridge::newControlObject();
  context_->settings.VerifyIP = false;
  context_->host.HostIsWin2000OrLater = true;
  context_->host.DirbridgeObject = platform::outside::CreateDirbridge();
}

void ToolsTest::newScript() {
  script.reset();
  script = std::make_unique<platform::ui::Script>();
}

void ToolsTest::TearDown() {
  context_.reset();
  world_.reset();
  script.reset();
}

QStringList ToolsTest::messages() const {
  QStringList out;
  for (const platform::ui::Shown& s : script->shown())
    if (s.kind == QLatin1String("MsgBox")) out << s.text;
  return out;
}

QStringList ToolsTest::recordedCalls(const QStringList& wanted) {
  QStringList out;
  for (const platform::world::CallRecord& c : platform::world::calls())
    if (wanted.isEmpty() || wanted.contains(c.call)) out << c.call;
  return out;
}

void ToolsTest::clearCalls() { platform::world::clearCalls(); }

}  // namespace test
