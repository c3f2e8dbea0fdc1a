// The custom computer list: the file "cc.dat" in the user's data folder as
// the dialog writes it (golden file), as the list and the dialog read it
// (damaged and huge files), names refused before they are stored, and a
// save that leaves no entry of a longer list behind.
#include "console/main-window/tests/mainwindowtest.h"

#include "console/main-window/customcomputers.h"
#include "console/main-window/frmcustomviewmanager.h"
#include "console/main-window/imagelists.h"
#include "console/core/contextids.h"

#include <QAction>
#include <QComboBox>
#include "platform/ui/script.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace ui = platform::ui;

namespace {

const char kWorld[] = R"({ "local": { "computer": "ADMIN01", "domain": "CORP" },
  "domains": [ { "netbios": "CORP", "kind": "nt4", "controllers": ["DC1"] } ],
  "computers": [ { "name": "DC1", "os": "4.0", "domain": "CORP", "roles": ["pdc"] } ] })";

class CustomList : public test::MainWindowTest {
protected:
  void SetUp() override {
    previous_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home_.path().toLocal8Bit());
    open(kWorld);
  }
  void TearDown() override {
    qputenv("XDG_DATA_HOME", previous_);
    test::MainWindowTest::TearDown();
  }
  QString file() const { return home_.filePath("corvana/cc.dat"); }
  void write(const QByteArray& content) {
    QDir().mkpath(home_.filePath("corvana"));
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
  }
  QByteArray content() {
    QFile f(file());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  static QStringList dialogNames(const frmCustomViewManager& dlg) {
    QStringList names;
    for (int i = 0; i < dlg.lvwComputers->topLevelItemCount(); ++i) names << dlg.lvwComputers->topLevelItem(i)->text(0);
    return names;
  }
  static void add(frmCustomViewManager& dlg, const QString& name, bool win9x = false) {
    dlg.txtAddComputer->setText(name);
    dlg.optOSType[win9x ? 0 : 1]->setChecked(true);
    dlg.cmdAdd->click();
  }

  QTemporaryDir home_;
  QByteArray previous_;
};

}  // namespace

TEST_F(CustomList, TheDialogWritesTheGoldenFileAndTheListShowsIt) {
  {
    frmCustomViewManager dlg;
    EXPECT_TRUE(dialogNames(dlg).isEmpty());
    add(dlg, "lab101");
    add(dlg, "10.1.2.3", true);
    EXPECT_EQ(dialogNames(dlg), (QStringList{"LAB101", "10.1.2.3"}));
    EXPECT_EQ(dlg.lvwComputers->topLevelItem(1)->text(1), "Windows 95/98/Millenium");
    EXPECT_EQ(dlg.lvwComputers->topLevelItem(0)->text(1), "Windows NT/2000/XP/2003");
    dlg.cmdOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
  }
  QFile golden(test::sourceDir() + "/console/main-window/tests/golden/cc.dat");
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(content().toStdString(), golden.readAll().toStdString());

  window().ListCustomComputers();
  EXPECT_EQ(texts(), (QStringList{"LAB101", "10.1.2.3"}));
  EXPECT_EQ(test::inside(window()).lstViewNetItems->item(0).key, "WinNT://LAB101");  // the name alone, even in a domain
  EXPECT_EQ(test::inside(window()).lstViewNetItems->item(0).smallIcon, ObjectKind::computer);
  EXPECT_EQ(test::inside(window()).lstViewNetItems->item(1).smallIcon, ObjectKind::compview95);
  EXPECT_EQ(test::inside(window()).lstViewNetItems->view(), ListViewMode::List);
  EXPECT_EQ(panel(2), "2 computer(s)");
  EXPECT_EQ(panel(1), "");
}

TEST_F(CustomList, AMissingOrEmptyFileIsCreatedEmpty) {
  for (const bool empty : {false, true}) {
    if (empty) write("");
    else QFile::remove(file());
    window().ListCustomComputers();
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(panel(2), "0 computer(s)");
    EXPECT_EQ(content(), "[General]\r\nNumComputers=0\r\n");
    frmCustomViewManager dlg;
    EXPECT_TRUE(dialogNames(dlg).isEmpty());
  }
}

