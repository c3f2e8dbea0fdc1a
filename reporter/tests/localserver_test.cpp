// The engine as other programs reach it: registered in the world, created by
// ProgID in its own process and driven by a corvana-call script that ends as
// soon as it has called Report. The engine outlives its client, writes the
// report and ends.
#include "reporter/tests/reportertest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(ReporterServer, AScriptThatEndsAtOnceStillGetsItsReport) {
  std::unique_ptr<test::World> world = test::worldFrom(QDir(test::sourceDir()).filePath(QStringLiteral("reporter/tests/small-world.json")));
  const test::Outcome reg = test::runProgram(QStringLiteral(CORVANA_REPORTER), {"--regserver", "--world", world->path()});
  ASSERT_EQ(reg.exitCode, 0) << reg.err.toStdString();
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("script report.txt"));
  const QByteArray script = "ReportFormat = i:2\n"
                            "DomainMode = i:2\n"
                            "DomainName = s:LEGACY\n"
                            "ReportOutputPath = \"s:" + file.toUtf8() + "\"\n"
                            "AddReportableObject s:WinNT://LEGACY/jdoe,user &i:2\n"
                            "AddReportableObject s:WinNT://LEGACY/smith,user &i:2\n"
                            "ReportFormat\n"
                            "Report\n";
  const test::Outcome run = test::runProgram(QStringLiteral(CORVANA_CALL), {"--world", world->path(), "CorvanaReporter.Reporter", "--script", "-"}, script);
  ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
  EXPECT_TRUE(run.out.contains("2")) << run.out.toStdString();
  QDeadlineTimer deadline(30000);
  // The file is there (empty) from the start of the run; the finished
  // report takes its place at the end.
  while (QFileInfo(file).size() == 0 && !deadline.hasExpired()) QThread::msleep(50);
  ASSERT_TRUE(QFile::exists(file));
  const QByteArray text = reportertest::readAll(file);
  EXPECT_TRUE(text.startsWith("Corvana Network Objects Report\r\n\r\n"));
  EXPECT_TRUE(text.contains("Domain:  LEGACY (Windows NT 4)\r\n"));
  EXPECT_TRUE(text.contains("Object Count:  2\r\n"));
}

}  // namespace
