// What the HTML and the text report say about each kind of object, on a small
// world whose objects carry values in every group (contents-world.json): one
// object of each kind per writer in both kinds of domain, a computer with all
// its sections, a computer that does not answer, and a block ended by an
// error; as golden files. The HTML page is read back in headless Chromium
// and its cells are compared with the text report's lines.
#include "reporter/tests/reportertest.h"

#include "reporter/modmain/remoteregistry.h"

#include "platform/jet/jet.h"
#include "platform/runtime/locale.h"
#include "platform/ui/script.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

using reportertest::TestReporter;
using namespace reporter;
namespace ui = platform::ui;

constexpr qint32 kAllSections = COMP_AD_INFO | COMP_SERVICES | COMP_DEVICES | COMP_SHARES | COMP_PRINTERS | COMP_TASKS | COMP_DRIVES |
                                COMP_GENERAL_INFO | COMP_SOFTWARE | COMP_NET_DEVICES | COMP_STARTUP_PROGS;

// The contents world, with the reporter's own Lanbridge control registered.
class ContentsWorld {
public:
  ContentsWorld()
      : world_(test::worldFrom(QDir(test::sourceDir()).filePath(QStringLiteral("reporter/tests/contents-world.json")))),
        clock_(QDateTime(QDate(2026, 12, 17), QTime(13, 5, 3))) {
    test::ensureApplication();
    test::registerModule(QStringLiteral(LANBRIDGE_MODULE));
    platform::runtime::setLocale(QStringLiteral("en-US"));
  }
  QString file(const QString& name) const { return dir_.filePath(name); }

private:
  std::unique_ptr<test::World> world_;
  platform::runtime::FakeClock clock_;
  QTemporaryDir dir_;
};

void directoryRequest(TestReporter& t, qint32 format, const QString& path) {
  t.reporter.setDomainMode(dmWin2K_Native);
  t.reporter.setDomainName(QStringLiteral("CORP"));
  t.reporter.setMachineName(QStringLiteral("\\\\CORPDC1"));
  t.reporter.setDomainDistinguishedName(QStringLiteral("DC=corp,DC=test"));
  t.reporter.setComputerData(kAllSections);
  t.reporter.setReportFormat(format);
  t.reporter.setReportOutputPath(path);
  for (const char* user : {"Carol Chen", "Dave Dunn"})
    t.add(QStringLiteral("LDAP://CORPDC1/CN=%1,OU=Staff,DC=corp,DC=test").arg(QLatin1String(user)), rotDomainUser);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=Sales Team,OU=Staff,DC=corp,DC=test"), rotDomainGlobalGroup);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=Bob Contact,OU=Staff,DC=corp,DC=test"), rotContact);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=PC01-Data,OU=Staff,DC=corp,DC=test"), rotFileShare);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=PC01-Laser,OU=Staff,DC=corp,DC=test"), rotPrinter);
  t.add(QStringLiteral("WinNT://CORP/PC01,computer"), rotComputer);
  t.add(QStringLiteral("LDAP://CORPDC1/CN=GHOST,OU=Staff,DC=corp,DC=test"), rotComputer);
}

void ntRequest(TestReporter& t, qint32 format, const QString& path) {
  t.reporter.setDomainMode(dmNT4);
  t.reporter.setDomainName(QStringLiteral("LEGACY"));
  t.reporter.setMachineName(QStringLiteral("\\\\NTPDC"));
  t.reporter.setComputerData(kAllSections);
  t.reporter.setReportFormat(format);
  t.reporter.setReportOutputPath(path);
  t.add(QStringLiteral("WinNT://LEGACY/jdoe,user"), rotDomainUser);
  t.add(QStringLiteral("WinNT://LEGACY/Domain Users,group"), rotDomainGlobalGroup);
  t.add(QStringLiteral("WinNT://LEGACY/Operators,group"), rotDomainLocalGroup);
  t.add(QStringLiteral("WinNT://LEGACY/NTWS1,computer"), rotComputer);
}

struct Kind {
  qint32 format;
  const char* golden;
};
const Kind kKinds[] = {{ROS_HTML, ".htm"}, {ROS_PLAIN_TEXT, ".txt"}};

