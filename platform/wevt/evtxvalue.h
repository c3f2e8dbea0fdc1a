// Typed values of channel events (the platform's EVT_VARIANT types) and their
// text as the platform renders them in event XML.
#pragma once

#include "platform/export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform::wevt {

enum EvtVarType : quint8 {
  EvtVarTypeNull = 0, EvtVarTypeString = 1, EvtVarTypeAnsiString = 2, EvtVarTypeSByte = 3, EvtVarTypeByte = 4,
  EvtVarTypeInt16 = 5, EvtVarTypeUInt16 = 6, EvtVarTypeInt32 = 7, EvtVarTypeUInt32 = 8, EvtVarTypeInt64 = 9,
  EvtVarTypeUInt64 = 10, EvtVarTypeSingle = 11, EvtVarTypeDouble = 12, EvtVarTypeBoolean = 13, EvtVarTypeBinary = 14,
  EvtVarTypeGuid = 15, EvtVarTypeSizeT = 16, EvtVarTypeFileTime = 17, EvtVarTypeSysTime = 18, EvtVarTypeSid = 19,
  EvtVarTypeHexInt32 = 20, EvtVarTypeHexInt64 = 21, EvtVarTypeEvtHandle = 32, EvtVarTypeEvtXml = 35,
  EvtVarTypeBinXml = 33,
};
inline constexpr quint8 EVT_VARIANT_TYPE_ARRAY = 0x80;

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

// The items of an array value, each a value of the item type.
CORVANA_PLATFORM_EXPORT std::vector<Value> arrayItems(const Value& v);
// The same items one at a time, without copying them: sets item to the item
// at `at` (0 for the first), its bytes a view into v's, and moves `at` past
// it; false after the last.
CORVANA_PLATFORM_EXPORT bool nextArrayItem(const Value& v, qsizetype& at, Value& item);
// The value as event XML shows it (not escaped). Arrays give their items
// separated by line breaks; BinXml values are rendered by the caller.
CORVANA_PLATFORM_EXPORT QString valueText(const Value& v);
// Appends valueText(v) to out, without making a string of its own for a
// string, a number, a time or an identifier.
CORVANA_PLATFORM_EXPORT void appendValueText(QString& out, const Value& v);
// Writes the text of a number, a time or an identifier at p (room for 64
// characters): ASCII that holds no markup. Answers its end, or nullptr for
// values of other types.
CORVANA_PLATFORM_EXPORT char* asciiValueText(char* p, const Value& v);
// "2013-10-23T16:22:39.973500000Z" for a file time (100 ns since 1601, UTC).
CORVANA_PLATFORM_EXPORT QString fileTimeText(quint64 fileTime);

}  // namespace platform::wevt
