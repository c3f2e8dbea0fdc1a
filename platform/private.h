// Included first by every header that only the platform library itself (and
// its tests and benchmarks) may use: the world's database, a family's store,
// the files a family keeps to itself (named *_p.h). A program, a tool or a
// plug-in that includes one does not build; it uses the families' public
// headers instead.
#pragma once

#if !defined(CORVANA_PLATFORM_INTERNAL)
#error "an internal header of the platform library: include the family's public header instead"
#endif

#include "platform/export.h"
