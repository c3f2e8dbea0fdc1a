// The per-view toolbar procedures: one state table per view, applied in hide
// mode (Visible and Enabled) or dim mode (Enabled only), and the pair that
// adapts the computer buttons to the machine selected in the all-computers view.
#pragma once

#include "console/toolbar-state/toolbarstate.h"

#include <vector>

namespace toolbar {

// A table cell: the value a pass gives a button, or NotSet (left alone).
enum class Cell : char { NotSet, On, Off, AdMode, NotAdMode };

struct Entry {
  const char* key;
  Cell hide;  // Visible and Enabled in hide mode
  Cell dim;   // Enabled in dim mode
};
using Table = std::vector<Entry>;

// What the conditions of the tables read.
struct Conditions {
  bool singleComputerMode = false;
  int consoleDomainType = 0;
  // Managing a directory domain: not one computer, and domain type 2 or 3.
  bool adMode() const { return !singleComputerMode && (consoleDomainType == 2 || consoleDomainType == 3); }
};

// Applies a table in one pass. A key the toolbar lacks raises at that key:
// what was set before it stays, the rest keeps its old state.
void applyTable(ToolbarState& state, const Table& table, bool HideAndDisable, const Conditions& when);

// The nine view procedures, by the view type they serve.
struct ViewProcedure {
  int viewType;
  const char* name;  // "UserToolbar", ...
  const Table& table;
};
const std::vector<ViewProcedure>& viewProcedures();
// The procedure of a view type, or nullptr for a value outside the nine.
const ViewProcedure* viewProcedureFor(int viewType);

void UserToolbar(ToolbarState& state, bool HideAndDisable, const Conditions& when);
void GroupToolbar(ToolbarState& state, bool HideAndDisable, const Conditions& when);
void ComputerAccToolbar(ToolbarState& state, bool HideAndDisable, const Conditions& when);
void AllComputerToolbar(ToolbarState& state, bool HideAndDisable);
void NTComputerToolbar(ToolbarState& state, bool HideAndDisable);
void ContactToolbar(ToolbarState& state, bool HideAndDisable);
void FileShareToolbar(ToolbarState& state, bool HideAndDisable);
void PrintQueueToolbar(ToolbarState& state, bool HideAndDisable);
void OUContainerToolbar(ToolbarState& state, bool HideAndDisable);

// The Windows 95/98/ME and NT-family computer pair. Each setting stands on
// its own: a key the toolbar lacks is skipped and the pass goes on.
const Table& disableNTTable();
const Table& enableNTTable();
void DisableNTToolbar(ToolbarState& state, bool hideInactiveButtons);
void EnableNTToolbar(ToolbarState& state, bool hideInactiveButtons);

}  // namespace toolbar
