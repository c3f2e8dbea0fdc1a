// What libcorvana-platform shows the programs that link it. The library is
// built with hidden symbols: a declaration of a public header is visible only
// when it carries CORVANA_PLATFORM_EXPORT. Declarations of the platform's
// internal headers carry CORVANA_PLATFORM_INTERNAL_EXPORT instead, which
// shows them only in builds with tests or benchmarks, which reach inside.
#pragma once

#define CORVANA_PLATFORM_EXPORT __attribute__((visibility("default")))

#if defined(CORVANA_PLATFORM_TESTABLE)
#define CORVANA_PLATFORM_INTERNAL_EXPORT CORVANA_PLATFORM_EXPORT
#else
#define CORVANA_PLATFORM_INTERNAL_EXPORT
#endif
