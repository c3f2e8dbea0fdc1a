// The domain configuration dialog driven headless: the file it writes, byte
// for byte, its states, its refusals, and the automatic configuration.
#include "console/directory/frmdomainconfig.h"

#include "console/directory/domainlookup.h"
#include "console/directory/tests/directorytest.h"

#include "platform/ui/script.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace ui = platform::ui;
using directorytest::Console;

namespace {

QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Works the dialog through the object names of its widgets, so a test takes the same path as a
// user's clicks. The constructor already reads the domain file and may show a message, so the file
// and the ui::Script have to be in place before a Dialog is made.
class Dialog {
public:
  Dialog() : d(std::make_unique<frmDomainConfig>()) {}
  template <typename T>
  T* get(const char* name) {
    // findChild matches type and name together, so a widget of another type under the right name
    // is also reported as missing.
    T* w = d->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
  }
  void click(const char* name) { get<QPushButton>(name)->click(); }
  // click() is used rather than setChecked() because it also emits clicked, as a user's choice
  // does.
  void choose(const char* name) { get<QRadioButton>(name)->click(); }
  void type(const char* name, const QString& text) { get<QLineEdit>(name)->setText(text); }
  QTreeWidget* list() { return get<QTreeWidget>("lvwDomainInfo"); }
  // The five columns are the NetBIOS name, the controller, the DNS name, the distinguished name
  // and the text of the mode.
  QStringList row(int i) {
    QStringList cells;
    for (int c = 0; c < 5; ++c) cells << list()->topLevelItem(i)->text(c);
    return cells;
  }
  // cmdAdd has two roles: the first click opens the fields for a new domain, the second one saves
  // them. If the save is refused, the dialog stays in the adding state with the fields as typed,
  // and the caller goes on from there.
  void add(const QString& name, const QString& pdc, const QString& dns, const QString& dn, const char* mode) {
    click("cmdAdd");
    type("txtNetBIOSName", name);
    type("txtPDCName", pdc);
    type("txtDNSName", dns);
    type("txtDistinguishedName", dn);
    choose(mode);
    click("cmdAdd");
  }
  std::unique_ptr<frmDomainConfig> d;
};

}  // namespace

TEST(frmDomainConfig, WritesTheGoldenFileAndTheConsoleReadsItBack) {
  Console console;
  ui::Script script;
  {
    Dialog dlg;
    EXPECT_TRUE(dlg.get<QRadioButton>("optDomainCaching(1)")->isChecked());   // no file yet
    EXPECT_FALSE(dlg.list()->isEnabled());
    EXPECT_FALSE(dlg.get<QPushButton>("cmdAdd")->isEnabled());
    // Index 0 turns caching on and index 1 turns it off; the list and the buttons can be used only
    // while it is on.
    dlg.choose("optDomainCaching(0)");
    EXPECT_TRUE(dlg.get<QPushButton>("cmdAdd")->isEnabled());
    // The name and the controller are put in upper case and the controller gets its leading
    // backslashes, so corpdc1 becomes \\CORPDC1, while the DNS name keeps its case. The number in
    // optMode(4) is the button's index, not the code: it stands for 2003 Full, whose code is 16.
    dlg.add("corp", "corpdc1", "Corp.Example.Test", "DC=corp,DC=example,DC=test", "optMode(4)");
    // This controller already has its backslashes, and they must not be doubled.
    dlg.add("Legacy", "\\\\ntpdc", "", "", "optMode(0)");
    EXPECT_EQ(dlg.row(0), QStringList({"CORP", "\\\\CORPDC1", "Corp.Example.Test", "DC=corp,DC=example,DC=test", "2003 Full"}));
    // The role after Qt::UserRole holds the row's key, made of DOMAIN_ and the upper-cased name.
    EXPECT_EQ(dlg.list()->topLevelItem(1)->data(0, Qt::UserRole + 1).toString(), "DOMAIN_LEGACY");
    dlg.click("cmdClose");
    EXPECT_EQ(dlg.d->result(), QDialog::Accepted);
  }
  EXPECT_TRUE(script.shown().empty());
  EXPECT_EQ(readAll(console.domainsFile()), readAll(QStringLiteral(DIRECTORY_GOLDEN "/dialog-domains.dat"))) << readAll(console.domainsFile()).toStdString();
  // Nothing here asks for a reload, so closing the dialog has to refresh the console's own domain
  // state as well as write the file.
  const DomainContext& d = console.context->domain;
  EXPECT_TRUE(d.DomainCachingOn);
  EXPECT_EQ(d.CachedDomainNames, QStringList({"CORP", "LEGACY"}));
  EXPECT_EQ(modMain::GetDomainPDC("legacy"), "\\\\NTPDC");

  Dialog again;
  EXPECT_TRUE(again.get<QRadioButton>("optDomainCaching(0)")->isChecked());
  ASSERT_EQ(again.list()->topLevelItemCount(), 2);
  EXPECT_EQ(again.get<QLineEdit>("txtPDCName")->text(), "\\\\CORPDC1");   // the first row is shown
  EXPECT_TRUE(again.get<QRadioButton>("optMode(4)")->isChecked());
}

