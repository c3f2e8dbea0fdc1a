// The classic file dialog filter ("Text files (*.txt)|*.txt|All|*.*") as the
// name filters of a Qt file dialog ("Text files (*.txt) (*.txt)", "All (*.*)").
// Private to platform/ui.
#pragma once

#include "platform/export.h"

#include <QStringList>

namespace platform::ui::detail {

CORVANA_PLATFORM_EXPORT QStringList nameFilters(const QString& classicFilter);

}  // namespace platform::ui::detail
