// A fresh console on a small world for the tests of this folder: the world,
// a console context and the Lanbridge control the main window would host.
#pragma once

#include "console/core/consolecontext.h"

class QAction;

#include "testsupport/testsupport.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace test {

class ConsoleTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ensureApplication(); }
  explicit ConsoleTest(const char* fixture);
  ~ConsoleTest() override;

  ConsoleContext& context() { return *context_; }
  // Ends the context and makes a fresh one on the same world, as a restart does.
  void restart();

private:
  QTemporaryDir keys_;
  std::unique_ptr<World> world_;
  std::unique_ptr<ConsoleContext> context_;
};

// Element index of the main window's menu array name ("mnuTool(3)"), found
// by its objectName; nullptr when the window has none.
QAction* menuArrayItem(const QString& name, int index);

}  // namespace test