// One object of each kind in a directory domain (with a computer that has
// every section and one that does not answer), and in an NT domain.
// The database report lists an account's rights one after another, each
// once, and ends: a user with four and a group with one.
TEST(ReportContents, TheDatabaseReportListsEachRightOnce) {
  ContentsWorld world;
  TestReporter t;
  directoryRequest(t, ROS_MDB, world.file(QStringLiteral("report.db")));
  t.run();
  platform::jet::Database db;
  ASSERT_FALSE(platform::jet::Database::Open(world.file(QStringLiteral("report.db")), platform::jet::Access::ReadOnly, db));
  const auto rightsOf = [&](const QString& table, const QString& account) {
    std::vector<QStringList> rows;
    db.ReadRows(table, rows);
    QStringList rights;
    for (const QStringList& row : rows)
      if (row.value(1) == account && row.value(5) == QLatin1String("Right/Privilege")) rights << row.value(6);
    return rights;
  };
  EXPECT_EQ(rightsOf(QStringLiteral("Domain User"), QStringLiteral("carol")),
            (QStringList{"Log on as a service (allow service logons)", "Log on as a batch job (allow batch job logons)",
                         "Shut down the system", "Access this computer from the network (allow network logons)"}));
  EXPECT_EQ(rightsOf(QStringLiteral("Global Group"), QStringLiteral("Sales Team")), QStringList{"Back up files and directories"});
}

TEST(ReportContents, EveryKindOfObjectInBothKindsOfDomain) {
  const std::pair<const char*, void (*)(TestReporter&, qint32, const QString&)> requests[] = {{"contents-directory", directoryRequest},
                                                                                             {"contents-nt", ntRequest}};
  for (const auto& [prefix, request] : requests) {
    ContentsWorld world;   // each request on the world as it starts
    for (const Kind& k : kKinds) {
      TestReporter t;
      const QString name = QLatin1String(prefix) + QLatin1String(k.golden);
      request(t, k.format, world.file(name));
      t.run();
      reportertest::expectGolden(name, reportertest::readAll(world.file(name)));
    }
  }
}

}  // namespace

namespace {

// A directory user and a contact whose description holds two values: each
// block is written as far as it was built, the message names the procedure,
// and the objects after them are written whole.
TEST(ReportContents, ABlockEndedByAnErrorIsWrittenAsFarAsItWasBuilt) {
  ContentsWorld world;
  for (const Kind& k : kKinds) {
    ui::Script script;   // every box answers its default button
    TestReporter t;
    const QString name = QStringLiteral("contents-partial") + QLatin1String(k.golden);
    t.reporter.setDomainMode(dmWin2K_Native);
    t.reporter.setDomainName(QStringLiteral("CORP"));
    t.reporter.setMachineName(QStringLiteral("\\\\CORPDC1"));
    t.reporter.setOpMode(OM_VERBOSE);
    t.reporter.setReportFormat(k.format);
    t.reporter.setReportOutputPath(world.file(name));
    for (const char* cn : {"Eve Broken", "Dave Dunn"})
      t.add(QStringLiteral("LDAP://CORPDC1/CN=%1,OU=Staff,DC=corp,DC=test").arg(QLatin1String(cn)), rotDomainUser);
    for (const char* cn : {"Broken Contact", "Bob Contact"})
      t.add(QStringLiteral("LDAP://CORPDC1/CN=%1,OU=Staff,DC=corp,DC=test").arg(QLatin1String(cn)), rotContact);
    t.run();
    reportertest::expectGolden(name, reportertest::readAll(world.file(name)));
    QStringList messages;
    for (const ui::Shown& s : script.shown())
      if (s.text.startsWith(QLatin1String("The following error"))) messages << s.text;
    const QString gap = k.format == ROS_HTML ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n");
    QStringList all;
    for (const ui::Shown& s : script.shown()) all << s.text;
    ASSERT_EQ(messages.size(), 2) << all.join(QLatin1String("|")).toStdString();
    EXPECT_TRUE(messages[0].startsWith("The following error was encountered in CorvanaReporter.Reporter::OutputObject_User_ActDir()" + gap +
                                       "Number: -2147220904\r\nDesc: "))
        << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith("The following error was encountered in CorvanaReporter.Reporter::OutputObject_Contact()" + gap))
        << messages[1].toStdString();
  }
}

