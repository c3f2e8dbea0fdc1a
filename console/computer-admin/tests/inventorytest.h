// The computer windows on a small world: the world from a fixture, a fresh
// console context whose Lanbridge control is the control itself, a fake
// clock (the RemoteRegistry waits take no time) and a scripted UI seam.
#pragma once

#include "console/core/consolecontext.h"

#include "platform/runtime/clock.h"
#include "platform/ui/script.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTimeZone>

#include <memory>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace test {

class InventoryTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ensureApplication(); }
  void SetUp() override { open(INVENTORY_FIXTURE); }
  void TearDown() override;
  // A world from a fixture file or inline JSON ("{...").
  void open(const char* fixture);

  // The message boxes shown so far, their texts in order.
  QStringList messages() const;
  // A fresh script (the old one goes first).
  void newScript();

  std::unique_ptr<platform::runtime::FakeClock> clock =
      std::make_unique<platform::runtime::FakeClock>(QDateTime(QDate(2008, 3, 10), QTime(8, 0), QTimeZone::utc()));
  std::unique_ptr<platform::ui::Script> script = std::make_unique<platform::ui::Script>();

private:
  std::unique_ptr<World> world_;
  std::unique_ptr<ConsoleContext> context_;
};

}  // namespace test
