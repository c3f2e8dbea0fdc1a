// The picker class as the preferences dialog drives it: by ProgID, the
// shared values, the modal window and what it hands back.
#include "pickertest.h"

#include "addons/unitscope/frmmain.h"
#include "addons/unitscope/oupicker.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "addons/unitscope/dispatchtable.h"

#include <QPushButton>

#include <thread>

using pickertest::path;
using pickertest::PickerTest;

namespace {

using Picker = PickerTest;
namespace com = platform::com;

// A picker of this program (the module's picker keeps the module's own values).
com::Object newPicker() {
  // Declared before wrapping, so that the object can also be called by DISPID.
  com::declareDispatchTables(unitscope::dispatchTables());
  return com::Object::wrap(new OUPicker, true);
}

}  // namespace

TEST_F(Picker, OutputsStartEmptyInEveryThreadAndInputsAreWriteOnly) {
  // The values are thread-local, so a new thread starts with its own empty set, whatever other
  // tests have left in this one.
  std::thread([] {
    OUPicker fresh;
    EXPECT_EQ(fresh.OUPath(), QString());
    EXPECT_EQ(fresh.OUName(), QString());
  }).join();
  test::registerModule(QStringLiteral(UNITSCOPE_MODULE));
  // Created by ProgID, so the registered module supplies the class and its dispatch table.
  const com::Object picker = com::CreateObject(QStringLiteral("Unitscope.OUPicker"));
  picker.put("ApplicationName", QStringLiteral("Corvana"));
  EXPECT_THROW(picker.get("ApplicationName"), com::Error);
  EXPECT_EQ(picker.call(0x68030004).toString(), QString());   // OUName by its DISPID
}

TEST_F(Picker, ChoosesAUnitTheWayThePreferencesDialogAsks) {
  const com::Object picker = newPicker();
  picker.put("ApplicationName", QStringLiteral("Corvana"));
  picker.put("Domain", QStringLiteral("CORP"));
  const com::Object other = newPicker();   // one thread's pickers share their values
  // Set through the second picker and used by the window that the first one opens, which works
  // because both write to the same values.
  other.put("PDC", QStringLiteral("\\\\DC1"));
  // Scripted before LoadOUPicker is called, as that call returns only after the window has closed.
  script.dialog([](QDialog& d) {
    auto& w = static_cast<frmMain&>(d);
    // Calls the tick directly instead of waiting half a second for the timer.
    w.tmrMain_Timer();
    QTreeWidgetItem* staff = w.nodeOf(path("OU=Staff"));
    // The units below Staff are not in the tree until it is expanded, so nodeOf could not find
    // alpha before this.
    staff->setExpanded(true);
    w.tvMain_NodeClick(w.nodeOf(path("OU=alpha,OU=Staff")));
    w.cmdOK->click();
  });
  picker.call("LoadOUPicker");
  EXPECT_EQ(picker.get("OUPath").toString(), path("OU=alpha,OU=Staff"));
  EXPECT_EQ(picker.get("OUName").toString(), QStringLiteral("alpha"));

  script.dialog([](QDialog& d) { static_cast<frmMain&>(d).Command1->click(); });   // a second window, cancelled
  picker.call("LoadOUPicker");
  // The earlier choice is gone: Cancel overwrites both values with empty strings.
  EXPECT_EQ(picker.get("OUPath").toString(), QString());
  EXPECT_EQ(picker.get("OUName").toString(), QString());
  // LoadOUPicker deletes its window, and the window's destructor releases Dirbridge.
  EXPECT_TRUE(unitscope::modMain::shared().dirbridge.isNull());
}

TEST_F(Picker, OlderSystemsAreToldWhyAndKeepTheLastChoice) {
  // Dropped first because the right side of the assignment runs before the old world would be
  // replaced, and the two would exist together.
  world.reset();
  world = test::worldFromJson(R"({"local": {"computer": "NT4WS", "domain": "CORP"},
      "domains": [{"netbios": "CORP", "kind": "nt4", "controllers": ["PDC"]}],
      "computers": [{"name": "NT4WS", "domain": "CORP", "os": "4.0"}, {"name": "PDC", "domain": "CORP", "os": "4.0"}]})");
  // A value set beforehand shows that the early return leaves the shared choice as it was.
  unitscope::modMain::shared().chosenPath = QStringLiteral("earlier");
  const com::Object picker = newPicker();
  picker.put("ApplicationName", QStringLiteral("My Tool"));
  picker.call("LoadOUPicker");
  // The message is the sole thing shown: version 4.0 is not above 4, so no picker window opens.
  ASSERT_EQ(script.kinds(), QStringList{QStringLiteral("MsgBox")});
  EXPECT_EQ(script.shown()[0].title, QStringLiteral("My Tool"));
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("Organizational units cannot accessed from Windows NT clients.  Please run this software on a "
                                                   "Windows 2000 or later operating system to use this feature."));
  EXPECT_EQ(picker.get("OUPath").toString(), QStringLiteral("earlier"));
}
