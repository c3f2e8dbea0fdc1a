// A console on a small world of event logs for the tests of this folder: the
// readers registered, the viewer's reader made in this process, the
// Lanbridge control the main window would host, records made to order.
#pragma once

#include "console/logs-reports-ui/eventlist.h"
#include "console/logs-reports-ui/frmlogview.h"
#include "console/core/consolecontext.h"

#include "platform/runtime/locale.h"
#include "platform/ui/script.h"
#include "testsupport/testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class frmFilters;

namespace test {

// Classic records 1..count of a log, one second apart from 1,200,000,000,
// types cycling information, warning, error unless every one is given.
QJsonArray classicRecords(int count, const QString& computer, int type = 0);
// Channel records 1..count of the Security channel (logons of user<n>).
QJsonArray channelRecords(int count, const QString& computer);
// A computer of the world with one log, and the registry keys of its event logs.
QJsonObject computerWithLog(const QString& name, const QString& os, const QString& log, const QJsonArray& records, bool channel = false);

class LogsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ensureApplication(); }
  LogsTest();
  ~LogsTest() override;

  // A world of the given computers, with this machine ADMIN01 at the given version.
  void makeWorld(const QJsonArray& computers, const QString& localOs = QStringLiteral("6.0"), const QJsonObject& extra = {});
  // The demo network.
  void makeDemoWorld();
  // A viewer of the live log (or, with file, of a saved file), opened.
  frmLogView* openViewer(const QString& computer, qint32 logType, bool newestFirst, const QString& file = QString());
  // Runs an entry of the viewer's actions list.
  static void run(frmLogView& v, const QString& action);
  // What a tool of this installation prints when it runs on the world at
  // worldPath in a process of its own.
  static QByteArray toolOutput(const char* program, const QString& worldPath, const QStringList& args);
  // Applies a filter through the actions list, the filter window set by set.
  static void applyFilter(frmLogView& v, platform::ui::Script& script, const std::function<void(frmFilters&)>& set);

  std::unique_ptr<World> world_;
  std::unique_ptr<ConsoleContext> context_;

private:
  void useWorld(std::unique_ptr<World> world);
};

}  // namespace test
