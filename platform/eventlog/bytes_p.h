// Little-endian numbers and UTF-16 texts written to QByteArray, for the
// family's writers that build Qt bytes (message tables, .evtx files).
#pragma once

#include "platform/private.h"
#include "platform/eventlog/le_p.h"

#include <QByteArray>
#include <QString>

namespace platform::eventlog {

// A UTF-16 text with its terminating zero.
inline void putText(QByteArray& b, const QString& text) {
  b.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  put16(b, 0);
}

}  // namespace platform::eventlog
