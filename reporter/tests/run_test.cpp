// The run: binding and ordering, the writer choice, the object procedures'
// error pattern, and cancelling a report from its progress window.
#include "reporter/tests/reportertest.h"

#include "reporter/cvr_text.h"
#include "reporter/objectsteps.h"
#include "reporter/ordering.h"
#include "reporter/progress/frmmain.h"

#include "platform/com/error.h"
#include "platform/ui/script.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using reportertest::SmallWorld;
using reportertest::TestReporter;
using namespace reporter;
namespace ui = platform::ui;

// Adds the keys one at a time and returns labels in the resulting order. The label keeps the
// original spelling and the position of insertion, so "smith#0" and "Smith#1" stay distinguishable
// although both sort as SMITH. A missing key is labelled with a question mark.
QStringList placed(qint32 direction, const std::vector<std::optional<QString>>& keys) {
  OrderedList<QString> list(direction);
  for (size_t i = 0; i < keys.size(); ++i) {
    const QString label = keys[i] ? *keys[i] + QStringLiteral("#") + QString::number(i) : QStringLiteral("?#") + QString::number(i);
    list.add(label, keys[i] ? std::optional<QString>(keys[i]->toUpper()) : std::nullopt);
  }
  const std::vector<QString> out = list.take();
  return QStringList(out.begin(), out.end());
}

TEST(ReportOrder, EqualKeysPutTheLaterFirst) {
  // A new object goes before the first one it does not sort after, so equal keys come out latest
  // first in both directions. Keys are compared in upper case, where the underscore follows Z:
  // ascending gives alpha, Zed, _test. A direction that is neither ascending nor descending keeps
  // the order of insertion. Traced for b, unreadable, a, c: [b], then [?, b], then a stops at ?
  // giving [a, ?, b], then c passes a and stops at ?, giving [a, c, ?, b].
  struct Case {
    qint32 direction;
    std::vector<std::optional<QString>> keys;
    QStringList want;
  } cases[] = {
      {SORT_DIR_ASC, {"smith", "Smith"}, {"Smith#1", "smith#0"}},
      {SORT_DIR_DESC, {"smith", "Smith"}, {"Smith#1", "smith#0"}},
      {SORT_DIR_ASC, {"Zed", "_test", "alpha"}, {"alpha#2", "Zed#0", "_test#1"}},
      {SORT_DIR_DESC, {"Zed", "_test", "alpha"}, {"_test#1", "Zed#0", "alpha#2"}},
      {2, {"Zed", "_test", "alpha"}, {"Zed#0", "_test#1", "alpha#2"}},
      // A key that cannot be read: that object goes first, and a later one meeting it goes before it.
      {SORT_DIR_ASC, {"b", std::nullopt, "a", "c"}, {"a#2", "c#3", "?#1", "b#0"}},
      {SORT_DIR_ASC, {"b", "d", std::nullopt, "c", std::nullopt}, {"?#4", "c#3", "?#2", "b#0", "d#1"}},
      {SORT_DIR_ASC, {std::nullopt, "b", std::nullopt, std::nullopt, "a"}, {"a#4", "?#3", "?#2", "b#1", "?#0"}},
      {SORT_DIR_DESC, {"a", std::nullopt, "c", "b", "c"}, {"c#4", "c#2", "b#3", "?#1", "a#0"}},
  };
  for (const Case& c : cases) EXPECT_EQ(placed(c.direction, c.keys), c.want) << c.direction << " " << c.want.join(' ').toStdString();
}

// Reads the names in collection order, so a comparison checks the sorting as well as the contents.
QStringList names(const ObjectTypeCollection& collection) {
  QStringList out;
  for (const auto& o : collection) out << o.get(QStringLiteral("Name")).toString();
  return out;
}

