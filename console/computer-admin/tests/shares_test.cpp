// The shares window and the share editor: the list and its sources, delete,
// creating a share with permissions (read back by another process), the
// editor's round trip, and the old share put back when a change fails.
#include "admintest.h"

#include "console/computer-admin/adminnetx.h"
#include "console/computer-admin/frmshares.h"
#include "console/computer-admin/frmsharesedit.h"
#include "console/computer-admin/reportlist.h"

#include "platform/security/acl.h"
#include "platform/ui/script.h"
#include "platform/world/faults_p.h"
#include "platform/world/internal.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QRadioButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace sec = platform::security;
namespace ui = platform::ui;

namespace {

using Entries = QList<QPair<QString, QString>>;

// The share's access list as the control walks it.
Entries aclOf(const QString& share) {
  // Gives (account, permission) pairs as the users of the control see them, with permission names
  // in place of masks. Use daclOf where masks or denying entries matter.
  Entries entries;
  QString account, permission;
  const QString server = QStringLiteral("\\\\SRV");
  // The last argument is 1 to start the walk and 0 to go on with it. The call returns false when
  // there is no entry to deliver, so for an empty list the loop does not run.
  bool more = adminnetx::GetAccessControlEntries(server, server + QLatin1Char('\\') + share, account, permission, 1);
  while (more) {
    entries << qMakePair(account, permission);
    // Emptied before each further call, so that an entry cannot appear with the permission of the
    // one before it.
    permission.clear();
    more = adminnetx::GetAccessControlEntries(server, server + QLatin1Char('\\') + share, account, permission, 0);
  }
  // Sorted by account and then by permission, so two lists compare equal whatever order their
  // entries are stored in.
  std::sort(entries.begin(), entries.end());
  return entries;
}

// Reads one column from top to bottom in the order shown, so a comparison also checks the sorting.
// Column 0 is the name; in the share list column 1 is the path, in the rights list the permission.
QStringList texts(const ReportList& list, int column = 0) {
  QStringList out;
  for (int r = 0; r < list.rowCount(); ++r) out << list.text(r, column);
  return out;
}

// SetUp has already run InitForm, so each test starts with the shares of SRV listed and the first
// row selected. The window is built from a request of the console and is therefore released first.
class Shares : public ::testing::Test {
protected:
  void SetUp() override {
    console = std::make_unique<admintest::Console>("computers.json");
    window = std::make_unique<frmShares>(console->request(1, QStringLiteral("SRV")));
    window->InitForm(window.get());
  }
  void TearDown() override {
    window.reset();
    console.reset();
  }
  // The editor for the share of that name (or a new one).
  frmSharesEdit* editor(const char* share = nullptr) {
    if (share) {
      // Row keys are a two-letter prefix and the name as listed, in capitals, for example
      // "ASPROJECTS". The prefix AS is tried first, then BI, so callers need not know from which
      // source the list was filled.
      window->lvwShares->selectRow(window->lvwShares->rowOfKey(QStringLiteral("AS") + QLatin1String(share)) >= 0
                                       ? window->lvwShares->rowOfKey(QStringLiteral("AS") + QLatin1String(share))
                                       : window->lvwShares->rowOfKey(QStringLiteral("BI") + QLatin1String(share)));
      window->cmdEditShare->click();
    } else {
      window->cmdAddShare->click();
    }
    // The editor is reached through the window that opened it. The result is null if the click
    // opened none or a form of another type, which is why callers assert it before use.
    return qobject_cast<frmSharesEdit*>(window->lastEditor.data());
  }
  // Acts as a user would: choose the permission, select the account, press Add. The permission has
  // to be chosen first because Add gives the account whatever is chosen at that moment.
  void addAccount(frmSharesEdit& e, const QString& text, const QString& permission) {
    e.lstPermissions->setCurrentText(permission);
    const int row = [&] {
      for (int r = 0; r < e.lvwDomainGroupsUsers->rowCount(); ++r)
        if (e.lvwDomainGroupsUsers->text(r) == text) return r;
      return -1;
    }();
    // On a miss the message lists all the accounts offered, which shows at once whether the wrong
    // domain was selected. The ASSERT ends only this helper, not the test.
    ASSERT_GE(row, 0) << text.toStdString() << " among " << texts(*e.lvwDomainGroupsUsers).join(',').toStdString();
    e.lvwDomainGroupsUsers->selectRow(row);
    e.cmdAdd->click();
  }
  std::unique_ptr<admintest::Console> console;
  std::unique_ptr<frmShares> window;
};

TEST_F(Shares, ListsEachShareOnceSortedByName) {
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Shares on \\\\SRV"));
  // The window lists names in capitals: the share is called "Projects" but its row reads PROJECTS.
  // Lookups by row text or key need the capitals.
  EXPECT_EQ(texts(*window->lvwShares), (QStringList{"ADMIN$", "C$", "D$", "PROJECTS", "PUBLIC"}));
  EXPECT_EQ(window->lvwShares->text(3, 1), QStringLiteral("D:\\Projects"));
  EXPECT_EQ(window->lvwShares->selectedRow(), 0);
}

TEST_F(Shares, DeleteAsksAndAFailedDeleteKeepsTheList) {
  // Row 4 is PUBLIC, the last of the five sorted shares. After the refusal it is still there and
  // selected, so the second click asks about the same share.
  window->lvwShares->selectRow(4);
  {
    ui::Script script;
    script.answer(ui::vbNo);
    window->cmdDeleteShare->click();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].text, QStringLiteral("Are you sure you want to delete share PUBLIC on SRV?"));
    EXPECT_EQ(window->lvwShares->rowCount(), 5);
  }
  {
    ui::Script script;
    script.answer(ui::vbYes);
    window->cmdDeleteShare->click();
    EXPECT_EQ(texts(*window->lvwShares), (QStringList{"ADMIN$", "C$", "D$", "PROJECTS"}));
  }
  // The fault is set only after the first delete has gone through, because it covers a single call
  // and that delete would have used it up. Error 5 is access denied.
  platform::world::injectFault("NetShareDel", QStringLiteral("SRV"), 5, 1);
  window->lvwShares->selectRow(3);
  ui::Script script;
  script.answer(ui::vbYes);
  window->cmdDeleteShare->click();
  // The first message is the question and the second the failure, so the one to check is at index
  // 1.
  ASSERT_EQ(script.shown().size(), 2u);
  EXPECT_EQ(script.shown()[1].text, QStringLiteral("Corvana could not delete share PROJECTS."));
  EXPECT_EQ(window->lvwShares->rowCount(), 4);
}

