// The two report frames on the small world: banner or document start, the
// header, the index, one block per object type (the blocks' contents aside),
// and the end; as golden files.
#include "reporter/tests/reportertest.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using reportertest::SmallWorld;
using reportertest::TestReporter;
using namespace reporter;

// One directory object of each kind in the directory domain, added in an
// order the report changes.
void addDirectoryObjects(TestReporter& t) {
  t.add(QStringLiteral("LDAP://CORPDC1/CN=Tom \\<b\\> & Jerry,OU=Staff,DC=corp,DC=test"), rotDomainUser);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=Alice Archer,OU=Staff,DC=corp,DC=test"), rotDomainUser);
  t.add(QStringLiteral("WinNT://CORP/SALESWS,computer"), rotComputer);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=Resource Admins,OU=Staff,DC=corp,DC=test"), rotDomainLocalGroup);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=Sales Team,OU=Staff,DC=corp,DC=test"), rotDomainGlobalGroup);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=Sales News,OU=Staff,DC=corp,DC=test"), rotDomainUniversalGroup);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=Bob Contact,OU=Staff,DC=corp,DC=test"), rotContact);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=DC1-Reports,OU=Staff,DC=corp,DC=test"), rotFileShare);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=DC1-Laser,OU=Staff,DC=corp,DC=test"), rotPrinter);
}

void directoryRequest(Reporter& r, qint32 format, const QString& path) {
  r.setDomainMode(dmWin2K_Native);
  r.setFunctionalityModeName(QStringLiteral("Windows 2003 Full Mode"));
  r.setDomainName(QStringLiteral("CORP"));
  r.setMachineName(QStringLiteral("\\\\CORPDC1"));
  r.setDomainDistinguishedName(QStringLiteral("DC=corp,DC=test"));
  r.setReportComments(QStringLiteral("Quarterly audit\r\nfor <R&D>"));
  r.setReportFormat(format);
  r.setReportOutputPath(path);
}

// The NT domain's accounts with no domain or machine named, descending.
void ntRequest(TestReporter& t, qint32 format, const QString& path) {
  t.reporter.setDomainMode(dmNT4);
  t.reporter.setSortDirection(SORT_DIR_DESC);
  t.reporter.setReportFormat(format);
  t.reporter.setReportOutputPath(path);
  t.add(QStringLiteral("WinNT://LEGACY/jdoe,user"), rotDomainUser);
  t.add(QStringLiteral("WinNT://LEGACY/smith,user"), rotDomainUser);
  t.add(QStringLiteral("WinNT://LEGACY/Domain Users,group"), rotDomainGlobalGroup);
  t.add(QStringLiteral("WinNT://LEGACY/NTWS1,computer"), rotComputer);
}

TEST(ReportFrames, HtmlPageOfTheDirectoryDomain) {
  SmallWorld world;
  TestReporter t;
  directoryRequest(t.reporter, ROS_HTML, world.file("report.htm"));
  addDirectoryObjects(t);
  t.run();
  EXPECT_EQ(t.ended, 1);
  reportertest::expectGolden(QStringLiteral("frame-directory.htm"), reportertest::readAll(world.file("report.htm")));
}

TEST(ReportFrames, TextFileOfTheDirectoryDomain) {
  SmallWorld world;
  TestReporter t;
  directoryRequest(t.reporter, ROS_PLAIN_TEXT, world.file("report.txt"));
  addDirectoryObjects(t);
  t.run();
  reportertest::expectGolden(QStringLiteral("frame-directory.txt"), reportertest::readAll(world.file("report.txt")));
}

TEST(ReportFrames, HeadersWithoutDomainOrMachine) {
  SmallWorld world;
  for (const auto& [format, name] : {std::pair{ROS_HTML, "frame-nt.htm"}, std::pair{ROS_PLAIN_TEXT, "frame-nt.txt"}}) {
    TestReporter t;
    ntRequest(t, format, world.file(QLatin1String(name)));
    t.run();
    reportertest::expectGolden(QLatin1String(name), reportertest::readAll(world.file(QLatin1String(name))));
  }
}

TEST(ReportFrames, NoObjectsNoFile) {
  SmallWorld world;
  for (const qint32 format : {ROS_HTML, ROS_PLAIN_TEXT}) {
    TestReporter t;
    t.reporter.setReportFormat(format);
    t.reporter.setReportOutputPath(world.file("none"));
    t.add(QStringLiteral("WinNT://LEGACY/nobody,user"), rotDomainUser);   // cannot be bound
    t.run();
    EXPECT_FALSE(QFile::exists(world.file("none")));
    EXPECT_EQ(t.ended, 1);
  }
}

}  // namespace

namespace {

// The HTML page as headless Chromium renders it: every index link names an
// anchor the page has (an object's block or a type's heading), and a name
// holding markup and "&" shows as text.
TEST(ReportFrames, IndexLinksReachEveryBlockInABrowser) {
  const QString chromium = reportertest::chromiumProgram();
  if (chromium.isEmpty()) GTEST_SKIP() << "chromium is not installed (scripts/deps installs it)";
  SmallWorld world;
  TestReporter t;
  const QString file = world.file("browser.htm");
  directoryRequest(t.reporter, ROS_HTML, file);
  addDirectoryObjects(t);
  t.run();
  ASSERT_TRUE(QFile::exists(file));

  const QString dom = reportertest::renderedPage(chromium, file);
  ASSERT_TRUE(dom.contains("<title>Corvana Network Objects Report</title>")) << dom.left(2000).toStdString();

  QSet<QString> anchors;
  static const QRegularExpression anchor(QStringLiteral("<a name=\"([^\"]*)\""));
  for (const auto& m : anchor.globalMatch(dom)) anchors << reportertest::unescaped(m.captured(1));
  static const QRegularExpression link(QStringLiteral("<a href=\"#([^\"]*)\">([^<]*)</a>"));
  int objectLinks = 0;
  for (const auto& m : link.globalMatch(dom)) {
    const QString target = QUrl::fromPercentEncoding(reportertest::unescaped(m.captured(1)).toUtf8());
    if (target == QLatin1String("top") || target == QLatin1String("index")) continue;
    EXPECT_TRUE(anchors.contains(target)) << target.toStdString();
    if (target.startsWith(QLatin1String("LDAP://")) || target.startsWith(QLatin1String("WinNT://"))) ++objectLinks;
  }
  EXPECT_EQ(objectLinks, 9);
  // The name as the directory spells it (markup characters escaped in the DN) shows as text.
  EXPECT_TRUE(dom.contains("Tom \\&lt;b\\&gt; &amp; Jerry")) << "the name shows as text";
  EXPECT_FALSE(dom.contains("Tom <b>")) << "no bold element made of a name";
}

}  // namespace
