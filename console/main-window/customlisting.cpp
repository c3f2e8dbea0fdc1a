// The "Custom Computer List" category: the computers of the custom list
// file, each keyed by its name alone ("WinNT://" + name).
#include "console/main-window/frmmain.h"

#include "console/main-window/customcomputers.h"
#include "console/main-window/frmcustomviewmanager.h"
#include "console/main-window/imagelists.h"
#include "platform/ui/ui.h"

#include <QComboBox>

void frmMain::ListCustomComputers() {
  const QString file = customcomputers::filePath();
  // When the file cannot be created, the listing still runs to its end and shows an empty list
  // with 0 computers.
  const bool ready = customcomputers::ensureFile(file);
  beginListing(QStringLiteral("Listing custom computers.  Please wait..."));
  lstViewNetItems->clear();
  lstViewNetItems->setView(ListViewMode::List);
  lstViewNetItems->clearColumns();
  qint32 declared = 0;
  if (ready) {
    const customcomputers::Content content = customcomputers::read(file);
    declared = content.declaredCount;
    for (const customcomputers::Entry& e : content.entries)
      lstViewNetItems->add({e.name, QStringLiteral("WinNT://") + e.name, e.win9x ? ObjectKind::compview95 : ObjectKind::computer, {}});
  }
  // Reports NumComputers from the file, not the rows shown: with 5 declared and one entry
  // unreadable, the status reads 5 above 4 rows.
  endListing(QString::number(declared) + QStringLiteral(" computer(s)"));
}

void frmMain::mnuOptionsCustomComputers_Click() {
  ShowMainHourglass();
  frmCustomViewManager manager(this);
  platform::ui::exec(manager);
  HideMainHourglass();
  // The refresh waits until the manager has closed, so it reads the file as the manager left it.
  // Other categories do not show this list and are not reloaded.
  if (lstCompCategories->currentText() == QLatin1String("Custom Computer List")) mnuRefresh_Click();
}
