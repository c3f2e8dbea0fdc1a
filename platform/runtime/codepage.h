// The system ANSI code page: the 8-bit text form that files, registry values
// and the classic calls of the platform use. Windows-1252 unless set otherwise.
#pragma once

#include "platform/export.h"

#include <QByteArray>
#include <QString>

namespace platform::runtime {

// The code page in use (1252 by default). setAnsiCodePage answers false, and
// changes nothing, for a code page this platform has no table for.
CORVANA_PLATFORM_EXPORT int ansiCodePage();
CORVANA_PLATFORM_EXPORT bool setAnsiCodePage(int codePage);

// Text to the code page; a character it cannot represent becomes '?'.
CORVANA_PLATFORM_EXPORT QByteArray toAnsi(const QString& text);
// Bytes of the code page to text; every byte maps to one character.
CORVANA_PLATFORM_EXPORT QString fromAnsi(const QByteArray& bytes);
// What text looks like after passing through the code page and back.
CORVANA_PLATFORM_EXPORT QString roundTripAnsi(const QString& text);

}  // namespace platform::runtime
