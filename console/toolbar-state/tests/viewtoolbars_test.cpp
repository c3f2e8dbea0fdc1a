// The per-view toolbar procedures and the Windows 95/98/ME / NT pair, in hide
// and dim mode, from a toolbar whose buttons start in mixed states so that a
// button a pass should leave alone shows it.
#include "console/toolbar-state/toolbarbuttons.h"
#include "console/toolbar-state/viewtoolbars.h"

#include "platform/com/error.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace toolbar;

namespace {

QSet<QString> keys(std::initializer_list<const char*> list) {
  QSet<QString> set;
  for (const char* k : list) set.insert(QString::fromLatin1(k));
  return set;
}

// Written out separately from computerOperationKeys(), so a change to that list shows up as a
// mismatch here.
const QSet<QString> kComputerOps = keys({"connect", "connecthidden", "authenticate", "speed", "reboot", "message", "shares",
                                         "services", "devices", "usersessions", "openresources", "events", "printer", "tasks",
                                         "localusersgroups", "compprops"});

// A toolbar whose buttons start in mixed states, recording which keys a pass touched.
struct Bench {
  ToolbarState state;
  std::map<QString, ButtonState> before;
  QSet<QString> touched;

  Bench() {
    int i = 0;
    for (const ButtonDef& b : buttons()) {
      const QString key = QString::fromLatin1(b.key);
      // Even positions are visible and multiples of three are disabled, which gives all four
      // combinations: 0 is visible and disabled, 1 hidden and enabled, 2 visible and enabled, 3
      // hidden and disabled.
      state.setVisible(key, i % 2 == 0);
      state.setEnabled(key, i % 3 != 0);
      before[key] = state.button(key);
      ++i;
    }
    // Attached only after the mixing loop, so touched holds what the pass set and not the setup.
    // The callback fires on every setting, even one that repeats the old value. The lambda keeps
    // the address of this bench, so a Bench must stay where it was built.
    state.onChange = [this](const QString& key, const ButtonState&) { touched.insert(key); };
  }
};

// One view under one set of conditions: the pass to run, whose second argument is the hide flag,
// and the buttons expected afterwards.
struct ViewCase {
  const char* name;
  std::function<void(ToolbarState&, bool)> pass;
  QSet<QString> on;  // the buttons the view turns on; every other button it sets is off
  // Keys that dim mode must leave alone in addition to kNeverSet. The all-computers case replaces
  // this default with a set of three.
  QSet<QString> dimAlsoUntouched = keys({"editgpo", "linkedgpo"});
};

// adMode() needs type 2 or 3 and no single-computer mode, so ad(2) turns the directory buttons on
// while ad(1) and ad(3, true) do not.
Conditions ad(int type, bool single = false) { return Conditions{single, type}; }

// The user, group and computer-account views appear with adMode() both true and false. The other
// six take no conditions and need one case each.
std::vector<ViewCase> viewCases() {
  const QSet<QString> user5 = keys({"adduser", "deleteuser", "edituser", "edituserts", "copyuser", "Sep9"});
  const QSet<QString> adButtons = keys({"activedirectory", "Sep10"});
  // The add buttons are left out because they depend on the domain: addanygroup in a directory
  // domain, addlocalgroup and addglobalgroup otherwise.
  const QSet<QString> groupCommon = keys({"deletegroup", "editgroup", "copygroup", "Sep9"});
  return {
      {"User, AD domain", [](ToolbarState& s, bool h) { UserToolbar(s, h, ad(2)); }, user5 + adButtons},
      {"User, NT 4 domain", [](ToolbarState& s, bool h) { UserToolbar(s, h, ad(1)); }, user5},
      {"User, one computer of a native domain", [](ToolbarState& s, bool h) { UserToolbar(s, h, ad(3, true)); }, user5},
      {"Group, native domain", [](ToolbarState& s, bool h) { GroupToolbar(s, h, ad(3)); }, groupCommon + adButtons + keys({"addanygroup"})},
      {"Group, workgroup", [](ToolbarState& s, bool h) { GroupToolbar(s, h, ad(0)); }, groupCommon + keys({"addlocalgroup", "addglobalgroup"})},
      {"Group, one computer of a native domain", [](ToolbarState& s, bool h) { GroupToolbar(s, h, ad(3, true)); },
       groupCommon + keys({"addlocalgroup", "addglobalgroup"})},
      {"Computer accounts, mixed domain", [](ToolbarState& s, bool h) { ComputerAccToolbar(s, h, ad(2)); },
       keys({"newcompaccount", "deletecompaccount", "Sep9"}) + adButtons},
      {"Computer accounts, NT 4 domain", [](ToolbarState& s, bool h) { ComputerAccToolbar(s, h, ad(1)); },
       keys({"newcompaccount", "deletecompaccount", "Sep9"})},
      {"All computers", [](ToolbarState& s, bool h) { AllComputerToolbar(s, h); }, keys({"connect", "authenticate", "speed"}),
       keys({"Sep7.75", "editgpo", "linkedgpo"})},
      {"NT computers", [](ToolbarState& s, bool h) { NTComputerToolbar(s, h); }, kComputerOps + keys({"Sep9"})},
      {"Contacts", [](ToolbarState& s, bool h) { ContactToolbar(s, h); }, keys({"addcontact", "editcontact", "deletecontact", "Sep9"})},
      {"File shares", [](ToolbarState& s, bool h) { FileShareToolbar(s, h); },
       keys({"addfileshare", "editfileshare", "deletefileshare", "Sep9"})},
      {"Printers", [](ToolbarState& s, bool h) { PrintQueueToolbar(s, h); }, keys({"addprinter", "editprinter", "deleteprinter", "Sep9"})},
      {"Organizational units", [](ToolbarState& s, bool h) { OUContainerToolbar(s, h); },
       keys({"addou", "editou", "deleteou", "Sep7.75", "editgpo", "linkedgpo", "Sep7.85", "addadobject", "editadobjectsec",
             "editadobject", "deleteadobject", "Sep9"})},
  };
}

// No view table has an entry for these four keys, so a hide-mode pass sets 66 - 4 = 62 buttons.
const QSet<QString> kNeverSet = keys({"domain", "audit", "Sep1", "Sep8"});

}  // namespace