// The computer's RemoteRegistry service, stopped before the report, runs
// while its sections are read and is stopped again afterwards; the
// inventory lists keep their ascending order in a descending report.
TEST(ReportContents, TheServiceIsStoppedAgainAndTheInventoriesAscendInADescendingReport) {
  ContentsWorld world;
  TestReporter t;
  directoryRequest(t, ROS_PLAIN_TEXT, world.file("service.txt"));
  t.reporter.setSortDirection(SORT_DIR_DESC);
  t.run();
  EXPECT_FALSE(modMain::IsRemoteRegistryRunning(QStringLiteral("PC01")));
  const QByteArray report = reportertest::readAll(world.file("service.txt"));
  EXPECT_TRUE(report.contains("  Service Name:  Remote Registry\r\n  Start-up:  MANUAL\r\n  Run-as Account: SYSTEM\r\n  Status:  RUNNING\r\n"));
  EXPECT_TRUE(report.contains("COMPUTER SERVICES:  \r\n  Service Name:  Alerter\r\n"));
  EXPECT_TRUE(report.contains("  App:  Adobe Reader 8\r\n  App:  Adobe Reader 8\r\n  App:  Zeta tools\r\n  App:  zeta Tools\r\n"));
  EXPECT_LT(report.indexOf("Computer Name:  PC01"), report.indexOf("Computer Name:  GHOST")) << "the objects themselves descend";
}

// What a browser shows of a cell: its text with the references read and
// the non-breaking blanks as blanks.
QString cellText(QString html) {
  html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
  return reportertest::unescaped(html.replace(QStringLiteral("&nbsp;"), QStringLiteral(" ")).replace(QChar(0xA0), QLatin1Char(' ')));
}

// The golden HTML page as headless Chromium renders it holds a cell for
// every value line of the golden text report, with the same value (but
// where the two writers word a value apart: names without "$" and "cn=",
// and one remote-control text).
TEST(ReportContents, TheHtmlPageShowsTheTextReportsValuesInABrowser) {
  const QString chromium = reportertest::chromiumProgram();
  if (chromium.isEmpty()) GTEST_SKIP() << "chromium is not installed (scripts/deps installs it)";
  const QString page = QDir(test::sourceDir()).filePath(QStringLiteral("reporter/tests/golden/contents-directory.htm"));
  const QString dom = reportertest::renderedPage(chromium, page);
  ASSERT_TRUE(dom.contains("<title>Corvana Network Objects Report</title>")) << dom.left(2000).toStdString();

  QSet<QString> cells;
  static const QRegularExpression cell(QStringLiteral("<td[^>]*>(.*?)</td>"), QRegularExpression::CaseInsensitiveOption);
  for (const auto& m : cell.globalMatch(dom)) cells << cellText(m.captured(1)).simplified();

  QString text = QString::fromLatin1(reportertest::readAll(QDir(test::sourceDir()).filePath(QStringLiteral("reporter/tests/golden/contents-directory.txt"))));
  text = text.mid(text.indexOf(QLatin1String("OBJECT TYPE:")));   // the blocks, not the report's header
  static const QRegularExpression valueLine(QStringLiteral("^ *([^:\\r\\n]+): +(\\S[^\\r\\n]*)\\r?$"), QRegularExpression::MultilineOption);
  int compared = 0;
  for (const auto& m : valueLine.globalMatch(text)) {
    const QString label = m.captured(1).trimmed();
    if (label == QLatin1String("Name") || label == QLatin1String("Allow Remote Control") || label == QLatin1String("Service Name") || label == QLatin1String("Server Date/Time") ||
        m.captured(2).startsWith(QLatin1String("<%systemroot%>")) || label.startsWith(QLatin1String("OBJECT TYPE")) ||
        label.startsWith(QLatin1String("Report ")) || label.contains(QLatin1String("Domain")) || label.startsWith(QLatin1String("Computer Name")))
      continue;
    const QString shown = (label + QStringLiteral(": ") + m.captured(2)).simplified();
    EXPECT_TRUE(cells.contains(shown)) << shown.toStdString();
    ++compared;
  }
  EXPECT_GT(compared, 150);
}

}  // namespace