TEST_F(Shares, ADoubleClickBrowsesToTheShareOrEditsIt) {
  window->lvwShares->selectRow(3);
  window->lvwShares_DblClick();
  ASSERT_EQ(console->opened().size(), 1);
  // Host and path are compared in capitals, because a URL keeps its host in lower case and the
  // case of the share name is not the point here.
  EXPECT_EQ(console->opened()[0].host().toUpper(), QStringLiteral("SRV"));
  EXPECT_EQ(console->opened()[0].path().toUpper(), QStringLiteral("/PROJECTS"));
  // The setting is read at each double click, so the change takes effect on the open window. The
  // count of opened addresses stays at 1, which shows that editing replaces browsing.
  console->context->settings.ShareClickBehavior = 1;
  window->lvwShares_DblClick();
  EXPECT_EQ(console->opened().size(), 1);
  ASSERT_TRUE(window->lastEditor);
  EXPECT_EQ(window->lastEditor->windowTitle(), QStringLiteral("Edit Share"));
}

TEST_F(Shares, AnUnreachableComputerListsNothingAndSaysNothing) {
  ui::Script script;
  // A second window beside the one of the fixture, on the same console. The script exists before
  // it is built, so a message from the constructor would be caught as well as one from InitForm.
  frmShares gone(console->request(1, QStringLiteral("GONE")));
  gone.InitForm(&gone);
  EXPECT_EQ(gone.lvwShares->rowCount(), 0);
  EXPECT_TRUE(script.shown().empty());
}

