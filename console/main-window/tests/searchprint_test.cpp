// Find and Find Next over the listed objects (their order, the directory
// name column, the messages), and the printed list: where each text goes
// (columns, rows, page breaks) and the text of a page printed to PDF.
#include "console/main-window/tests/mainwindowtest.h"

#include "console/directory/domainlookup.h"
#include "console/main-window/imagelists.h"
#include "console/main-window/printlayout.h"
#include "platform/ui/script.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeView>

#include <tuple>

namespace ui = platform::ui;

namespace {

const char kWorld[] = R"({ "local": { "computer": "ADMIN01", "domain": "CORP" },
  "domains": [ { "netbios": "CORP", "kind": "nt4", "controllers": ["DC1"] } ],
  "computers": [ { "name": "DC1", "os": "4.0", "domain": "CORP", "roles": ["pdc"] } ] })";

class Search : public test::MainWindowTest {
protected:
  void SetUp() override { open(kWorld); }
  // Lists the items as a view of the given type would.
  void list(int viewType, const std::vector<std::pair<QString, QString>>& items) {
    // Starting from an empty list lets a second call act as a refresh: keys are built from the
    // texts, so an item that is listed again comes back under its old key.
    test::inside(window()).lstViewNetItems->clear();
    for (const auto& [text, column1] : items)
      test::inside(window()).lstViewNetItems->add({text, "WinNT://CORP/" + text, ObjectKind::computer, {column1}});
    test::inside(window()).ViewType = viewType;
  }
  QString selected() { return window().GetSelectedItemText(); }
};

}  // namespace

TEST_F(Search, FindThenFindNextInListOrderWithoutWrapping) {
  // "lab" matches LAB101, MYLAB2 and lab9, that is, anywhere in the name and in either case. PC3
  // stands before the first match, so a hit is not just the first row.
  list(4, {{"PC3", ""}, {"LAB101", ""}, {"MYLAB2", ""}, {"OTHER", ""}, {"lab9", ""}});
  ui::Script script;
  script.type("lab");
  test::inside(window()).menuItem("mnuSearch")->trigger();
  EXPECT_EQ(selected(), "LAB101");
  EXPECT_TRUE(test::inside(window()).SearchActive);
  EXPECT_EQ(test::inside(window()).LastFoundKey, "WinNT://CORP/LAB101");
  EXPECT_TRUE(window().MultiSelect()) << "the setting comes back after the search";
  test::inside(window()).menuItem("mnuFindNext")->trigger();
  EXPECT_EQ(selected(), "MYLAB2");
  // Find Next replaces the selection and does not add to it, although multiple selection is on
  // again.
  EXPECT_EQ(window().selectedCount(), 1);
  test::inside(window()).menuItem("mnuFindNext")->trigger();
  EXPECT_EQ(selected(), "lab9");
  // No match follows lab9, and the search does not return to LAB101: it gives the message and
  // ends.
  test::inside(window()).menuItem("mnuFindNext")->trigger();
  EXPECT_FALSE(test::inside(window()).SearchActive);
  test::inside(window()).menuItem("mnuFindNext")->trigger();  // nothing more is said
  ASSERT_EQ(script.kinds(), (QStringList{"InputBox", "MsgBox"}));
  EXPECT_EQ(script.shown()[0].title, "Search for computer...");
  EXPECT_EQ(script.shown()[0].text,
            "Please enter the name (e.g. LAB101) or substring (e.g. LAB) of the computer(s) you are searching for:");
  EXPECT_EQ(script.shown()[1].text,
            "No more items exist that match or contain string 'lab', or objects have been deleted since the last search.  "
            "Please begin a new search.");
  EXPECT_EQ(script.shown()[1].icon, ui::vbExclamation);
}

TEST_F(Search, MissesEmptyAnswersAndViewsWithoutASearch) {
  list(1, {{"alice", ""}});
  ui::Script script;
  script.type("zed");
  window().mnuSearch_Click();
  EXPECT_FALSE(test::inside(window()).SearchActive);
  script.type("ali");
  window().mnuSearch_Click();
  EXPECT_TRUE(test::inside(window()).SearchActive);
  script.type("");
  window().mnuSearch_Click();
  EXPECT_FALSE(test::inside(window()).SearchActive) << "an empty answer ends the search";
  window().mnuFindNext_Click();

  // Neither of the next two searches asks for a name: no answer is queued for them, and the list
  // of dialogs below ends with a single message after the third input box.
  test::inside(window()).ViewType = 256;
  window().mnuSearch_Click();
  test::inside(window()).ViewType = 0;
  window().mnuSearch_Click();
  ASSERT_EQ(script.kinds(), (QStringList{"InputBox", "MsgBox", "InputBox", "InputBox", "MsgBox"}));
  EXPECT_EQ(script.shown()[0].title, "Search for user...");
  EXPECT_EQ(script.shown()[1].text, "Your item was not found.  Please try your search again.");
  EXPECT_EQ(script.shown()[4].icon, ui::vbInformation);
  EXPECT_TRUE(script.shown()[4].text.startsWith("Please choose a specific category of object"));
}

