// The HTML "Filtered Event Log Report": its exact text (golden file), the
// escaping of every value, and the page as a real browser renders it.
#include "logstest.h"

#include "console/logs-reports-ui/eventreport.h"
#include "console/logs-reports-ui/frmfilters.h"
#include "console/logs-reports-ui/frmlogview.h"
#include "platform/shell/shell.h"
#include "platform/ui/script.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

namespace ui = platform::ui;

namespace {

// The golden file's text; CORVANA_UPDATE_GOLDEN writes actual there first.
QString golden(const QString& name, const QString& actual) {
  // In update mode the file is written, closed and opened again for reading, so the comparison
  // that follows always matches. The close is needed because an open QFile refuses a second open.
  // Neither open uses text mode, so the CRLF line ends survive unchanged.
  QFile f(test::sourceDir() + QStringLiteral("/console/logs-reports-ui/tests/golden/") + name);
  if (qEnvironmentVariableIsSet("CORVANA_UPDATE_GOLDEN") && f.open(QIODevice::WriteOnly)) {
    f.write(actual.toUtf8());
    f.close();
  }
  // ASSERT_TRUE cannot be used in a function that returns a value. After a failed open the text is
  // empty, and the caller's comparison fails as well.
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
  return QString::fromUtf8(f.readAll());
}

}  // namespace

TEST(EventReport, PageTextAsTheGoldenFile) {
  // Pins the locale so that text depending on it does not vary with the machine running the test.
  platform::runtime::setLocale(QStringLiteral("en-US"));
  const QDateTime created(QDate(2009, 7, 3), QTime(14, 5, 9));
  const QString crlf = QStringLiteral("\r\n");
  // The caller joins the pieces: header, records and footer come without a closing line break, and
  // each is followed by one CRLF. The second record's description holds angle brackets, quotes, an
  // ampersand and an apostrophe, so the golden file also fixes how these are escaped.
  const QString page =
      eventreport::CreateHTMLHeader(created, QStringLiteral("\\\\XP1"), 2, QString(), QStringLiteral("https://www.brightmoorsoft.example/corvana/")) +
      crlf +
      eventreport::CreateNextHTMLRecord("1", "7/3/2009 2:05:09 PM", "Warning", "Disk", "None", "11", "N/A", "XP1",
                                        "The device, \\Device\\Harddisk0, has a bad block.") +
      crlf +
      eventreport::CreateNextHTMLRecord("2", "7/3/2009 2:05:10 PM", "Critical", "Kernel-Power", "(63)", "41", "SYSTEM", "XP1",
                                        "Rebooted <without> \"clean\" shutdown & 'more'") +
      crlf + eventreport::CreateHTMLFooter() + crlf;
  EXPECT_EQ(page, golden(QStringLiteral("filtered-report.htm"), page));
}

TEST(EventReport, EveryValueIsEscaped) {
  // Each field carries its own marker in angle brackets, so a failure names the field that was
  // written unescaped.
  const QString record = eventreport::CreateNextHTMLRecord("<1>", "<d>", "<script>", "<s>", "<c>", "<e>", "<u>", "<m>", "<x>&");
  EXPECT_FALSE(record.contains("<script>"));
  for (const char* escaped : {"&lt;1&gt;", "&lt;d&gt;", "&lt;s&gt;", "&lt;c&gt;", "&lt;e&gt;", "&lt;u&gt;", "&lt;m&gt;", "&lt;x&gt;&amp;"})
    EXPECT_TRUE(record.contains(escaped)) << escaped;
  // The address needs its quotes escaped as well as its ampersand, or a quote would end the
  // attribute it stands in. Log type 9 is one the header does not know.
  const QString header = eventreport::CreateHTMLHeader(QDateTime(), "<b>\"src\"</b>", 9, QString(), "https://x.example/?a=1&b=\"2\"");
  EXPECT_TRUE(header.contains("Source: &lt;b&gt;&quot;src&quot;&lt;/b&gt;"));
  EXPECT_TRUE(header.contains("https://x.example/?a=1&amp;b=&quot;2&quot;"));
  EXPECT_FALSE(header.contains("Log: ")) << "no log line for an unknown log type";
}

