/*
 * Builds and updates the main list's rows, whose columns depend on the current view.
 */
#include "console/ad-editors/listupdates.h"

#include "console/ad-editors/sheetcontext.h"

namespace adeditors {

// n must be at least 1; n = 3 on an empty list adds three columns and fills the last.
void SetSubItem(ListItem& item, int n, const QString& text) {
  while (item.subItems.size() < n) item.subItems << QString();
  item.subItems[n - 1] = text;
}

ListItem NewObjectItem(const SheetContext& context, const QString& name, const QString& adsPath, int smallIcon,
                       const QString& kindText) {
  ListItem item{name, adsPath, smallIcon, {}};
  // The organizational-unit view wins even when singleOUMode is also set.
  if (context.viewType == kOrgUnitView) item.subItems = {name, kindText};
  else if (context.singleOUMode) item.subItems = {context.ouName};
  else item.subItems = {QStringLiteral("Users")};
  return item;
}

}  // namespace adeditors
