// The account tools and the group dialog on a small world: the world from a fixture, a fresh
// console context whose Lanbridge control is the control itself, its main
// window, and a scripted UI seam that answers and records message boxes.
#pragma once

#include "console/core/consolecontext.h"
#include "console/main-window/frmmain.h"

#include "console/main-window/mainwindow.h"
#include "console/main-window/tests/windowsteps.h"
#include "platform/ui/script.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Texts as gtest prints them in a failure.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace test {

class ToolsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ensureApplication(); }

  // Builds the world (a fixture name or inline JSON beginning with "{") and
  // the context; the main window loads on first use.
  void open(const char* fixture);
  void TearDown() override;

  ConsoleContext& context() { return *context_; }
  frmMain& window() { return MainWindow(); }
  // Makes entry the main window's only domain entry and its domain current,
  // of the given type (a directory domain with its DN), as choosing it does.
  void useDomain(const QString& entry, qint32 type, const QString& dn = QString()) {
    test::useDomain(*context_, entry, type, dn);
  }
  // A fresh script for the UI seam (the old one goes first).
  void newScript();
  // The message boxes shown so far, their texts in order.
  QStringList messages() const;

  // The platform calls made since the last clearCalls(), by name, those
  // named in wanted only (all when empty).
  static QStringList recordedCalls(const QStringList& wanted = {});
  static void clearCalls();

  std::unique_ptr<platform::ui::Script> script = std::make_unique<platform::ui::Script>();

private:
  std::unique_ptr<World> world_;
  std::unique_ptr<ConsoleContext> context_;
};

}  // namespace test