class ReportInBrowser : public test::LogsTest {};

// The report of a filter opened by the shell in the user's browser, then
// rendered by headless Chromium: every filtered record is there, and a
// description that holds a script shows as text.
TEST_F(ReportInBrowser, RendersEveryFilteredRecordAndNoScript) {
  const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium"));
  // Without a browser the test is skipped rather than failed.
  if (chromium.isEmpty()) GTEST_SKIP() << "chromium is not installed (scripts/deps installs it)";
  QJsonArray records = test::classicRecords(20, "XP1");
  // Index 4 is record 5. The object is a copy, so the changed version has to be stored back in the
  // array before the world is made from it.
  QJsonObject hostile = records[4].toObject();
  hostile["strings"] = QJsonArray{QStringLiteral("<script>document.title='owned';document.body.innerHTML='gone'</script>")};
  records[4] = hostile;
  makeWorld({test::computerWithLog("XP1", "5.1", "System", records)});
  std::unique_ptr<frmLogView> v(openViewer("XP1", 2, false));
  ui::Script script;
  // The answer is queued before the click on Go, because that click opens the filter dialog and
  // needs it answered before the test can go on.
  script.dialog([](QDialog& d) {
    auto& f = static_cast<frmFilters&>(d);
    f.txtSource->setText(QStringLiteral("Disk"));   // the ten odd records, record 5 among them
    f.cmdOK->click();
  });
  v->cmbOtherActions->setCurrentText(QStringLiteral("Apply a Filter"));
  v->cmdGo->click();
  // Of 20 records the ten odd ones come from Disk. The test stops on any other count, as the
  // checks on the page rely on record 5 being in the result.
  ASSERT_EQ(v->filteredResult().size(), 10u);

  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("report.htm"));
  QStringList opened;
  // Catches the address in a list and reports success, so no real browser window opens.
  platform::shell::setOpener([&](const QUrl& url) {
    opened << url.toLocalFile();
    return true;
  });
  // Queued ahead of the Print click, which asks for the file to save to.
  script.choose(file);
  v->cmdPrint->click();
  // The opener must be reset before the test ends, since it refers to a local list that would no
  // longer exist.
  platform::shell::setOpener({});
  ASSERT_EQ(opened, QStringList{file});
  EXPECT_EQ(script.shown().back().title, "Save filtered event log records to...");
  EXPECT_EQ(script.shown().back().text, "HTML files (*.htm)|*.htm");

  QProcess browser;
  // The profile lies in the temporary folder, which keeps it apart from the user's own and removes
  // it with the folder. The dumped DOM is the page after loading, so a script that had run would
  // show in it.
  browser.start(chromium, {"--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                           "--disable-component-update", "--disable-sync", "--user-data-dir=" + dir.filePath("profile"), "--dump-dom",
                           QUrl::fromLocalFile(file).toString()});
  ASSERT_TRUE(browser.waitForFinished(60000));
  const QString dom = QString::fromUtf8(browser.readAllStandardOutput());
  // Also shows that the injected script did not run, as it would have replaced this title.
  ASSERT_TRUE(dom.contains("<title>Corvana - Filtered Event Log Report</title>")) << dom.left(2000).toStdString();
  EXPECT_FALSE(dom.contains("<script", Qt::CaseInsensitive)) << "no script element";
  EXPECT_TRUE(dom.contains("Type Of Event")) << "the page's table is still there";
  EXPECT_TRUE(dom.contains("&lt;script&gt;document.title='owned'")) << "the script shows as text";
  for (const FilteredEventRecord& r : v->filteredResult()) EXPECT_TRUE(dom.contains(r.DateAndTime)) << r.DateAndTime.toStdString();
  // Record 5 is left out because its text was replaced by the script. The semicolon closes the
  // number; without it "record 1" would also be found in "record 11".
  for (int n = 1; n <= 19; n += 2)
    if (n != 5) { EXPECT_TRUE(dom.contains(QStringLiteral("record %1;").arg(n))) << n; }
  EXPECT_FALSE(dom.contains(dir.path())) << "the page names no folder of this machine";
}
