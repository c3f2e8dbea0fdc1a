/*
 * Decides which toolbar buttons each view turns on, using tables instead of code per view.
 * familyTable expands a short list of keys into a full table at program start, and each view
 * procedure hands its table to applyTable, which sets the buttons one by one and lets an error end
 * the pass. The Windows 9x and NT pair has its own tables, built on first use, and its own loop,
 * which swallows errors per setting. The tables are constant, and the only state changed is the
 * ToolbarState passed in.
 */
#include "console/toolbar-state/viewtoolbars.h"

#include "console/toolbar-state/toolbarbuttons.h"
#include "platform/com/error.h"

#include <QSet>

namespace toolbar {

namespace {

// Turns a cell into the flag to write, with the two conditional cells as exact opposites. NotSet
// must be filtered out by the caller, because here it would read as off.
bool valueOf(Cell cell, const Conditions& when) {
  switch (cell) {
    case Cell::On: return true;
    case Cell::AdMode: return when.adMode();
    case Cell::NotAdMode: return !when.adMode();
    case Cell::Off:
    case Cell::NotSet: break;
  }
  return false;
}

// The mode picks the column, and in hide mode the same value goes to both flags. With a missing
// key setVisible raises first, so setEnabled is not reached.
void applyEntry(ToolbarState& state, const Entry& e, bool hide, const Conditions& when) {
  const Cell cell = hide ? e.hide : e.dim;
  if (cell == Cell::NotSet) return;
  const QString key = QString::fromLatin1(e.key);
  const bool value = valueOf(cell, when);
  if (hide) state.setVisible(key, value);
  state.setEnabled(key, value);
}

QSet<QString> keySet(std::initializer_list<const char*> keys) {
  QSet<QString> set;
  for (const char* k : keys) set.insert(QString::fromLatin1(k));
  return set;
}

// A view's table in the family's common form: every button but "domain",
// "audit", "Sep1" and "Sep8"; the listed keys take their cell, every other one
// is off; dim mode leaves dimUntouched alone ("editgpo" and "linkedgpo").
struct Spec {
  std::initializer_list<const char*> on;
  std::initializer_list<const char*> adMode = {};
  std::initializer_list<const char*> notAdMode = {};
  std::initializer_list<const char*> dimUntouched = {"editgpo", "linkedgpo"};
};

// Walks the whole row, so the table comes out in toolbar order with 66 - 4 = 62 entries, however
// the lists are ordered. A listed key that is not in the row matches nothing and is dropped
// without an error, so spelling must agree with the row exactly. Building these tables during
// static initialization works because the row is constexpr and exists before any dynamic
// initialization.
Table familyTable(const Spec& spec) {
  static const QSet<QString> kNeverSet = keySet({"domain", "audit", "Sep1", "Sep8"});
  const QSet<QString> on = keySet(spec.on), ad = keySet(spec.adMode), notAd = keySet(spec.notAdMode),
                      dimUntouched = keySet(spec.dimUntouched);
  Table table;
  for (const ButtonDef& def : buttons()) {
    const QString key = QString::fromLatin1(def.key);
    if (kNeverSet.contains(key)) continue;
    // The first match wins, so a key listed in both on and adMode is simply on.
    const Cell cell = on.contains(key) ? Cell::On : ad.contains(key) ? Cell::AdMode : notAd.contains(key) ? Cell::NotAdMode : Cell::Off;
    // The hide column keeps the real cell even for an untouched key: in the organizational-unit
    // table editgpo is On in hide mode and NotSet in dim mode.
    table.push_back({def.key, cell, dimUntouched.contains(key) ? Cell::NotSet : cell});
  }
  return table;
}

const Table kUser = familyTable({.on = {"adduser", "deleteuser", "edituser", "edituserts", "copyuser", "Sep9"},
                                 .adMode = {"activedirectory", "Sep10"}});
// The add buttons swap with the domain: type 3 gives addanygroup and no local or global button,
// while type 1 gives the reverse. The same holds for type 3 in single-computer mode.
const Table kGroup = familyTable({.on = {"deletegroup", "editgroup", "copygroup", "Sep9"},
                                  .adMode = {"addanygroup", "activedirectory", "Sep10"},
                                  .notAdMode = {"addlocalgroup", "addglobalgroup"}});
const Table kComputerAcc = familyTable({.on = {"newcompaccount", "deletecompaccount", "Sep9"},
                                        .adMode = {"activedirectory", "Sep10"}});
// The all-computers view also leaves "Sep7.75" alone in dim mode.
const Table kAllComputer = familyTable({.on = {"connect", "authenticate", "speed"},
                                        .dimUntouched = {"Sep7.75", "editgpo", "linkedgpo"}});
// All sixteen computer operations plus Sep9. The keys are spelled out, so an addition to
// computerOperationKeys() has to be repeated here.
const Table kNTComputer = familyTable({.on = {"connect", "connecthidden", "authenticate", "speed", "reboot", "message",
                                              "shares", "services", "devices", "usersessions", "openresources", "events",
                                              "printer", "tasks", "localusersgroups", "compprops", "Sep9"}});
const Table kContact = familyTable({.on = {"addcontact", "editcontact", "deletecontact", "Sep9"}});
const Table kFileShare = familyTable({.on = {"addfileshare", "editfileshare", "deletefileshare", "Sep9"}});
const Table kPrintQueue = familyTable({.on = {"addprinter", "editprinter", "deleteprinter", "Sep9"}});
// The default dimUntouched still applies, so dim mode leaves editgpo and linkedgpo as they were
// although they are listed as on.
const Table kOUContainer = familyTable({.on = {"addou", "editou", "deleteou", "Sep7.75", "editgpo", "linkedgpo", "Sep7.85",
                                               "addadobject", "editadobjectsec", "editadobject", "deleteadobject", "Sep9"}});

// The 33 buttons of the Windows 95/98/ME and NT pair, in toolbar order. The
// pair leaves "copyuser", "addanygroup" and "copygroup" alone, and turns off
// "Sep5" after the computer-account buttons.
Table ntPairTable(bool ntFamily) {
  // The only difference between the two tables: the cell for the 13 computer operations that are
  // not always on.
  const Cell nt = ntFamily ? Cell::On : Cell::Off;
  Table table;
  for (const char* key : computerOperationKeys()) {
    const QString k = QString::fromLatin1(key);
    // These three stay on in both tables, so a 9x machine can still be connected to, authenticated
    // with and speed-tested.
    const bool always = k == QLatin1String("connect") || k == QLatin1String("authenticate") || k == QLatin1String("speed");
    table.push_back({key, always ? Cell::On : nt, always ? Cell::On : nt});
  }
  for (const char* key : {"Sep2", "adduser", "deleteuser", "edituser", "edituserts", "Sep3", "addlocalgroup", "addglobalgroup",
                          "deletegroup", "editgroup", "Sep4", "newcompaccount", "deletecompaccount", "Sep5", "fullpdcsync",
                          "fullbdcsync", "partialbdcsync"})
    table.push_back({key, Cell::Off, Cell::Off});
  return table;
}

// Unlike applyTable, this goes on after a com::Error, including one raised by the onChange
// callback. Other exception types still end the pass.
void applySkippingFailures(ToolbarState& state, const Table& table, bool hide) {
  for (const Entry& e : table) {
    const QString key = QString::fromLatin1(e.key);
    // Reads the hide column for both modes, which works because ntPairTable fills both columns
    // alike with On or Off. A conditional or NotSet cell would count as off here.
    const bool value = e.hide == Cell::On;
    try {
      if (hide) state.setVisible(key, value);
    } catch (const platform::com::Error&) {
    }
    // A separate try block, so enabled is still attempted after setting visible has failed.
    try {
      state.setEnabled(key, value);
    } catch (const platform::com::Error&) {
    }
  }
}

}  // namespace

void applyTable(ToolbarState& state, const Table& table, bool HideAndDisable, const Conditions& when) {
  for (const Entry& e : table) applyEntry(state, e, HideAndDisable, when);
}

// The entries refer to the tables above and do not copy them, so the table found here is the very
// one the named procedure applies.
const std::vector<ViewProcedure>& viewProcedures() {
  static const std::vector<ViewProcedure> kProcedures{
      {1, "UserToolbar", kUser},          {2, "GroupToolbar", kGroup},         {4, "NTComputerToolbar", kNTComputer},
      {8, "AllComputerToolbar", kAllComputer}, {16, "ComputerAccToolbar", kComputerAcc}, {32, "ContactToolbar", kContact},
      {64, "FileShareToolbar", kFileShare}, {128, "PrintQueueToolbar", kPrintQueue}, {256, "OUContainerToolbar", kOUContainer},
  };
  return kProcedures;
}

// The pointer goes into a static vector that is never changed, so it stays valid for callers to
// keep.
const ViewProcedure* viewProcedureFor(int viewType) {
  for (const ViewProcedure& p : viewProcedures())
    if (p.viewType == viewType) return &p;
  return nullptr;
}

void UserToolbar(ToolbarState& state, bool HideAndDisable, const Conditions& when) { applyTable(state, kUser, HideAndDisable, when); }
void GroupToolbar(ToolbarState& state, bool HideAndDisable, const Conditions& when) { applyTable(state, kGroup, HideAndDisable, when); }
void ComputerAccToolbar(ToolbarState& state, bool HideAndDisable, const Conditions& when) {
  applyTable(state, kComputerAcc, HideAndDisable, when);
}
// The empty conditions have no effect, since this table and those of the five procedures below
// have no conditional cells. If one got an AdMode cell, that button would always be off until real
// conditions were passed.
void AllComputerToolbar(ToolbarState& state, bool HideAndDisable) { applyTable(state, kAllComputer, HideAndDisable, {}); }
void NTComputerToolbar(ToolbarState& state, bool HideAndDisable) { applyTable(state, kNTComputer, HideAndDisable, {}); }
void ContactToolbar(ToolbarState& state, bool HideAndDisable) { applyTable(state, kContact, HideAndDisable, {}); }
void FileShareToolbar(ToolbarState& state, bool HideAndDisable) { applyTable(state, kFileShare, HideAndDisable, {}); }
void PrintQueueToolbar(ToolbarState& state, bool HideAndDisable) { applyTable(state, kPrintQueue, HideAndDisable, {}); }
void OUContainerToolbar(ToolbarState& state, bool HideAndDisable) { applyTable(state, kOUContainer, HideAndDisable, {}); }

const Table& disableNTTable() {
  static const Table kTable = ntPairTable(false);
  return kTable;
}

const Table& enableNTTable() {
  static const Table kTable = ntPairTable(true);
  return kTable;
}

void DisableNTToolbar(ToolbarState& state, bool hideInactiveButtons) { applySkippingFailures(state, disableNTTable(), hideInactiveButtons); }
void EnableNTToolbar(ToolbarState& state, bool hideInactiveButtons) { applySkippingFailures(state, enableNTTable(), hideInactiveButtons); }

}  // namespace toolbar
