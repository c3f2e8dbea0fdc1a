// How the sheets change the main list's item of their object.
#pragma once

#include "console/ad-editors/sheetcontext.h"
#include "console/main-window/objectlistmodel.h"

namespace adeditors {

// SubItems(n) of the item (n from 1), adding empty columns in between.
void SetSubItem(ListItem& item, int n, const QString& text);

// The item of a new object: its name, path and picture, and the columns the
// view shows: in the organizational-unit view the name and the kind text,
// in single-OU mode the organizational unit's name, else "Users".
ListItem NewObjectItem(const SheetContext& context, const QString& name, const QString& adsPath, int smallIcon,
                       const QString& kindText);

}  // namespace adeditors
