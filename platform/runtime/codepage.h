// The system ANSI code page: the 8-bit text form that files, registry values
// and the classic calls of the platform use, for QString. Windows-1252 unless
// set otherwise (setAnsiCodePage, in encodings.h).
#pragma once

#include "platform/export.h"
#include "platform/runtime/encodings.h"

#include <QByteArray>
#include <QString>

namespace platform::runtime {

// Text to the code page; a character it cannot represent becomes '?'.
CORVANA_PLATFORM_EXPORT QByteArray toAnsi(const QString& text);
// Bytes of the code page to text; every byte maps to one character.
CORVANA_PLATFORM_EXPORT QString fromAnsi(const QByteArray& bytes);
// What text looks like after passing through the code page and back.
CORVANA_PLATFORM_EXPORT QString roundTripAnsi(const QString& text);

}  // namespace platform::runtime