TEST_F(Shares, ANewShareGetsItsPermissionsInOneStepAndAnotherProcessReadsThem) {
  frmSharesEdit* e = editor();
  ASSERT_TRUE(e);
  EXPECT_EQ(e->windowTitle(), QStringLiteral("Create a New Share"));
  // The computer's own accounts come first; the domain's are a choice away.
  ASSERT_EQ(e->lstDomains->itemText(0), QStringLiteral("SRV"));
  // Kind 1 goes with the computer's own accounts and kind 3 with those of a domain. Choosing
  // another entry switches the kind, the current domain and the title of the group together.
  EXPECT_EQ(e->accountSourceKind(), 1);
  e->lstDomains->setCurrentIndex(e->lstDomains->findText(QStringLiteral("CORP")));
  EXPECT_EQ(e->CurrentDomain, QStringLiteral("CORP"));
  EXPECT_EQ(e->accountSourceKind(), 3);
  EXPECT_EQ(e->fraDomainUserGroups->title(), QStringLiteral("Users and Groups from CORP:"));
  // A new share starts with option 1, the one without a number; option 0 goes with the limit box,
  // as the editor of PROJECTS shows with its 25.
  EXPECT_TRUE(e->optUserLimit[1]->isChecked());
  e->txtShareName->setText(QStringLiteral("Reports"));
  e->txtSharePath->setText(QStringLiteral("D:\\Reports"));
  e->txtComment->setText(QStringLiteral("Monthly reports"));
  // The list names the group with its domain but the user without it. Both come back from the
  // share with the domain, so "alice" is expected as "CORP\alice".
  addAccount(*e, QStringLiteral("CORP\\Engineering"), QStringLiteral("Read"));
  addAccount(*e, QStringLiteral("alice"), QStringLiteral("Full Control"));
  ui::Script script;
  e->cmdSubmit->click();
  EXPECT_TRUE(script.shown().empty()) << script.shown().front().text.toStdString();
  EXPECT_TRUE(texts(*window->lvwShares).contains(QStringLiteral("REPORTS")));
  EXPECT_EQ(aclOf(QStringLiteral("REPORTS")),
            (Entries{{"CORP\\Engineering", "Read"}, {"CORP\\alice", "Full Control"}}));

  test::registerModule(QStringLiteral(LANBRIDGE_MODULE));
  // One call to a line: "s:" is a string, "&s:" a string the call fills in and "i:" a number. Two
  // lines are enough, the first with 1 to start the walk and the second with 0, because the share
  // has exactly two entries.
  QByteArray calls = "GetAccessControlEntries s:\\\\SRV s:\\\\SRV\\REPORTS &s: &s: i:1\n"
                     "GetAccessControlEntries s:\\\\SRV s:\\\\SRV\\REPORTS &s: &s: i:0\n";
  // The program gets the path of the same world, so it can find the new share only if the editor's
  // changes went into that world and not just into the memory of this process.
  const test::Outcome r = test::runProgram(QStringLiteral(CORVANA_CALL),
                                           {QStringLiteral("--world"), console->world->path(), QStringLiteral("LANBRIDGE.LanbridgeCtrl.1"),
                                            QStringLiteral("--script"), QStringLiteral("-")},
                                           calls);
  ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
  QStringList seen;
  for (const QByteArray& line : r.out.split('\n')) {
    if (line.isEmpty()) continue;
    // Each line of output is a JSON object. Its "byref" array holds the filled-in strings in the
    // order of the arguments, account first and permission second.
    const QJsonArray byref = QJsonDocument::fromJson(line).object().value(QStringLiteral("byref")).toArray();
    seen << byref.at(0).toString() + QLatin1Char('=') + byref.at(1).toString();
  }
  seen.sort();
  EXPECT_EQ(seen, (QStringList{"CORP\\Engineering=Read", "CORP\\alice=Full Control"}));
}

