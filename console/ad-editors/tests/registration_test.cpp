// The main window's commands reach the sheets through their registration:
// a request opens the real window, modal for a new object and modeless for
// an edit, and the new-object chooser answers the request.
#include "console/ad-editors/registration.h"

#include "console/ad-editors/tests/sheetstest.h"

#include "console/main-window/objectwindows.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QDialog>
#include <QLineEdit>
#include <QWidget>

using namespace sheetstest;

namespace {

// Sends requests through objectwindows::open and checks which window, if any, comes up. SetUp
// registers the real openers, request() fills in what the main window would pass, and the script
// records windows and message boxes in one sequence, told apart by their kind: show, exec or
// MsgBox. Modeless windows outlive the call that opened them, so TearDown closes them before the
// fixture goes away.
class Registration : public SheetsTest {
protected:
  void SetUp() override {
    // The base fixture comes first, so that the directory and console are ready before a window
    // can be opened.
    SheetsTest::SetUp();
    adeditors::registerWindows();
  }
  void TearDown() override {
    objectwindows::resetOpeners();
    // Closing a window with this attribute only schedules its deletion, so the pointers in the
    // list stay valid during the loop.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->testAttribute(Qt::WA_DeleteOnClose)) w->close();
    // No event loop runs here, so the scheduled deletions are carried out by hand, while the
    // fixture the windows were built on still exists.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SheetsTest::TearDown();
  }
  // An empty dn leaves the path empty, as for a new object or the chooser. The two callbacks
  // capture the fixture, so a request must not outlive the test.
  ObjectWindowRequest request(ObjectWindow kind, const QString& name, const QString& dn) {
    ObjectWindowRequest r;
    r.kind = kind;
    r.name = name;
    r.adsPath = dn.isEmpty() ? QString() : pathOf(dn);
    r.server = QStringLiteral("\\\\DC1");
    r.domainDN = kDomainDn;
    r.addToList = [this](const ListItem& item) { added.push_back(item); };
    r.changeInList = [this](const QString& key, const ListItem& item) { changed.emplace_back(key, item); };
    return r;
  }
};

}  // namespace

TEST_F(Registration, EveryDirectoryWindowIsRegistered) {
  // The list is kept by hand: a new kind of window has to be added here to be covered.
  for (ObjectWindow kind : {ObjectWindow::ADUser, ObjectWindow::ADGroup, ObjectWindow::ADComputer, ObjectWindow::ADContact,
                            ObjectWindow::ADShare, ObjectWindow::ADPrinter, ObjectWindow::ADObjectSelector,
                            ObjectWindow::GPOLinks})
    EXPECT_TRUE(objectwindows::hasOpener(kind)) << objectWindowName(kind).toStdString();
}

TEST_F(Registration, EditsOpenModelessAndNewObjectsModal) {
  // The share is the one new object, so it has no name or path and must run with exec; the rest
  // edit existing objects.
  struct Case {
    ObjectWindow kind;
    const char* name;
    QString dn;
    bool creating;
    const char* shown;
  } cases[] = {
      {ObjectWindow::ADUser, "alee", QStringLiteral("CN=Ann Lee,") + kStaff, false, "show"},
      {ObjectWindow::ADGroup, "webteam", QStringLiteral("CN=Web Team,") + kStaff, false, "show"},
      {ObjectWindow::ADComputer, "WS01", QStringLiteral("CN=WS01,") + kStaff, false, "show"},
      {ObjectWindow::ADContact, "Pat Vendor", QStringLiteral("CN=Pat Vendor,") + kStaff, false, "show"},
      {ObjectWindow::ADPrinter, "FS1-Laser", QStringLiteral("CN=FS1-Laser,OU=Resources,") + kDomainDn, false, "show"},
      {ObjectWindow::ADShare, "", QString(), true, "exec"},
      {ObjectWindow::GPOLinks, "Staff", kStaff, false, "show"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(objectWindowName(c.kind).toStdString());
    ObjectWindowRequest r = request(c.kind, QString::fromLatin1(c.name), c.dn);
    r.creating = c.creating;
    r.modal = c.creating;
    // The links window needs to know that Staff is a container and not an account, since it loads
    // differently for each.
    r.isOUDomainTarget = c.kind == ObjectWindow::GPOLinks;
    const size_t before = script.shown().size();
    EXPECT_TRUE(objectwindows::open(r));
    // Exactly one more entry means that the window came up without a message box beside it. As an
    // ASSERT it also keeps back() from reading an older entry.
    ASSERT_EQ(script.shown().size(), before + 1);
    EXPECT_EQ(script.shown().back().kind, c.shown);
    EXPECT_EQ(script.shown().back().text, objectWindowName(c.kind));
  }
}

TEST_F(Registration, ASheetThatCannotFindItsObjectIsNotShown) {
  ObjectWindowRequest r = request(ObjectWindow::ADUser, "nobody", QStringLiteral("CN=Nobody,") + kStaff);
  EXPECT_FALSE(objectwindows::open(r));
  ASSERT_EQ(script.shown().size(), 1u);
  // The one entry is the sheet's warning, so no window was shown after the failed load.
  EXPECT_EQ(script.shown()[0].kind, "MsgBox");
}

TEST_F(Registration, TheChooserAnswersTheRequest) {
  // Set up before open, because the chooser is modal and the call returns only after it has
  // closed. The widgets are found by object name, so those names must stay as they are.
  script.dialog([](QDialog& d) {
    d.findChild<QComboBox*>("lstADObjects")->setCurrentIndex(2);
    d.findChild<QPushButton*>("cmdOK")->click();
  });
  ObjectWindowRequest r = request(ObjectWindow::ADObjectSelector, QString(), QString());
  objectwindows::open(r);
  // The answer comes back in the request itself; index 2 of the list stands for FILE SHARE.
  EXPECT_EQ(r.choice, "FILE SHARE");
  // The scripted steps served the first chooser only. This one closes without OK, and the choice
  // stays empty.
  ObjectWindowRequest cancelled = request(ObjectWindow::ADObjectSelector, QString(), QString());
  objectwindows::open(cancelled);
  EXPECT_EQ(cancelled.choice, "");
}