TEST(ViewToolbars, HideModeShowsAndEnablesExactlyTheViewsButtons) {
  for (const ViewCase& c : viewCases()) {
    Bench bench;
    c.pass(bench.state, true);
    for (const ButtonDef& b : buttons()) {
      const QString key = QString::fromLatin1(b.key);
      const ButtonState now = bench.state.button(key);
      if (kNeverSet.contains(key)) {
        // Checking touched is stricter than checking the value: it also catches a pass that sets
        // the button to the state it already had.
        EXPECT_FALSE(bench.touched.contains(key)) << c.name << ": " << b.key;
        continue;
      }
      EXPECT_EQ(now.visible, c.on.contains(key)) << c.name << ": " << b.key;
      EXPECT_EQ(now.enabled, c.on.contains(key)) << c.name << ": " << b.key;
    }
    // In hide mode each button reports twice, once for visible and once for enabled, but the set
    // counts its key once.
    EXPECT_EQ(bench.touched.size(), 62) << c.name;
  }
}

TEST(ViewToolbars, DimModeChangesOnlyEnabledAndLeavesTheGroupPolicyButtons) {
  for (const ViewCase& c : viewCases()) {
    Bench bench;
    c.pass(bench.state, false);
    for (const ButtonDef& b : buttons()) {
      const QString key = QString::fromLatin1(b.key);
      const ButtonState now = bench.state.button(key);
      // Holds for every button, whatever its cell, because a dim pass writes only enabled. The
      // mixed start makes a stray write to visible show.
      EXPECT_EQ(now.visible, bench.before[key].visible) << c.name << ": " << b.key;
      // Tested before on, because the organizational-unit case lists editgpo and linkedgpo as on.
      // That is true in hide mode only; here they keep their starting state.
      if (kNeverSet.contains(key) || c.dimAlsoUntouched.contains(key)) {
        EXPECT_EQ(now.enabled, bench.before[key].enabled) << c.name << ": " << b.key;
      } else
        EXPECT_EQ(now.enabled, c.on.contains(key)) << c.name << ": " << b.key;
    }
    // This comes to 60 for the views with the default set and 59 for all computers, which also
    // skips Sep7.75.
    EXPECT_EQ(bench.touched.size(), 62 - c.dimAlsoUntouched.size()) << c.name;
  }
}

// A pass writes values that depend only on the table and the conditions, never on the old state,
// so a second run must change nothing.
TEST(ViewToolbars, TwoPassesLeaveTheSameToolbarAndEveryViewHasItsProcedure) {
  for (const ViewCase& c : viewCases()) {
    Bench once, twice;
    c.pass(once.state, true);
    c.pass(twice.state, true);
    c.pass(twice.state, true);
    for (const ButtonDef& b : buttons()) {
      const QString key = QString::fromLatin1(b.key);
      EXPECT_EQ(once.state.button(key).visible, twice.state.button(key).visible) << c.name;
      EXPECT_EQ(once.state.button(key).enabled, twice.state.button(key).enabled) << c.name;
    }
  }
  const std::map<int, std::string> names{{1, "UserToolbar"},         {2, "GroupToolbar"},      {4, "NTComputerToolbar"},
                                         {8, "AllComputerToolbar"},   {16, "ComputerAccToolbar"}, {32, "ContactToolbar"},
                                         {64, "FileShareToolbar"},    {128, "PrintQueueToolbar"}, {256, "OUContainerToolbar"}};
  for (const auto& [view, name] : names) {
    // A null result ends the test here, before the next line dereferences it.
    ASSERT_NE(viewProcedureFor(view), nullptr) << view;
    EXPECT_EQ(viewProcedureFor(view)->name, name);
  }
  // The look-up compares whole values and does not test bits, so 3, although it is 1 and 2
  // combined, finds nothing.
  for (int other : {0, 3, 512, -1}) EXPECT_EQ(viewProcedureFor(other), nullptr) << other;
}