TEST_F(Shares, SubmitRefusesAnEmptyListAndBadUserLimits) {
  frmSharesEdit* e = editor("PROJECTS");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->windowTitle(), QStringLiteral("Edit Share"));
  EXPECT_TRUE(e->optUserLimit[0]->isChecked());
  EXPECT_EQ(e->txtUserLimit->text(), QStringLiteral("25"));
  struct Case {
    const char* limit;
    const char* message;   // nullptr: accepted
  } cases[] = {
      {"abc", "The user limit must be a number.  Please fix this field before updating the share information."},
      {"20000000", "The user limit must be a number from 0 to 16777216.  Please fix this field before updating the share information."},
      {"-3", "The user limit must be a number from 0 to 16777216.  Please fix this field before updating the share information."},
  };
  for (const Case& c : cases) {
    ui::Script script;
    e->txtUserLimit->setText(QString::fromLatin1(c.limit));
    // A refused submit leaves the editor open with its fields as they were, so the same editor
    // serves every case.
    e->cmdSubmit->click();
    ASSERT_EQ(script.shown().size(), 1u) << c.limit;
    EXPECT_EQ(script.shown()[0].text, QString::fromLatin1(c.message));
  }
  // selectRow marks one row only, so the second is added through the selection model. Remove then
  // takes both entries and leaves the list empty.
  e->lvwWithRights->selectRow(0);
  e->lvwWithRights->selectionModel()->select(e->lvwWithRights->rows().index(1, 0),
                                             QItemSelectionModel::Select | QItemSelectionModel::Rows);
  e->cmdRemove->click();
  ui::Script script;
  // The limit box still holds "-3" from the last case, yet the only message is the one about the
  // empty list. That check therefore comes before the check of the limit.
  e->cmdSubmit->click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text,
            QStringLiteral("You must explicitly give one or more users/groups rights to the share in order to continue!"));
}

TEST_F(Shares, AnEditThatChangesTheCommentKeepsNameLimitAndPermissions) {
  // Taken before the editor opens, so it is the state from the fixture and not one the editor may
  // have written.
  const Entries before = aclOf(QStringLiteral("Projects"));
  frmSharesEdit* e = editor("PROJECTS");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->txtShareName->text(), QStringLiteral("Projects"));
  e->txtComment->setText(QStringLiteral("Engineering projects"));
  ui::Script script;
  e->cmdSubmit->click();
  EXPECT_TRUE(script.shown().empty());
  QString comment;
  qint32 limit = 0;
  // The values are read back from the server, because the fields of the editor would show them
  // even if the share had not been changed.
  ASSERT_TRUE(adminnetx::GetShareComment(QStringLiteral("SRV"), QStringLiteral("Projects"), comment));
  EXPECT_EQ(comment, QStringLiteral("Engineering projects"));
  ASSERT_TRUE(adminnetx::GetShareUserLimit(QStringLiteral("SRV"), QStringLiteral("Projects"), limit));
  EXPECT_EQ(limit, 25);
  EXPECT_EQ(aclOf(QStringLiteral("Projects")), before);
}

TEST_F(Shares, AFailedRenamePutsTheOldShareBackAsItWas) {
  const Entries before = aclOf(QStringLiteral("Projects"));
  // Makes sure there are entries to lose; two empty lists would also compare equal at the end.
  ASSERT_EQ(before.size(), 2);
  // The cases fail at different points. The first two are refused when the new share is created,
  // for its path or its name. In the third the share is created and setting its permissions fails,
  // so there is also a new share to remove.
  struct Case {
    const char* name;
    const char* path;
    const char* fault;   // a call made to fail once after the delete, or nullptr
    const char* message;
  } cases[] = {
      {"Plans", "Q:\\Nowhere", nullptr, "You have entered an invalid share path.  Please try again."},
      {"Bad/Name", "D:\\Projects", nullptr, "You have either entered an invalid share name, or a share name that already exists.\nPlease try again."},
      {"Plans", "D:\\Plans", "SetNamedSecurityInfo", nullptr},
  };
  for (const Case& c : cases) {
    frmSharesEdit* e = editor("PROJECTS");
    ASSERT_TRUE(e);
    e->txtShareName->setText(QString::fromLatin1(c.name));
    e->txtSharePath->setText(QString::fromLatin1(c.path));
    // The fault hits once only. Putting the old share back has to set its permissions again, and
    // that call must succeed.
    if (c.fault) platform::world::injectFault(c.fault, QStringLiteral("SRV"), 5, 1);
    ui::Script script;
    e->cmdSubmit->click();
    ASSERT_EQ(script.shown().size(), 1u) << c.name << " " << c.path;
    if (c.message) { EXPECT_EQ(script.shown()[0].text, QString::fromLatin1(c.message)); }
    else EXPECT_TRUE(script.shown()[0].text.contains(QStringLiteral("ADSI Error Number"))) << script.shown()[0].text.toStdString();
    // Proves that the old share was really gone when the failure came. Without this the checks
    // below would also pass if the submit had stopped before touching it.
    EXPECT_TRUE(e->oldShareDeleted());
    QString path, none;
    ASSERT_TRUE(adminnetx::GetSharePath(QStringLiteral("SRV"), QStringLiteral("Projects"), path)) << c.name;
    EXPECT_EQ(path, QStringLiteral("D:\\Projects"));
    // The name must be free again. In the third case "Plans" existed for a moment, and without the
    // removal both shares would be there.
    EXPECT_FALSE(adminnetx::GetSharePath(QStringLiteral("SRV"), QStringLiteral("Plans"), none)) << "half-made share left: " << c.path;
    qint32 limit = 0;
    adminnetx::GetShareUserLimit(QStringLiteral("SRV"), QStringLiteral("Projects"), limit);
    EXPECT_EQ(limit, 25);
    EXPECT_EQ(aclOf(QStringLiteral("Projects")), before);
    // The editor now stands in the state after a failure, so it is closed and the next case starts
    // from a new one that reads the restored share.
    e->close();
    platform::world::clearFaults();
  }
}