TEST_F(Search, TheDirectoryNameIsSearchedOnlyInAccountViewsOfADirectoryDomain) {
  console().domain.ConsoleDomainType = DomainType::Native;
  // The item is "jsmith" with "John Smith" in its second column, so "john" can only be found
  // through that column. Views 1, 2 and 16 look there in a directory domain; views 32 and 4 do
  // not, nor does view 1 in an NT 4 domain.
  struct Case { int viewType; bool directory; bool found; } cases[] = {
      {1, true, true}, {2, true, true}, {16, true, true}, {32, true, false}, {4, true, false}, {1, false, false},
  };
  for (const Case& c : cases) {
    console().domain.ConsoleDomainType = c.directory ? DomainType::Native : DomainType::NT4;
    list(c.viewType, {{"jsmith", "John Smith"}});
    ui::Script script;
    // The answers are used up in this order, one for each search. The first has the words the
    // wrong way round and must miss in every case, as the name is matched as one piece of text.
    script.type("SMITH JOHN").type("john");
    window().mnuSearch_Click();
    EXPECT_FALSE(test::inside(window()).SearchActive);
    window().mnuSearch_Click();
    EXPECT_EQ(test::inside(window()).SearchActive, c.found) << c.viewType << " " << c.directory;
  }
}

TEST_F(Search, FindNextAfterTheFoundObjectLeftTheList) {
  list(8, {{"LAB1", ""}, {"LAB2", ""}, {"LAB3", ""}});
  ui::Script script;
  script.type("lab");
  window().mnuSearch_Click();
  // The key of the last hit is gone, so there is no place to go on from. The search ends with the
  // message, although LAB2 and LAB3 would match.
  list(8, {{"LAB2", ""}, {"LAB3", ""}});  // refreshed after LAB1 was removed
  window().mnuFindNext_Click();
  EXPECT_FALSE(test::inside(window()).SearchActive);
  ASSERT_EQ(script.kinds(), (QStringList{"InputBox", "MsgBox"}));
  EXPECT_TRUE(script.shown()[1].text.startsWith("No more items exist"));

  // A refreshed list that still holds the found key goes on after it.
  script.type("lab");
  window().mnuSearch_Click();
  // LAB2 was found in row 0 and is now in row 1. Going on by row number would give LAB2 again;
  // going on by key gives LAB3.
  list(8, {{"LAB0", ""}, {"LAB2", ""}, {"LAB3", ""}});
  window().mnuFindNext_Click();
  EXPECT_EQ(selected(), "LAB3");
}

namespace {

// Every character 100 twips wide, a tab 800, lines 200 twips apart.
printlayout::Metrics fixedMetrics(double pageHeight) {
  printlayout::Metrics m;
  // The text "HALF" alone gets a fraction, 400 + 50.5 = 450.5, which the rounding check needs.
  m.textWidth = [](const QString& text) { return text == "\t" ? 800.0 : 100.0 * text.size() + (text == "HALF" ? 50.5 : 0); };
  m.lineHeight = 200;
  m.pageWidth = 12000;
  m.pageHeight = pageHeight;
  return m;
}

printlayout::Request request(int names, int columns) {
  printlayout::Request r;
  r.header = "Corvana Report Generated 12/17/2026 1:05:03 PM";
  r.domainLine = "Domain: CORP\t\tCategory\\View: All Computers";
  for (int i = 1; i <= names; ++i) r.names << QString("PC%1").arg(i);
  r.numColumns = columns;
  r.largestText = "WWWW";
  // The total is a fixed text that does not follow the number of names; the layout places it as it
  // is given.
  r.total = "Total: 7 computer(s)";
  return r;
}

}  // namespace

TEST(PrintLayout, RowsOfColumnsThenTheTotal) {
  const printlayout::Layout layout = printlayout::compose(fixedMetrics(15840), request(7, 3));
  // The width of the largest text plus one tab: 400 + 800 = 1200. The columns therefore start at
  // 1000, 2200 and 3400.
  EXPECT_EQ(layout.columnWidth, 1200);
  EXPECT_EQ(layout.pages, 1);
  std::vector<std::tuple<QString, double, double>> placed;
  for (const printlayout::Placed& p : layout.texts) placed.emplace_back(p.text, p.at.x(), p.at.y());
  const std::vector<std::tuple<QString, double, double>> want{
      {"Corvana Report Generated 12/17/2026 1:05:03 PM", 1000, 1000},
      {"Domain: CORP\t\tCategory\\View: All Computers", 1000, 1800},
      {"PC1", 1000, 2600}, {"PC2", 2200, 2600}, {"PC3", 3400, 2600},
      {"PC4", 1000, 2800}, {"PC5", 2200, 2800}, {"PC6", 3400, 2800},
      {"PC7", 1000, 3000},
      {"Total: 7 computer(s)", 1000, 4000},
  };
  // Compares the order as well as the places. The heading lines are 800 apart, rows follow every
  // 200, and the total stands 1000 below the last row, at 3000 + 1000 = 4000.
  EXPECT_EQ(placed, want);
  ASSERT_EQ(layout.logos.size(), 1u);
  EXPECT_EQ(layout.logos[0].second, QPointF(12000 - 3700, 15840 - 1500));

  EXPECT_EQ(printlayout::compose(fixedMetrics(15840), request(0, 3)).pages, 0) << "an empty list prints nothing";
  auto half = request(1, 1);
  half.largestText = "HALF";  // 800 + 450.5 rounds to the even 1250
  // 1250.5 lies halfway between two whole numbers; rounding halves up would give 1251 instead.
  EXPECT_EQ(printlayout::compose(fixedMetrics(15840), half).columnWidth, 1250);
}

