/*
 * Builds and takes down the world, context and control a console test runs on. The world is made
 * before the context, and the key path is cleared only once the context has ended.
 */
#include "console/app/tests/consoletest.h"

#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "netcontrol/dispatchtable.h"
#include "platform/crypt/protect.h"

#include <QAction>

namespace test {

namespace {

std::unique_ptr<ConsoleContext> freshContext() {
  auto context = std::make_unique<ConsoleContext>();
  context->host.NetX = lanbridge::newControlObject();
  return context;
}

}  // namespace

ConsoleTest::ConsoleTest(const char* fixture)
    : world_(worldFromJson(fixture)), context_(freshContext()) {
  platform::crypt::setKeyFilePath(keys_.filePath(QStringLiteral("key")));
}

ConsoleTest::~ConsoleTest() {
  context_.reset();
  platform::crypt::setKeyFilePath(QString());
}

void ConsoleTest::restart() {
  // Assigning alone would build the new context while the old one still lived.
  context_.reset();
  context_ = freshContext();
}

QAction* menuArrayItem(const QString& name, int index) {
  return MainWindow().findChild<QAction*>(QStringLiteral("%1(%2)").arg(name).arg(index));
}

}  // namespace test
