/*
 * Builds the surroundings in which the engine's tests run and gives them helpers to check what a
 * report produced. A SmallWorld loads a fixture, pins the clock and locale and takes over the
 * desktop's opener for as long as it lives, so it is created before the reporter under test and
 * outlives it. A TestReporter then runs in the same process and counts the calls that would have
 * ended it. The remaining functions read report files, have a browser render them, and compare
 * bytes with stored ones.
 */
#include "reporter/tests/reportertest.h"

#include "platform/runtime/locale.h"
#include "platform/shell/shell.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace reportertest {

SmallWorld::SmallWorld(const QString& fixture)
    : world_(test::worldFrom(QDir(test::sourceDir()).filePath(QStringLiteral("reporter/tests/") + fixture))),
      clock_(QDateTime(QDate(2026, 12, 17), QTime(13, 5, 3))) {
  test::ensureApplication();
  platform::runtime::setLocale(QStringLiteral("en-US"));
  // The opener captures this object, so it has to be taken back in the destructor. It returns true
  // so that the caller takes the page as opened.
  platform::shell::setOpener([this](const QUrl& url) {
    opened << url;
    return true;
  });
}

SmallWorld::~SmallWorld() { platform::shell::setOpener({}); }

// The hook captures this object, so a TestReporter has to stay where it was built.
TestReporter::TestReporter() { reporter.engineData().endProcess = [this] { ++ended; }; }

void TestReporter::add(const QString& path, qint32 type) { reporter.AddReportableObject(path, type); }

// A file that cannot be opened reads as empty, the same as an empty file; a test that must tell
// them apart checks for existence itself.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString chromiumProgram() { return QStandardPaths::findExecutable(QStringLiteral("chromium")); }

QString renderedPage(const QString& chromium, const QString& page) {
  // Declared before the process, so it is destroyed after it: on a timeout QProcess kills the
  // browser first, and then the profile folder is removed.
  QTemporaryDir profile;
  QProcess browser;
  browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                           "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile.path(), "--dump-dom",
                           QUrl::fromLocalFile(page).toString()});
  // Also false when the program could not be started, so that case gives an empty page too.
  if (!browser.waitForFinished(60000)) return QString();
  return QString::fromUtf8(browser.readAllStandardOutput());
}

QString unescaped(QString text) {
  // The ampersand is replaced last. Done first, "&amp;lt;" would turn into "&lt;" and then into
  // "<", one level too far.
  return text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
      .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
      .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
      .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
      .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
}

void expectGolden(const QString& name, const QByteArray& actual) {
  const QString path = QDir(test::sourceDir()).filePath(QStringLiteral("reporter/tests/golden/") + name);
  // The inner block closes the file before it is read back below, so the comparison sees the bytes
  // just written. ASSERT_TRUE leaves this function but not the calling test.
  if (qEnvironmentVariableIsSet("CORVANA_UPDATE_GOLDEN")) {
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
    out.write(actual);
  }
  EXPECT_EQ(readAll(path).toStdString(), actual.toStdString()) << name.toStdString();
}

}  // namespace reportertest