// The toolbar is built without edituser while the user table still names it, so the pass raises
// partway through. Table order decides what was set by then: Sep2, adduser and deleteuser come
// before the gap, Sep3 and addlocalgroup after it.
TEST(ViewToolbars, AMissingKeyStopsAViewPassWhereItStands) {
  std::vector<QString> all;
  for (const ButtonDef& b : buttons())
    if (QLatin1String(b.key) != QLatin1String("edituser")) all.push_back(QString::fromLatin1(b.key));
  ToolbarState state(all);
  EXPECT_THROW(UserToolbar(state, true, ad(2)), platform::com::Error);
  EXPECT_TRUE(state.button(QStringLiteral("deleteuser")).enabled);  // before it: set
  // Off in the user table and ahead of the gap, so its change from visible to hidden shows that
  // the pass had begun writing.
  EXPECT_FALSE(state.button(QStringLiteral("Sep2")).visible);
  EXPECT_TRUE(state.button(QStringLiteral("Sep3")).visible);         // after it: as it was
  // Off in the table as well, so finding it still enabled shows that the pass did not get this
  // far.
  EXPECT_TRUE(state.button(QStringLiteral("addlocalgroup")).enabled);
}

TEST(NTToolbarPair, Windows9xKeepsThreeComputerOperationsNTFamilyAllSixteen) {
  // The 17 keys that are off in both tables. With the 16 computer operations they make up the 33
  // buttons the pair sets.
  const QSet<QString> pairOff = keys({"Sep2", "adduser", "deleteuser", "edituser", "edituserts", "Sep3", "addlocalgroup",
                                      "addglobalgroup", "deletegroup", "editgroup", "Sep4", "newcompaccount", "deletecompaccount",
                                      "Sep5", "fullpdcsync", "fullbdcsync", "partialbdcsync"});
  for (bool hide : {true, false}) {
    for (bool nt : {false, true}) {
      Bench bench;
      (nt ? EnableNTToolbar : DisableNTToolbar)(bench.state, hide);
      const QSet<QString> on = nt ? kComputerOps : keys({"connect", "authenticate", "speed"});
      // The same set is expected in dim mode too, because the pair's tables have no NotSet cell.
      EXPECT_EQ(bench.touched, kComputerOps + pairOff) << hide << nt;
      for (const ButtonDef& b : buttons()) {
        const QString key = QString::fromLatin1(b.key);
        const ButtonState now = bench.state.button(key);
        if (!bench.touched.contains(key)) {
          EXPECT_EQ(now.visible, bench.before[key].visible) << b.key;
          EXPECT_EQ(now.enabled, bench.before[key].enabled) << b.key;
          continue;
        }
        EXPECT_EQ(now.enabled, on.contains(key)) << b.key;
        // In dim mode visible must equal the snapshot, since only enabled is written.
        EXPECT_EQ(now.visible, hide ? on.contains(key) : bench.before[key].visible) << b.key;
      }
    }
  }
}

TEST(NTToolbarPair, DifferInThirteenButtonsAndSkipAMissingKey) {
  int differing = 0;
  ASSERT_EQ(disableNTTable().size(), 33u);
  ASSERT_EQ(enableNTTable().size(), 33u);
  // Both tables list the same keys in the same order, so they can be compared by index. Of the 16
  // computer operations three are on in both, which leaves 16 - 3 = 13 that differ.
  for (size_t i = 0; i < disableNTTable().size(); ++i)
    if (disableNTTable()[i].hide != enableNTTable()[i].hide) ++differing;
  EXPECT_EQ(differing, 13);

  std::vector<QString> all;
  for (const ButtonDef& b : buttons())
    if (QLatin1String(b.key) != QLatin1String("reboot")) all.push_back(QString::fromLatin1(b.key));
  ToolbarState state(all);
  EXPECT_NO_THROW(DisableNTToolbar(state, true));
  // compprops comes after the missing reboot, and partialbdcsync is the last entry of the table,
  // so finding both off shows that the pass ran to its end.
  EXPECT_FALSE(state.button(QStringLiteral("compprops")).visible);
  EXPECT_FALSE(state.button(QStringLiteral("partialbdcsync")).enabled);
}
