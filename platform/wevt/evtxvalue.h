// Typed values of channel events (the platform's EVT_VARIANT types) as the
// platform's calls take and give them, and their text as the platform
// renders them in event XML (the reading core's, evtxtree.h).
#pragma once

#include "platform/export.h"

#include "platform/wevt/evtxtree.h"

#include <QByteArray>
#include <QString>

namespace platform::wevt {

// One value: its type and its bytes as the event stores them (little-endian).
struct CORVANA_PLATFORM_EXPORT Value {
  quint8 type = EvtVarTypeNull;
  QByteArray bytes;

  bool isNull() const { return type == EvtVarTypeNull; }
  // Numbers of every integer type, widened; 0 for other types or short bytes.
  quint64 integer() const;
  // The text of a string value (UTF-16 or ANSI), without a trailing zero.
  QString string() const;
  static Value ofString(const QString& s);
  static Value ofInteger(quint8 type, quint64 v);
};

// The value as event XML shows it (not escaped). Arrays give their items
// separated by line breaks; BinXml values are rendered by the caller.
CORVANA_PLATFORM_EXPORT QString valueText(const Value& v);

}  // namespace platform::wevt