// Objects are added out of order and with entries that must vanish quietly: one that does not
// exist and two whose types, 0 and 11, lie just outside 1 to 10. The direction is left at
// ascending, and Smith2 follows smith because the shorter of two otherwise equal keys comes first.
TEST(ReportBinding, OrdersByTypeAndSkipsWhatCannotBeBound) {
  SmallWorld world;
  TestReporter t;
  t.reporter.setDomainMode(dmNT4);
  t.add(QStringLiteral("WinNT://LEGACY/smith,user"), rotDomainUser);
  t.add(QStringLiteral("WinNT://LEGACY/nobody,user"), rotDomainUser);   // not bound
  t.add(QStringLiteral("WinNT://LEGACY/jdoe,user"), 0);                  // no such type
  t.add(QStringLiteral("WinNT://LEGACY/jdoe,user"), 11);
  t.add(QStringLiteral("WinNT://LEGACY/Smith2,user"), rotDomainUser);
  t.add(QStringLiteral("WinNT://LEGACY/jdoe,user"), rotDomainUser);
  t.add(QStringLiteral("WinNT://LEGACY/NTWS1,computer"), rotComputer);
  t.reporter.BindReportableObjects();
  const TypeCollections& types = *t.reporter.typeCollections();
  EXPECT_EQ(names(types.item(rotDomainUser)), (QStringList{"jdoe", "smith", "Smith2"}));
  EXPECT_EQ(names(types.item(rotComputer)), QStringList{"NTWS1"});
  // These eight numbers and the two types checked above make up the whole range, so a dropped
  // object cannot have landed in another collection.
  for (qint32 n : {1, 4, 5, 6, 7, 8, 9, 10}) EXPECT_TRUE(types.item(n).empty()) << n;
}

// The same two computers are bound under an NT 4 domain and a directory domain. Only in the second
// is SALESWS looked up by its distinguished name; the computer that the directory does not hold
// keeps its WinNT binding instead of being lost.
TEST(ReportBinding, ComputersOfADirectoryDomainAreBoundByTheirLdapPath) {
  SmallWorld world;
  for (const qint32 mode : {dmNT4, dmWin2K_Mixed}) {
    TestReporter t;
    t.reporter.setDomainMode(mode);
    // The machine name is given with its two leading backslashes, and the expected LDAP path
    // carries the server without them.
    t.reporter.setMachineName(QStringLiteral("\\\\CORPDC1"));
    t.reporter.setDomainDistinguishedName(QStringLiteral("DC=corp,DC=test"));
    t.add(QStringLiteral("WinNT://CORP/SALESWS,computer"), rotComputer);
    t.add(QStringLiteral("WinNT://CORP/CORPDC1,computer"), rotComputer);   // not in the directory: stays WinNT
    t.reporter.BindReportableObjects();
    QStringList paths;
    for (const auto& o : t.reporter.typeCollections()->item(rotComputer)) paths << o.get(QStringLiteral("ADsPath")).toString();
    if (mode == dmNT4) {
      EXPECT_EQ(paths, (QStringList{"WinNT://CORP/CORPDC1", "WinNT://CORP/SALESWS"}));
    } else
      EXPECT_EQ(paths, (QStringList{"WinNT://CORP/CORPDC1", "LDAP://CORPDC1/CN=SALESWS,OU=Staff,DC=corp,DC=test"}));
  }
}

// A text writer whose NT user procedure runs scripted steps.
class StepWriter : public CVR_Text {
public:
  using CVR_Text::CVR_Text;
  std::vector<platform::HRESULT> failures;   // thrown by steps 1, 2, 3 ... (0: the step adds its line)
  OnObjectError onError = OnObjectError::WriteNothing;
  bool OutputObject_User_WinNT(platform::com::Object& object) override {
    // The block is collected in memory by the lambda and reaches the file through
    // runObjectProcedure, which is why onError can decide what becomes of a half-built one.
    return runObjectProcedure(*this, "OutputObject_User_WinNT", object, onError, [&](QString& block) {
      for (size_t i = 0; i < failures.size(); ++i)
        step([&] {
          // Thrown before the line is added, so a failing step leaves nothing of itself in the
          // block.
          if (failures[i]) throw platform::com::Error::with(failures[i], QStringLiteral("failure %1").arg(i + 1));
          block += PropertyLine(QStringLiteral("Step %1").arg(i + 1), QStringLiteral("done"));
        });
      // Outside any step, so it is reached when the steps have passed or been skipped, and is
      // missing when an error has ended the object.
      block += SeparatorLine();
    });
  }
};

