/*
 * Builds the console the window tests run on: application first, then the world, then the context
 * with its control. Addresses the shell is asked to open are recorded instead of opened.
 */
#include "admintest.h"

#include "netcontrol/dispatchtable.h"
#include "platform/shell/shell.h"

#include <QTimeZone>

namespace admintest {

QString fixture(const char* name) { return QStringLiteral(ADMIN_FIXTURES "/") + QLatin1String(name); }

Console::Console(const char* fixtureName) : Console(fixture(fixtureName)) {}

Console::Console(const QString& worldFile) : clock(QDateTime(QDate(2026, 3, 2), QTime(9, 0), QTimeZone::utc())) {
  test::ensureApplication();
  world = test::worldFrom(worldFile);
  context = std::make_unique<ConsoleContext>();
  context->host.NetX = lanbridge::newControlObject();
  platform::shell::setOpener([this](const QUrl& url) {
    opened_ << url;
    return true;
  });
}

// The opener captures this object, so it is replaced first; the context then goes before the
// world.
Console::~Console() {
  platform::shell::setOpener({});
  context.reset();
  world.reset();
}

ComputerWindowRequest Console::request(qint16 code, const QString& computer) const {
  ComputerWindowRequest r;
  r.code = code;
  r.computer = computer;
  r.itemKey = QStringLiteral("WinNT://CORP/") + computer;
  r.domain = QStringLiteral("CORP");
  r.domainController = QStringLiteral("\\\\") + controller;
  r.viewingDomain = true;
  r.targets = {computer};
  return r;
}

}  // namespace admintest
