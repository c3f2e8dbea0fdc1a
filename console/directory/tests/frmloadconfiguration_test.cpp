// The first-run configuration dialog driven headless: what it opens with,
// what it writes, and the names it refuses or resolves.
#include "console/directory/frmloadconfiguration.h"

#include "console/directory/tests/directorytest.h"

#include "common/didovov.h"
#include "console/core/settings.h"
#include "platform/ui/script.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace ui = platform::ui;
using directorytest::Console;

namespace {

// Brings the stored value to text, so a number is compared as "0" or "1" and a name as it stands.
QString stored(const char* value) { return Didovov::DeNullString(Didovov::GetKeyValue(kProductKey, value)); }

// Creates the product key once, before the first dialog opens, so that the values set by the tests
// and by the dialog have a place to go.
struct Driven {
  explicit Driven() {
    Didovov::CreateNewKey(kProductKey, Didovov::HKEY_LOCAL_MACHINE);
  }
  // The stored choice is read when the dialog is built, so a test that changes the registry needs
  // a new dialog to see the effect.
  std::unique_ptr<frmLoadConfiguration> open() { return std::make_unique<frmLoadConfiguration>(); }
};

template <typename T>
T* child(QWidget& w, const char* name) {
  T* c = w.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(c, nullptr) << name;
  return c;
}

}  // namespace

// The three dialogs share one registry: nothing is stored for the first, ManagingADomain is 1 for
// the second and 0 for the third. Option 0 is the domain and option 1 the workgroup.
TEST(frmLoadConfiguration, OpensWithTheStoredChoiceOrTheMachinesDomain) {
  Console console;
  Driven driven;
  {
    auto dlg = driven.open();   // nothing stored: the design state
    EXPECT_TRUE(child<QRadioButton>(*dlg, "optDomain(0)")->isChecked());
    EXPECT_EQ(child<QLineEdit>(*dlg, "txtStartupDomain")->text(), "");
    EXPECT_EQ(child<QLabel>(*dlg, "lblInstructions")->text(), "Instructions");
  }
  Didovov::SetKeyValue(kProductKey, "ManagingADomain", 1, Didovov::REG_DWORD);
  {
    auto dlg = driven.open();   // a domain and no stored name: this machine's domain
    EXPECT_EQ(child<QLineEdit>(*dlg, "txtStartupDomain")->text(), "CORP");
    EXPECT_TRUE(child<QLabel>(*dlg, "lblInstructions")->text().startsWith("Enter the DNS (e.g. mydomain.com)"));
  }
  Didovov::SetKeyValue(kProductKey, "ManagingADomain", 0, Didovov::REG_DWORD);
  {
    auto dlg = driven.open();   // a workgroup with no name stays empty
    EXPECT_TRUE(child<QRadioButton>(*dlg, "optDomain(1)")->isChecked());
    EXPECT_EQ(child<QLabel>(*dlg, "lblStartupDomain")->text(), "&Startup Workgroup:");
    EXPECT_EQ(child<QLineEdit>(*dlg, "txtStartupDomain")->text(), "");
    // The machine's domain is filled in only on opening. Switching to the domain option later
    // leaves the name field empty, although the second dialog above opened with CORP.
    child<QRadioButton>(*dlg, "optDomain(0)")->click();   // only the labels change
    EXPECT_EQ(child<QLabel>(*dlg, "lblStartupDomain")->text(), "&Startup Domain:");
    EXPECT_EQ(child<QLineEdit>(*dlg, "txtStartupDomain")->text(), "");
  }
}

TEST(frmLoadConfiguration, WritesTheChoiceAndTheUpperCasedName) {
  Console console;
  Driven driven;
  ui::Script script;
  auto dlg = driven.open();
  dlg->reject();   // Esc does nothing
  child<QPushButton>(*dlg, "cmdOK")->click();
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown()[0].text.startsWith("You must enter a startup domain/workgroup name"));
  // Rejected is also the result a QDialog starts with, so this says that OK did not accept the
  // empty name. The same dialog is then used further.
  EXPECT_EQ(dlg->result(), QDialog::Rejected);

  child<QRadioButton>(*dlg, "optDomain(1)")->click();
  child<QLineEdit>(*dlg, "txtStartupDomain")->setText("home");
  child<QPushButton>(*dlg, "cmdOK")->click();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(stored("ManagingADomain"), "0");
  EXPECT_EQ(stored("ViewOnlyTrusted"), "0");
  EXPECT_EQ(stored("StartupDomain"), "HOME");
  // The registry gets the name in upper case, while the running settings keep it as typed.
  EXPECT_EQ(console.context->settings.StartupDomain, "home");
}

TEST(frmLoadConfiguration, ResolvesADnsNameOrRefusesIt) {
  Console console;
  Driven driven;
  ui::Script script;
  auto dlg = driven.open();
  // With nothing stored the domain option is already chosen, so the name is looked up as a domain,
  // and its DNS form is replaced by the short name RESEARCH in the field and in the registry.
  child<QLineEdit>(*dlg, "txtStartupDomain")->setText("research.example.test");
  child<QPushButton>(*dlg, "cmdOK")->click();
  EXPECT_EQ(child<QLineEdit>(*dlg, "txtStartupDomain")->text(), "RESEARCH");
  EXPECT_EQ(stored("StartupDomain"), "RESEARCH");
  EXPECT_EQ(stored("ManagingADomain"), "1");

  auto again = driven.open();
  child<QLineEdit>(*again, "txtStartupDomain")->setText("misspelled.test");
  child<QPushButton>(*again, "cmdOK")->click();
  // The script has watched both dialogs, so a count of one also says that the first name was
  // resolved without a message.
  ASSERT_EQ(script.shown().size(), 1u);
  EXPECT_TRUE(script.shown()[0].text.startsWith("Corvana could not locate the domain controller"));
  EXPECT_EQ(again->result(), QDialog::Rejected);
  // The refused name must not touch the registry: the value from the first dialog is still there.
  EXPECT_EQ(stored("StartupDomain"), "RESEARCH");
}