TEST_F(CustomList, DamagedFilesGiveTheEntriesThatCanBeRead) {
  struct Case {
    const char* what;
    QByteArray file;
    QStringList names;
    std::vector<int> icons;
    const char* count;
  } cases[] = {
      {"an entry missing", "[General]\nNumComputers=3\n[Computers]\nComputer1=A|2\nComputer3=C|1\n", {"A", "C"}, {1, 16}, "3"},
      {"no type, other types", "[General]\nNumComputers=4\n[Computers]\nComputer1=PC7\nComputer2=B|3\nComputer3=C|0\nComputer4=D|x\n",
       {"PC7", "B", "C", "D"}, {16, 1, 1, 16}, "4"},
      {"entries past the count", "[General]\nNumComputers=1\n[Computers]\nComputer1=A|2\nComputer2=B|2\n", {"A"}, {1}, "1"},
      {"a value too long", "[General]\nNumComputers=2\n[Computers]\nComputer1=" + QByteArray(600, 'x') + "|2\nComputer2=B|2\n",
       {"B"}, {1}, "2"},
      {"a negative count", "[General]\nNumComputers=-5\n[Computers]\nComputer1=A|2\n", {}, {}, "-5"},
      {"no count", "[Computers]\nComputer1=A|2\n", {}, {}, "0"},
      {"keys that only look like entries", "[General]\nNumComputers=3\n[Computers]\nComputer01=A|2\ncomputer2=B|2\nComputer3x=C|2\n",
       {"B"}, {1}, "3"},
      {"junk lines and binary", "[General]\nNumComputers=2\n\x01\x02\xff garbage\n[Computers\nComputer1=A|2\n=\n", {"A"}, {1}, "2"},
      {"a name listed twice", "[General]\nNumComputers=2\n[Computers]\nComputer1=A|2\nComputer2=A|1\n", {"A"}, {1}, "2"},
  };
  for (const Case& c : cases) {
    write(c.file);
    window().ListCustomComputers();
    EXPECT_EQ(texts(), c.names) << c.what;
    std::vector<int> icons;
    for (int row = 0; row < test::inside(window()).lstViewNetItems->count(); ++row) icons.push_back(test::inside(window()).lstViewNetItems->item(row).smallIcon);
    EXPECT_EQ(icons, c.icons) << c.what;
    EXPECT_EQ(panel(2), QString::fromLatin1(c.count) + " computer(s)") << c.what;
    frmCustomViewManager dlg;
    EXPECT_EQ(dialogNames(dlg), c.names) << c.what;
    EXPECT_EQ(content(), c.file) << c.what << ": reading changes nothing";
  }
}

TEST_F(CustomList, AHugeCountReadsOnlyTheEntriesThere) {
  QByteArray big = "[General]\nNumComputers=2147483647\n[Computers]\n";
  for (int i = 1; i <= 20000; ++i) big += "Computer" + QByteArray::number(i) + "=PC" + QByteArray::number(i) + "|2\n";
  write(big);
  window().ListCustomComputers();
  EXPECT_EQ(test::inside(window()).lstViewNetItems->count(), 20000);
  EXPECT_EQ(panel(2), "2147483647 computer(s)");
}

TEST_F(CustomList, NamesAreCheckedBeforeTheyAreStored) {
  frmCustomViewManager dlg;
  add(dlg, "LAB101");
  ui::Script script;
  struct Case { const char* typed; const char* message; } cases[] = {
      {"", "Please enter a computer name or IP address."},
      {"   ", "Please enter a computer name or IP address."},
      {"PC|2", "A computer name cannot contain the character \"|\".  Please correct the name and try again."},
      {" lab101 ", "Computer lab101 is already in the custom view list."},
  };
  for (const Case& c : cases) add(dlg, c.typed);
  add(dlg, QString(300, 'A'));
  ASSERT_EQ(script.shown().size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(script.shown()[i].text, cases[i].message) << cases[i].typed;
    EXPECT_EQ(script.shown()[i].icon, ui::vbExclamation);
  }
  EXPECT_TRUE(script.shown().back().text.endsWith("is not a valid computer name or IP address."));
  EXPECT_EQ(dialogNames(dlg), QStringList{"LAB101"});
}