// The share's access list itself: (deny?, mask, SID) of each entry, sorted.
QStringList daclOf(const QString& share) {
  // Stays empty when the share has no access list at all, in which case the result is an empty
  // list of texts, the same as for a list without entries.
  std::optional<sec::Acl> dacl;
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that has one.
  EXPECT_EQ(sec::GetNamedSecurityInfo(QStringLiteral("\\\\SRV\\") + share, sec::SE_LMSHARE, sec::DACL_SECURITY_INFORMATION, dacl),
            platform::ERROR_SUCCESS);
  QStringList out;
  if (dacl)
    for (const sec::Ace& ace : dacl->aces)
      out << QStringLiteral("%1 %2 %3").arg(ace.type == sec::ACCESS_DENIED_ACE_TYPE ? "deny" : "allow").arg(ace.mask, 0, 16).arg(ace.sid.toString());
  // An entry reads like "allow 1200a9 S-1-5-...", with the mask in hexadecimal without a prefix.
  // Sorting makes the comparison independent of the stored order.
  out.sort();
  return out;
}

TEST_F(Shares, DenyingEntriesOtherMasksAndUnknownAccountsAreWrittenBackAsTheyWere) {
  std::optional<sec::Acl> dacl;
  ASSERT_EQ(sec::GetNamedSecurityInfo(QStringLiteral("\\\\SRV\\Projects"), sec::SE_LMSHARE, sec::DACL_SECURITY_INFORMATION, dacl),
            platform::ERROR_SUCCESS);
  ASSERT_TRUE(dacl && dacl->aces.size() == 2);
  // The SIDs are taken by position, which relies on the fixture listing Engineering before alice.
  // They are copied here because dacl is only the source and the list planted below replaces it on
  // the share.
  const sec::Sid engineering = dacl->aces[0].sid, alice = dacl->aces[1].sid;
  const auto ace = [](quint8 type, quint32 mask, const sec::Sid& sid) {
    sec::Ace a;
    a.type = type;
    a.mask = mask;
    a.sid = sid;
    return a;
  };
  sec::Acl planted;
  // Covers what permission names alone cannot carry: a denying entry, two entries for one account,
  // and a SID without an account whose mask, 0x120089, fits none of the named permissions and
  // shows as "Special".
  planted.aces = {ace(sec::ACCESS_DENIED_ACE_TYPE, 0x1F01FF, alice), ace(sec::ACCESS_ALLOWED_ACE_TYPE, 0x1301BF, engineering),
                  ace(sec::ACCESS_ALLOWED_ACE_TYPE, 0x1200A9, alice),
                  ace(sec::ACCESS_ALLOWED_ACE_TYPE, 0x120089, *sec::Sid::parse(QStringLiteral("S-1-5-21-1-2-3-4242")))};
  ASSERT_EQ(sec::SetNamedSecurityInfo(QStringLiteral("\\\\SRV\\Projects"), sec::SE_LMSHARE, sec::DACL_SECURITY_INFORMATION, planted),
            platform::ERROR_SUCCESS);
  const QStringList before = daclOf(QStringLiteral("Projects"));

  frmSharesEdit* e = editor("PROJECTS");
  ASSERT_TRUE(e);
  // One row for each entry and not for each account, in the order of the access list, so alice
  // appears twice. Merging the rows by name would lose either the denying or the allowing entry.
  EXPECT_EQ(texts(*e->lvwWithRights), (QStringList{"CORP\\alice", "CORP\\Engineering", "CORP\\alice", "Account Unknown"}));
  EXPECT_EQ(texts(*e->lvwWithRights, 1), (QStringList{"Deny Full Control", "Change", "Read", "Special"}));
  // A comment change writes the list back: nothing allowed that was denied, nothing lost.
  e->txtComment->setText(QStringLiteral("Still denied"));
  {
    ui::Script script;
    e->cmdSubmit->click();
    EXPECT_TRUE(script.shown().empty()) << script.shown().front().text.toStdString();
  }
  EXPECT_EQ(daclOf(QStringLiteral("Projects")), before);

  // Given a permission, the denying row becomes an allowing one: the user chose it.
  e = editor("PROJECTS");
  ASSERT_TRUE(e);
  // No real focus arrives in a test, so the event is sent by hand. The editor then applies the
  // chosen permission to the rights list.
  QFocusEvent focus(QEvent::FocusIn);
  QCoreApplication::sendEvent(e->lvwWithRights, &focus);
  e->lvwWithRights->selectRow(0);
  e->lstPermissions->setCurrentText(QStringLiteral("Read"));
  // The handler is run directly, since setting the text in code is not a click by the user. It
  // changes the selected row in the list; the share itself changes only with the submit.
  e->lstPermissions_Click();
  EXPECT_EQ(e->lvwWithRights->text(0, 1), QStringLiteral("Read"));
  ui::Script script;
  e->cmdSubmit->click();
  EXPECT_TRUE(script.shown().empty());
  const QStringList after = daclOf(QStringLiteral("Projects"));
  // The entry for row 0 was a deny with mask 1f01ff and is written as an allow with 1200a9. The
  // entry of the unknown account was not touched and must keep its odd mask.
  EXPECT_EQ(after.filter(QStringLiteral("deny")), QStringList());
  EXPECT_TRUE(after.contains(QStringLiteral("allow 1200a9 ") + alice.toString())) << after.join(',').toStdString();
  EXPECT_TRUE(after.contains(QStringLiteral("allow 120089 S-1-5-21-1-2-3-4242"))) << after.join(',').toStdString();
}

