// What the engine's tests share: the small world of the reports with a
// pinned locale and clock, an in-process Reporter whose end of process is
// recorded, and golden files.
#pragma once

#include "reporter/reporter.h"

#include "platform/runtime/clock.h"
#include "testsupport/testsupport.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace reportertest {

// The small world (reporter/tests/small-world.json, or another fixture of
// that folder), en-US, the clock at 12/17/2026 1:05:03 PM, a folder for
// report files, and a desktop that records what it is asked to open instead
// of opening it.
class SmallWorld {
public:
  explicit SmallWorld(const QString& fixture = QStringLiteral("small-world.json"));
  ~SmallWorld();
  QString file(const QString& name) const { return dir_.filePath(name); }
  QList<QUrl> opened;

private:
  std::unique_ptr<test::World> world_;
  platform::runtime::FakeClock clock_;
  QTemporaryDir dir_;
};

// A Reporter in this process; its run records the end of the process
// instead of ending it.
struct TestReporter {
  TestReporter();
  reporter::Reporter reporter;
  int ended = 0;
  void add(const QString& path, qint32 type);
  // Runs the report as the timer event would.
  void run() { reporter.RunReport(); }
};

QByteArray readAll(const QString& path);
// The chromium program; "" when it is not installed.
QString chromiumProgram();
// The HTML page as headless Chromium renders it (its DOM); "" when the
// browser does not finish within a minute.
QString renderedPage(const QString& chromium, const QString& page);
// What a browser makes of a text: the character references read.
QString unescaped(QString text);
// Compares bytes with reporter/tests/golden/<name>; CORVANA_UPDATE_GOLDEN
// writes them there first.
void expectGolden(const QString& name, const QByteArray& actual);

}  // namespace reportertest