// The codes 0x8000500D and 438 skip their own step, so the first case writes steps 1 and 4. The
// code 0x80070005 ends the object at step 2, and step 3 does not run; whether step 1 still reaches
// the file depends on onError. The message prints the code as a signed 32-bit number: 0x80070005
// is 2147942405, less 4294967296 gives -2147024891.
TEST(ReportObjects, MissingPropertiesSkipStepsOtherErrorsEndTheObject) {
  SmallWorld world;
  struct Case {
    std::vector<platform::HRESULT> failures;
    OnObjectError onError;
    bool ok;
    const char* block;   // what reaches the file after the heading
    // A null or empty text means that the message boxes are not checked for that case.
    const char* message;
  } cases[] = {
      {{0, qint32(0x8000500D), 438, 0}, OnObjectError::WriteNothing, true, "Step 1:  done\r\nStep 4:  done\r\n", ""},
      {{0, qint32(0x80070005), 0}, OnObjectError::WriteNothing, false, "",
       "The following error was encountered in CorvanaReporter.Reporter::OutputObject_User_WinNT()\r\nNumber: -2147024891\r\nDesc: failure 2"},
      {{0, qint32(0x80070005), 0}, OnObjectError::WriteBlockSoFar, false, "Step 1:  done\r\n", nullptr},
  };
  for (const Case& c : cases) {
    TestReporter t;
    t.reporter.setDomainMode(dmNT4);
    t.reporter.setOpMode(OM_VERBOSE);
    t.reporter.setReportOutputPath(world.file("steps.txt"));
    t.add(QStringLiteral("WinNT://LEGACY/jdoe,user"), rotDomainUser);
    t.reporter.BindReportableObjects();
    ui::Script script;   // every box answers its default button
    // Used directly in place of the writer the reporter would prepare, so the test binds the
    // objects itself and hands over the collections before calling Report.
    StepWriter writer(t.reporter.engineData());
    writer.failures = c.failures;
    writer.onError = c.onError;
    writer.setReportObjects(t.reporter.typeCollections());
    // A failed object does not fail the report: the walk tells the user and goes on to the next
    // type.
    EXPECT_TRUE(writer.Report());
    const QString file = QString::fromLatin1(reportertest::readAll(world.file("steps.txt")));
    const QString heading = QStringLiteral("OBJECT TYPE:  DOMAIN USERS\r\n\r\n");
    ASSERT_TRUE(file.contains(heading));
    const QString after = file.mid(file.indexOf(heading) + heading.size());
    const QString separator = CVR_Text::SeparatorLine() + QStringLiteral("\r\n");
    // A written block is followed by one more line break. A complete block therefore ends with the
    // separator and that break, a block cut short has just the break, and with WriteNothing not
    // even the break is written.
    EXPECT_EQ(after, c.ok || c.onError == OnObjectError::WriteBlockSoFar ? QString::fromLatin1(c.block) + (c.ok ? separator : QStringLiteral("\r\n"))
                                                                          : QString());
    if (c.message && *c.message) {
      // Two boxes follow from one failure: first the object procedure names the error, then
      // OutputReportBody names the type whose output failed.
      ASSERT_GE(script.shown().size(), 2u);
      EXPECT_EQ(script.shown()[0].text, QString::fromLatin1(c.message));
      EXPECT_EQ(script.shown()[0].title, "Corvana Reporter");
      EXPECT_EQ(script.shown()[0].icon, ui::vbExclamation);
      EXPECT_TRUE(script.shown()[1].text.startsWith("An Error occurred while attempting to output to file \r\nobjects of type: Domain User"));
    }
  }
}

// A report of three kinds of objects; Cancel is pressed as the first object
// is shown.
struct CancelledReport {
  // Declared before the reporter, so the world is destroyed after it and the reporter does not
  // outlive its directory.
  SmallWorld world;
  TestReporter t;
  explicit CancelledReport(qint32 format) {
    t.reporter.setDomainMode(dmNT4);
    t.reporter.setOpMode(OM_VERBOSE);
    t.reporter.setReportFormat(format);
    t.reporter.setReportOutputPath(world.file("cancel.out"));
    t.add(QStringLiteral("WinNT://LEGACY/jdoe,user"), rotDomainUser);
    t.add(QStringLiteral("WinNT://LEGACY/smith,user"), rotDomainUser);
    t.add(QStringLiteral("WinNT://LEGACY/NTWS1,computer"), rotComputer);
    t.add(QStringLiteral("WinNT://LEGACY/Domain Users,group"), rotDomainGlobalGroup);
    frmMain& window = t.reporter.engineData().progressWindow();
    // The value changes while the first object is being announced, so that object is still written
    // and the request is noticed at the next one. The connection is single-shot because later
    // progress would otherwise press Cancel again after the user had answered No.
    QObject::connect(window.prgMain, &QProgressBar::valueChanged, window.cmdCancel, [&window] { window.cmdCancel->click(); },
                     Qt::SingleShotConnection);
  }
};