TEST_F(Shares, WithoutTheContainerTheDriveSharesAreBuiltInAndShowTheirPermissionsOnly) {
  platform::world::injectFault("winnt", QStringLiteral("SRV"), 5, 0);
  // SetUp filled the list while the container still answered, so it is filled again under the
  // fault. PROJECTS and PUBLIC are known only from the container and drop out, while the
  // administrative shares remain.
  window->InitFileShareList();
  EXPECT_EQ(texts(*window->lvwShares), (QStringList{"ADMIN$", "C$", "D$"}));
  frmSharesEdit* e = editor("C$");
  ASSERT_TRUE(e);
  // Visibility is asked relative to the editor, so the result does not depend on the editor being
  // on the screen. The rights list is hidden but still filled, which is why its texts can be read
  // below.
  EXPECT_TRUE(e->lblBuiltInDisclaimer->isVisibleTo(e));
  EXPECT_FALSE(e->lvwWithRights->isVisibleTo(e));
  EXPECT_FALSE(e->cmdAdd->isEnabled());
  EXPECT_EQ(texts(*e->lvwWithRights), (QStringList{"Everyone"}));
  EXPECT_EQ(texts(*e->lvwWithRights, 1), (QStringList{"Full Control"}));
  // The path follows from the name of the share: C$ stands for the root of drive C.
  EXPECT_EQ(e->txtSharePath->text(), QStringLiteral("C:\\"));
  platform::world::clearFaults();
}

}  // namespace
