// A console on a small world for the computer administration window tests:
// the world from a fixture of this folder, a fresh console context whose
// Lanbridge control is the control itself, a fake clock so that the waits
// take no time, and the request the ping gate would hand a window.
#pragma once

#include "console/main-window/computerwindows.h"
#include "console/core/consolecontext.h"

#include "platform/runtime/clock.h"
#include "testsupport/testsupport.h"

#include <QUrl>

#include <memory>

namespace admintest {

QString fixture(const char* name);

class Console {
public:
  explicit Console(const char* fixtureName);
  // A world from any file (the demo network: test::sourceDir() + "/worlds/demo.json").
  explicit Console(const QString& worldFile);
  ~Console();

  // What the gate hands a window opened for computer in domain CORP, its
  // controller `controller`.
  ComputerWindowRequest request(qint16 code, const QString& computer) const;
  // The addresses the shell was asked to open since the console was made.
  const QList<QUrl>& opened() const { return opened_; }

  std::unique_ptr<test::World> world;
  std::unique_ptr<ConsoleContext> context;
  platform::runtime::FakeClock clock;
  QString controller = QStringLiteral("DC1");

private:
  QList<QUrl> opened_;
};

}  // namespace admintest