// One dialog goes through the whole sequence, so each step starts from the state the step before
// it left, and script.shown() keeps growing.
TEST(frmDomainConfig, ValidatesRefusesDuplicatesAndCancels) {
  Console console;
  ui::Script script;
  Dialog dlg;
  dlg.choose("optDomainCaching(0)");
  dlg.add("NEWCO", "NEWDC", "", "", "optMode(2)");   // 2000 Native needs both names
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_EQ(script.shown()[0].text, "One or more fields is missing.  Please complete all required fields to continue.");
  // The captions tell the state: while a domain is being added, cmdAdd saves and cmdClose cancels.
  EXPECT_EQ(dlg.get<QPushButton>("cmdAdd")->text(), "Sa&ve Changes");
  EXPECT_EQ(dlg.get<QPushButton>("cmdClose")->text(), "Cancel");
  dlg.choose("optMode(3)");   // 2003 Interim does not
  // The name and the controller typed before the refusal are still in the fields, so changing the
  // mode is enough to save.
  dlg.click("cmdAdd");
  ASSERT_EQ(dlg.list()->topLevelItemCount(), 1);
  EXPECT_EQ(dlg.row(0)[4], "2003 Interim");

  // The listed name is NEWCO, so the check ignores case, and the message repeats the name as it
  // was typed.
  dlg.add("newco", "X", "", "", "optMode(0)");
  EXPECT_EQ(script.shown().back().text, "The domain newco is already listed.");
  dlg.d->reject();   // Esc cancels the add
  EXPECT_EQ(dlg.get<QPushButton>("cmdAdd")->text(), "&Add Domain");
  EXPECT_EQ(dlg.list()->topLevelItemCount(), 1);
  EXPECT_TRUE(dlg.get<QLineEdit>("txtNetBIOSName")->isReadOnly());

  // Edit renames the row but keeps its key.
  dlg.click("cmdEdit");
  // The list is locked during an edit, so the selection cannot move away from the row that the
  // fields belong to.
  EXPECT_FALSE(dlg.list()->isEnabled());
  dlg.type("txtNetBIOSName", "renamed");
  dlg.click("cmdEdit");
  EXPECT_EQ(dlg.row(0)[0], "RENAMED");
  EXPECT_EQ(dlg.list()->topLevelItem(0)->data(0, Qt::UserRole + 1).toString(), "DOMAIN_NEWCO");

  // Delete asks first; No keeps the row.
  script.answer(ui::vbNo);
  dlg.click("cmdDelete");
  EXPECT_EQ(script.shown().back().text, "Are you sure you want to delete domain RENAMED?");
  EXPECT_EQ(dlg.list()->topLevelItemCount(), 1);
  script.answer(ui::vbYes);
  dlg.click("cmdDelete");
  EXPECT_EQ(dlg.list()->topLevelItemCount(), 0);
  EXPECT_EQ(dlg.get<QLineEdit>("txtNetBIOSName")->text(), "RENAMED");   // the fields keep the deleted row
  dlg.d->reject();   // Esc while browsing saves and closes
  // An empty list still writes the general section, with a total of 0 and caching left on.
  EXPECT_EQ(readAll(console.domainsFile()), QByteArray("[General]\r\nDomainTotal=0\r\nUseCaching=1\r\n")) << readAll(console.domainsFile()).toStdString();
}