TEST_F(CustomList, RemoveAsksOnceAndSaveLeavesNoStaleEntries) {
  write("[General]\nNumComputers=5\n[Computers]\nComputer1=A|2\nComputer2=B|2\nComputer3=C|1\nComputer4=D|2\nComputer5=E|2\n");
  {
    frmCustomViewManager dlg;
    dlg.cmdRemove->click();  // nothing selected: nothing asked
    for (int i : {1, 3, 4}) dlg.lvwComputers->topLevelItem(i)->setSelected(true);
    ui::Script script;
    script.answer(ui::vbNo).answer(ui::vbYes);
    dlg.cmdRemove->click();
    EXPECT_EQ(dialogNames(dlg).size(), 5);
    dlg.cmdRemove->click();
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].text, "Are you sure you want to delete one or more computers from the custom view?");
    EXPECT_EQ(script.shown()[1].icon, ui::vbQuestion);
    EXPECT_EQ(dialogNames(dlg), (QStringList{"A", "C"}));
    dlg.cmdOK->click();
  }
  EXPECT_EQ(content(), "[General]\r\nNumComputers=2\r\n[Computers]\r\nComputer1=A|2\r\nComputer2=C|1\r\n");

  // Cancel drops the changes.
  {
    frmCustomViewManager dlg;
    add(dlg, "NEWPC");
    dlg.cmdCancel->click();
  }
  EXPECT_EQ(content(), "[General]\r\nNumComputers=2\r\n[Computers]\r\nComputer1=A|2\r\nComputer2=C|1\r\n");
}

TEST_F(CustomList, AFolderThatCannotBeWrittenIsSaidAndLosesNothing) {
  // The data folder's place is taken by a file: nothing can be created there.
  QFile blocker(home_.filePath("corvana"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  window().ListCustomComputers();
  EXPECT_TRUE(texts().isEmpty());
  EXPECT_EQ(panel(2), "0 computer(s)");

  frmCustomViewManager dlg;
  add(dlg, "LAB101");
  ui::Script script;
  dlg.cmdOK->click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown()[0].text.startsWith("The custom computer list could not be saved")) << script.shown()[0].text.toStdString();
  EXPECT_NE(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dialogNames(dlg), QStringList{"LAB101"});
}

TEST_F(CustomList, TheOptionsCommandEditsTheListShown) {
  test::inside(window()).lstCompCategories->addItem("Custom Computer List");
  test::inside(window()).lstCompCategories->setCurrentIndex(test::inside(window()).lstCompCategories->count() - 1);
  window().lstCompCategories_Click();
  EXPECT_TRUE(texts().isEmpty());
  ui::Script script;
  script.dialog([](QDialog& dialog) {
    auto& manager = static_cast<frmCustomViewManager&>(dialog);
    add(manager, "lab7");
    manager.cmdOK->click();
  });
  test::inside(window()).menuItem("mnuOptionsCustomComputers")->trigger();
  EXPECT_EQ(script.kinds(), QStringList{"exec"});
  EXPECT_EQ(texts(), QStringList{"LAB7"}) << "the list shown again after the manager closed";
}

TEST(CustomComputerValues, SplitAtEveryBar) {
  struct Case { const char* value; bool read; const char* name; bool win9x; } cases[] = {
      {"LAB101|2", true, "LAB101", false}, {"PC|1", true, "PC", true},  {"PC", true, "PC", true},
      {"PC|2|junk", true, "PC", false},    {"PC|", true, "PC", true},   {"|2", false, "", false},
      {"", false, "", false},
  };
  for (const Case& c : cases) {
    const auto entry = customcomputers::parseValue(QString::fromLatin1(c.value));
    ASSERT_EQ(entry.has_value(), c.read) << c.value;
    if (!entry) continue;
    EXPECT_EQ(entry->name, c.name) << c.value;
    EXPECT_EQ(entry->win9x, c.win9x) << c.value;
  }
}

TEST_F(CustomList, TheDialogCarriesItsHelpTopic) {
  frmCustomViewManager dlg;
  EXPECT_EQ(ContextIDs::helpContext(dlg), 750);   // what F1 in it opens
}