TEST(PrintLayout, APageBreaksOnlyBeforeAName) {
  // Rows from 2600 in steps of 200; the break comes at 4000 (page height 5800 less 1800).
  const printlayout::Layout layout = printlayout::compose(fixedMetrics(5800), request(9, 1));
  EXPECT_EQ(layout.pages, 2);
  std::vector<std::pair<QString, int>> pages;
  for (const printlayout::Placed& p : layout.texts) pages.emplace_back(p.text.left(5), p.page);
  // Two heading lines come first, so PC7 has index 8. It stands at 2600 + 6 * 200 = 3800, still
  // above the break; PC8 would fall on 4000 and goes to the next page.
  EXPECT_EQ(pages.at(8), (std::pair<QString, int>{"PC7", 0}));
  EXPECT_EQ(pages.at(9), (std::pair<QString, int>{"PC8", 1}));
  // The new page starts with the name itself at the top margin; the heading lines are not
  // repeated.
  EXPECT_EQ(layout.texts.at(9).at, QPointF(1000, 1000));
  EXPECT_EQ(pages.back(), (std::pair<QString, int>{"Total", 1}));
  EXPECT_EQ(layout.logos.size(), 2u);

  // The total never breaks: after the last name it goes below, past the line.
  const printlayout::Layout full = printlayout::compose(fixedMetrics(5800), request(7, 1));
  EXPECT_EQ(full.pages, 1);
  // The last name is at 3800, so with the usual gap of 1000 the total comes to 4800, beyond the
  // break line at 4000, and yet there is one page.
  EXPECT_GT(full.texts.back().at.y(), 5800 - 1800);
}

TEST_F(Search, PrintsTheListToAPrinter) {
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
  QTemporaryDir dir;
  const QString pdf = dir.filePath("list.pdf");
  std::vector<qint32> asked;
  // Only index 2 yields a printer; a null result stands for a printer that does not exist. The
  // window receives ownership of the one that is returned.
  window().setPrinterSource([&](qint32 index) -> std::unique_ptr<QPrinter> {
    asked.push_back(index);
    if (index != 2) return nullptr;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(pdf);
    return printer;
  });
  list(8, {{"LAB101", ""}, {"LAB102", ""}, {"LAB103", ""}, {"PC7", ""}});
  test::inside(window()).lstCompCategories->addItem("All Computers");
  // The list may already hold categories from opening the window, so the entry just added is
  // chosen as the last one.
  test::inside(window()).lstCompCategories->setCurrentIndex(test::inside(window()).lstCompCategories->count() - 1);
  test::inside(window()).lstDomains->clear();
  test::inside(window()).lstDomains->addItem("CORP");
  window().SetStatusCount("4 computer(s)");

  window().PrintObjects(0, "DejaVu Sans", 10, 3, "WWWWWWWW");
  // Has to be checked before the second call, which writes the file.
  EXPECT_FALSE(QFile::exists(pdf)) << "no such printer: nothing printed";
  // Three columns for four names: the first three share a row and PC7 starts the next, which the
  // text lines below confirm.
  window().PrintObjects(2, "DejaVu Sans", 10, 3, "WWWWWWWW");
  EXPECT_EQ(asked, (std::vector<qint32>{0, 2}));
  ASSERT_TRUE(QFile::exists(pdf));

  QProcess text;
  // The "-layout" option keeps names that stand side by side on one line of text, and "-" sends
  // the result to standard output, where it is read below.
  text.start(pdftotext, {"-layout", pdf, "-"});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
  QStringList trimmed;
  // Tabs and column gaps come out as runs of spaces whose length depends on the font, so each run
  // is reduced to one before comparing.
  for (const QString& l : lines) trimmed << l.simplified();
  ASSERT_GE(trimmed.size(), 5) << text.readAllStandardOutput().toStdString();
  // Only the start is compared, because the rest of the line holds the time of printing.
  EXPECT_TRUE(trimmed[0].startsWith("Corvana Report Generated ")) << trimmed[0].toStdString();
  EXPECT_EQ(trimmed[1], "Domain: CORP Category\\View: All Computers");
  EXPECT_EQ(trimmed[2], "LAB101 LAB102 LAB103");
  EXPECT_EQ(trimmed[3], "PC7");
  EXPECT_EQ(trimmed[4], "Total: 4 computer(s)");
}