TEST(frmDomainConfig, AFileThatCannotBeReadWholeIsNotWrittenBackUnchanged) {
  Console console;
  // Domain2 repeats the name A in lower case, so reading ends there and C is not listed. Writing
  // the single row back would wipe out C although the user changed nothing, which is why closing
  // has to leave these bytes alone.
  const QByteArray damaged = "[General]\nDomainTotal=3\nUseCaching=1\n[Domain1]\nNetBIOSName=A\nPDCName=\\\\A\n"
                             "[Domain2]\nNetBIOSName=a\n[Domain3]\nNetBIOSName=C\nMode=4\n";
  console.writeDomainsFile(damaged);
  ui::Script script;
  Dialog dlg;
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown()[0].text.startsWith("The following error occured when trying to read domain information from disk:\r\n"));
  EXPECT_EQ(dlg.list()->topLevelItemCount(), 1);
  dlg.click("cmdClose");
  EXPECT_EQ(readAll(console.domainsFile()), damaged);
}

// A console on a Windows 2000 or later host asks the directory; an older one
// names the trusting domains by their accounts, and the controllers tell the
// names through their registries (CORP's lacks the DNS name).
TEST(frmDomainConfig, AutomaticConfigurationFindsTheStartupDomainAndTheDomainsThatTrustIt) {
  // Only CORP's row and the closing message depend on the host; LEGACY and RESEARCH must come out
  // the same both ways.
  const struct {
    bool win2000Host;
    QStringList corp;
    const char* lastMessage;   // nullptr: the question only, nothing was missing
  } cases[] = {
      {true, {"CORP", "\\\\CORPDC1", "corp.example.test", "DC=corp,DC=example,DC=test", "2003 Full"}, nullptr},
      {false, {"CORP", "\\\\CORPDC1", "???", "DC=corp,DC=example,DC=test", "2003 Full"}, "Not all information could be determined"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.win2000Host ? "Windows 2000 host" : "older host");
    Console console(QStringLiteral("directory-domains.json"), c.win2000Host);
    // The search starts from this domain, so it is set before the button is clicked.
    console.context->settings.StartupDomain = "CORP";
    ui::Script script;
    Dialog dlg;
    dlg.choose("optDomainCaching(0)");
    script.answer(ui::vbYes);
    dlg.click("cmdAutoConfig");
    ASSERT_EQ(dlg.list()->topLevelItemCount(), 3);
    EXPECT_EQ(dlg.row(0), c.corp);
    EXPECT_EQ(dlg.row(1), QStringList({"LEGACY", "\\\\NTPDC", "", "", "NT 4.0"}));
    EXPECT_EQ(dlg.row(2), QStringList({"RESEARCH", "\\\\RDC1", "research.example.test", "DC=research,DC=example,DC=test", "2000 Mixed"}));
    if (c.lastMessage) {
      EXPECT_TRUE(script.shown().back().text.startsWith(c.lastMessage));
    } else {
      EXPECT_EQ(script.shown().size(), 1u);
    }
    EXPECT_TRUE(dlg.get<QPushButton>("cmdClose")->isEnabled());
  }
}

// The old row has to outlast the attempt: the two messages are the question and the failure to
// find a controller for MISSPELLED, and KEEP must still be listed after both.
TEST(frmDomainConfig, AFailedAutomaticConfigurationKeepsTheConfiguredDomains) {
  Console console;
  console.writeDomainsFile("[General]\nDomainTotal=1\nUseCaching=1\n[Domain1]\nNetBIOSName=KEEP\nPDCName=\\\\K\nMode=1\n");
  console.context->settings.StartupDomain = "MISSPELLED";
  ui::Script script;
  Dialog dlg;
  script.answer(ui::vbYes);
  dlg.click("cmdAutoConfig");
  ASSERT_EQ(script.shown().size(), 2u);
  EXPECT_TRUE(script.shown()[1].text.startsWith("The domain controller for your default domain could not be determined."));
  ASSERT_EQ(dlg.list()->topLevelItemCount(), 1);
  EXPECT_EQ(dlg.row(0)[0], "KEEP");
}

