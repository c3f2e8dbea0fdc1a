// Conventions every Lanbridge method follows.
#pragma once

#include "platform/runtime/codepage.h"

#include <QString>

namespace lanbridge {

// Text arguments reach the platform through the system ANSI code page:
// characters outside it arrive as the code page's replacement character.
inline QString ansi(const QString& text) {
  return text.isNull() ? QString() : platform::runtime::roundTripAnsi(text);
}

// Boolean arguments: any nonzero value is TRUE (the automation TRUE is -1).
inline bool truth(qint32 value) { return value != 0; }

// Boolean by-reference outputs: the interface's 16-bit Boolean, 1 or 0.
inline qint16 boolOut(bool value) { return value ? 1 : 0; }

}  // namespace lanbridge
