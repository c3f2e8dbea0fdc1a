/*
 * Takes a snapshot of the main window and the current domain for a sheet that is about to open.
 * The selection is read just for an existing object; for a new one the target container is worked
 * out instead, from the view, the single-OU mode and the controller already stored in the
 * snapshot.
 */
#include "console/ad-editors/sheetcontext.h"

#include "console/core/consolecontext.h"
#include "console/directory/domainlookup.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"
#include "console/main-window/objectwindows.h"

namespace adeditors {

QString ServerOf(const QString& pdc) { return pdc.startsWith(QLatin1String("\\\\")) ? pdc.mid(2) : pdc; }

QString TargetContainer(const SheetContext& context, const QString& lastContainerOpened, const QString& ouPath) {
  if (context.viewType == kOrgUnitView) return lastContainerOpened;
  if (context.singleOUMode) return ouPath;
  return QStringLiteral("LDAP://") + ServerOf(context.pdc) + QStringLiteral("/CN=Users,") + modMain::GetPDCDomainDN(context.pdc);
}

SheetContext CurrentSheetContext(bool creating) {
  SheetContext c;
  frmMain& main = MainWindow();
  if (!creating) {
    c.objectName = main.GetSelectedItemText();
    c.objectPath = main.GetSelectedItemKey();
    // A key the list no longer holds leaves listItem empty, while name and path stay set.
    if (const int row = main.listItems().rowOfKey(c.objectPath); row >= 0 && !c.objectPath.isEmpty())
      c.listItem = main.listItems().item(row);
  }
  const DomainContext& domain = console().domain;
  c.domainEntry = domain.currentDomainEntry();
  c.pdc = modMain::GetCurrentDomainPDC();
  c.domainDN = domain.CurrentDomainDN;
  c.viewType = main.viewType();
  c.singleOUMode = modMain::IsSingleOUMode();
  c.ouName = console().settings.OUName;
  // Comes last of the fields because TargetContainer reads pdc, viewType and singleOUMode from c.
  if (creating) c.targetContainer = TargetContainer(c, main.lastContainerOpened(), console().settings.OUPath);
  c.openReporter = [](const std::optional<ListItem>& item, int category) {
    objectwindows::openReporterPreset(item ? item->key : QString(), category);
  };
  return c;
}

}  // namespace adeditors