namespace {

// Registry texts a remote computer holds, as hostile as they come: NULs and
// control characters inside a value, markup, a 64 KB text. Both reports are
// written whole, the HTML page shows every value as text, and the computer
// after it keeps its block.
TEST(ReportContents, HostileRegistryTextsNeitherBreakTheReportNorItsPage) {
  const QString longText(65536, QLatin1Char('x'));
  QJsonObject registry{
      {"HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
       QJsonObject{{"ProductName", longText}, {"RegisteredOwner", QStringLiteral("<script>alert(1)</script>")},
                   {"CurrentVersion", QStringLiteral("5.1\u0001\u001b[2J")}, {"InstallDate", 0}}},
      {"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
       QJsonObject{{"Evil", QStringLiteral("C:\\evil.exe\u0000 hidden")}, {"<b>bold</b>", QStringLiteral("\"C:\\a&b.exe\"")}}}};
  QJsonObject noisy{{"name", "NOISY"}, {"domain", "LEGACY"}, {"os", "5.1"}, {"registry", registry}};
  QJsonObject quiet{{"name", "QUIET"}, {"domain", "LEGACY"}, {"os", "5.1"}};
  QJsonObject fixture{{"local", QJsonObject{{"computer", "NOISY"}, {"domain", "LEGACY"}}},
                      {"domains", QJsonArray{QJsonObject{{"netbios", "LEGACY"}, {"kind", "nt4"}, {"mode", 1}, {"controllers", QJsonArray{"NOISY"}}}}},
                      {"computers", QJsonArray{noisy, quiet}}};
  auto w = test::worldFromJson(QJsonDocument(fixture).toJson().constData());
  platform::runtime::FakeClock clock(QDateTime(QDate(2026, 12, 17), QTime(13, 5, 3)));   // the service waits take no time
  test::ensureApplication();
  test::registerModule(QStringLiteral(LANBRIDGE_MODULE));
  QTemporaryDir dir;
  for (const Kind& k : kKinds) {
    TestReporter t;
    const QString file = dir.filePath(QStringLiteral("noisy") + QLatin1String(k.golden));
    t.reporter.setDomainMode(dmNT4);
    t.reporter.setDomainName(QStringLiteral("LEGACY"));
    t.reporter.setComputerData(COMP_GENERAL_INFO | COMP_STARTUP_PROGS);
    t.reporter.setReportFormat(k.format);
    t.reporter.setReportOutputPath(file);
    t.add(QStringLiteral("WinNT://LEGACY/NOISY,computer"), rotComputer);
    t.add(QStringLiteral("WinNT://LEGACY/QUIET,computer"), rotComputer);
    t.run();
    const QByteArray report = reportertest::readAll(file);
    EXPECT_TRUE(report.contains(longText.toLatin1())) << "the 64 KB text is written whole";
    EXPECT_TRUE(report.contains(k.format == ROS_HTML ? "QUIET</a>" : "Computer Name:  QUIET")) << "the next computer keeps its block";
    if (k.format == ROS_HTML) {
      EXPECT_FALSE(report.contains("<script>")) << "markup from the registry is shown as text";
      EXPECT_FALSE(report.contains("<b>bold")) << "markup from the registry is shown as text";
      const QString chromium = reportertest::chromiumProgram();
      if (chromium.isEmpty()) continue;
      const QString dom = reportertest::renderedPage(chromium, file);
      EXPECT_TRUE(dom.contains("&lt;script&gt;alert(1)&lt;/script&gt;")) << "the owner shows as text in the browser";
      EXPECT_TRUE(dom.contains("Name:&nbsp;&nbsp;&lt;b&gt;bold&lt;/b&gt;")) << "the Run value's name shows as text";
    } else {
      EXPECT_TRUE(report.contains("  Owner Name:  <script>alert(1)</script>\r\n"));
    }
  }
}

}  // namespace
