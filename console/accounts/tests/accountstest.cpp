/*
 * Sets up the application, then the world, then the context with its control, and takes the
 * context down before the world it works on.
 */
#include "console/accounts/tests/accountstest.h"

#include "netcontrol/dispatchtable.h"

namespace accountstest {

QString fixture(const char* name) { return QStringLiteral(ACCOUNTS_FIXTURES "/") + QLatin1String(name); }

Console::Console(const char* fixtureName) {
  test::ensureApplication();
  world = test::worldFrom(fixture(fixtureName));
  context = std::make_unique<ConsoleContext>();
  context->host.NetX = lanbridge::newControlObject();
}

Console::~Console() {
  context.reset();
  world.reset();
}

}  // namespace accountstest
