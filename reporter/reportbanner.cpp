/*
 * Builds the notice afresh at each call, so its last year follows the clock.
 */
#include "reporter/reportbanner.h"

#include "platform/runtime/clock.h"

namespace reporter {

QString CopyrightNotice() {
  return QStringLiteral("Copyright (C) 2003-%1 BrightmoorSoft. All rights reserved.").arg(platform::runtime::now().date().year());
}

}  // namespace reporter
