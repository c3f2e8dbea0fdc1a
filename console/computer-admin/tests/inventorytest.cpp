/*
 * Sets up and takes down the small world that the window tests run on. Opening a fixture replaces
 * world and context together, while the script and the clock stay in place until TearDown.
 */
#include "console/computer-admin/tests/inventorytest.h"

#include "netcontrol/dispatchtable.h"

#include "platform/runtime/locale.h"

namespace test {

void InventoryTest::open(const char* fixture) {
  // The context goes before the world it works on, and the new world must exist before the new
  // context and its control are made.
  context_.reset();
  world_.reset();
  world_ = fixture[0] == '{' ? worldFromJson(fixture) : worldFrom(QString::fromUtf8(fixture));
  platform::runtime::setLocale(QStringLiteral("en-US"));
  context_ = std::make_unique<ConsoleContext>();
  context_->host.NetX = lanbridge::newControlObject();
  context_->settings.VerifyIP = false;
}

void InventoryTest::TearDown() {
  context_.reset();
  world_.reset();
  script.reset();
  clock.reset();
}

QStringList InventoryTest::messages() const {
  QStringList out;
  for (const platform::ui::Shown& s : script->shown())
    if (s.kind == QLatin1String("MsgBox")) out << s.text;
  return out;
}

void InventoryTest::newScript() {
  // Assignment alone would build the new script while the old one still exists; resetting first
  // keeps the two from overlapping.
  script.reset();
  script = std::make_unique<platform::ui::Script>();
}

}  // namespace test