TEST(ReportCancel, YesAtEveryTypeLeavesNoFile) {
  for (const qint32 format : {ROS_HTML, ROS_PLAIN_TEXT}) {
    CancelledReport r(format);
    ui::Script script;
    // Yes leaves the current type but keeps the request standing, so each remaining type with
    // objects asks again. The users come first: the question appears at the second user, then at
    // each of the other two types, three in all.
    script.answer(ui::vbYes).answer(ui::vbYes).answer(ui::vbYes);
    r.t.run();
    EXPECT_EQ(script.kinds(), (QStringList{"show", "MsgBox", "MsgBox", "MsgBox"}));
    for (size_t i = 1; i < script.shown().size(); ++i) EXPECT_EQ(script.shown()[i].text, "Please confirm that you wish to cancel.");
    // The request still stands when the walk is over, and this makes finishReport discard the file
    // instead of committing it.
    EXPECT_FALSE(QFile::exists(r.world.file("cancel.out")));
    EXPECT_EQ(r.t.ended, 1);
  }
}

TEST(ReportCancel, NoGoesOnToTheEnd) {
  for (const qint32 format : {ROS_HTML, ROS_PLAIN_TEXT}) {
    CancelledReport r(format);
    ui::Script script;
    // No clears the request, so the question is not repeated for the remaining objects and the
    // next box is already the closing one.
    script.answer(ui::vbNo).answer(ui::vbNo);   // the cancel question, the closing question
    r.t.run();
    ASSERT_EQ(script.kinds(), (QStringList{"show", "MsgBox", "MsgBox"}));
    EXPECT_TRUE(script.shown()[2].text.startsWith("Corvana has finished generating the "));
    EXPECT_TRUE(QFile::exists(r.world.file("cancel.out")));
    EXPECT_FALSE(r.t.reporter.engineData().progressWindow().isVisible());
  }
}

// A report file in a folder that cannot be made (a file stands in its
// place): no file; verbose, the user is told which file and why; silent,
// nothing is shown.
TEST(ReportRun, AFileThatCannotBeWrittenIsNamed) {
  SmallWorld world;
  QFile blocker(world.file("taken"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  // Treats the plain file just created as a folder, so neither the folder nor the report inside it
  // can be made.
  const QString path = world.file("taken") + QStringLiteral("/report.out");
  for (const qint32 format : {ROS_HTML, ROS_PLAIN_TEXT}) {
    for (const qint32 mode : {OM_VERBOSE, OM_SILENT}) {
      TestReporter t;
      ui::Script script;
      t.reporter.setDomainMode(dmNT4);
      t.reporter.setOpMode(mode);
      t.reporter.setReportFormat(format);
      t.reporter.setReportOutputPath(path);
      t.add(QStringLiteral("WinNT://LEGACY/jdoe,user"), rotDomainUser);
      t.run();
      EXPECT_FALSE(QFile::exists(path));
      EXPECT_EQ(t.ended, 1);
      if (mode == OM_SILENT) {
        EXPECT_TRUE(script.shown().empty());
        continue;
      }
      ASSERT_EQ(script.kinds(), (QStringList{"show", "MsgBox"})) << format;
      EXPECT_TRUE(script.shown()[1].text.startsWith("The report could not be written to the file:\r\n" + path + "\r\n\r\n"));
      // The reason comes from the system and its wording may vary, so the test checks just that
      // some text follows the file name.
      EXPECT_GT(script.shown()[1].text.size(), ("The report could not be written to the file:\r\n" + path + "\r\n\r\n").size());
      EXPECT_EQ(script.shown()[1].icon, ui::vbExclamation);
    }
  }
}

// OpMode is left at its starting value, silent. One object of one gives 100 percent, and the bar,
// the label and the status text are updated although the window stays hidden.
TEST(ReportRun, SilentShowsNothingAndOneObjectFillsTheBar) {
  SmallWorld world;
  TestReporter t;
  ui::Script script;
  t.reporter.setDomainMode(dmNT4);
  t.reporter.setReportOutputPath(world.file("one.htm"));
  t.add(QStringLiteral("WinNT://LEGACY/jdoe,user"), rotDomainUser);
  t.run();
  EXPECT_TRUE(script.shown().empty());
  EXPECT_TRUE(QFile::exists(world.file("one.htm")));   // ReportFormat never set: HTML
  frmMain& window = t.reporter.engineData().progressWindow();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.prgMain->value(), 100);
  EXPECT_EQ(window.lblPctComplete->text(), "100%");
  // The status joins the type's name in upper case and the object's own name with a backslash; the
  // object's name keeps its letter case.
  EXPECT_EQ(window.lblStatus->text(), "DOMAIN USER\\jdoe");
}

}  // namespace
