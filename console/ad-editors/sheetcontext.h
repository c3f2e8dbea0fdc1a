// What a directory property sheet copies of the console when it opens: the
// main list's selected item, the current domain and its controller, where a
// new object goes, and how the sheet hands a new or renamed object back to
// the main list. A sheet keeps its copy and never refreshes it.
#pragma once

#include "console/main-window/objectlistmodel.h"
#include "console/main-window/objectwindows.h"

#include <QString>

#include <functional>
#include <optional>

// The hand-back to the main list (ListHandBack): a new object's item, made
// the selected one, and the item whose key is given replaced by another (its
// key may change).
struct SheetContext : ListHandBack {
  // The main list's selected item; empty (and no item) for a new object.
  QString objectName;                 // its text
  QString objectPath;                 // its key, an "LDAP://" path
  std::optional<ListItem> listItem;   // the item as it was when the sheet opened

  QString domainEntry;                // the domain chooser's text ("CORP (corp.example.test)")
  QString pdc;                        // "\\" + the current domain's controller
  QString domainDN;                   // the current domain's distinguished name
  QString targetContainer;            // ADsPath of the container that receives a new object

  int viewType = 0;                   // the main window's view (256: the organizational-unit tree)
  bool singleOUMode = false;
  QString ouName;                     // the OUName setting, shown for objects made in single-OU mode

  // The report front-end, preset to the item (none for a new object) and
  // the category of computer data to tick (0 none, 1 directory information).
  std::function<void(const std::optional<ListItem>& item, int category)> openReporter;
};

namespace adeditors {

inline constexpr int kOrgUnitView = 256;

// The context as a sheet opening now sees it: the main window's selection
// (none when creating), the current domain, and the target container of a
// new object (the container the tree showed last in the organizational-unit
// view, else the OUPath setting in single-OU mode, else the domain's Users
// container).
SheetContext CurrentSheetContext(bool creating);

// The container a new object goes into, by the rule above.
QString TargetContainer(const SheetContext& context, const QString& lastContainerOpened, const QString& ouPath);

// The controller's name without its leading backslashes.
QString ServerOf(const QString& pdc);

}  // namespace adeditors
