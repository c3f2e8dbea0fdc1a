#include "ad-editors/sheetcontext.h"

#include "directory/domaincontext.h"
#include "main-window/frmmain.h"
#include "startup-settings/consolecontext.h"
#include "startup-settings/reportpreset.h"

#include <QComboBox>

namespace adeditors {

QString ServerOf(const QString& pdc) { return pdc.startsWith(QLatin1String("\\\\")) ? pdc.mid(2) : pdc; }

QString TargetContainer(const SheetContext& context, const QString& lastContainerOpened, const QString& ouPath) {
  if (context.viewType == kOrgUnitView) return lastContainerOpened;
  if (context.singleOUMode) return ouPath;
  return QStringLiteral("LDAP://") + ServerOf(context.pdc) + QStringLiteral("/CN=Users,") + modMain::GetPDCDomainDN(context.pdc);
}

SheetContext CurrentSheetContext(bool creating) {
  SheetContext c;
  frmMain& main = console().MainWindow();
  if (!creating) {
    c.objectName = main.GetSelectedItemText();
    c.objectPath = main.GetSelectedItemKey();
    if (const int row = main.lstViewNetItems->rowOfKey(c.objectPath); row >= 0 && !c.objectPath.isEmpty())
      c.listItem = main.lstViewNetItems->item(row);
  }
  const DomainContext& domain = console().domain;
  c.domainEntry = domain.lstDomains ? domain.lstDomains->currentText() : QString();
  c.pdc = modMain::GetCurrentDomainPDC();
  c.domainDN = domain.CurrentDomainDN;
  c.viewType = main.ViewType;
  c.singleOUMode = modMain::IsSingleOUMode();
  c.ouName = console().settings.OUName;
  if (creating) c.targetContainer = TargetContainer(c, main.LastContainerOpened, console().settings.OUPath);
  c.openReporter = [](const std::optional<ListItem>& item, int category) {
    modMain::OpenReporterPreset(item ? item->key : QString(), category);
  };
  return c;
}

}  // namespace adeditors
