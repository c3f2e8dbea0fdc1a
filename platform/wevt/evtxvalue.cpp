/*
 * Builds platform values from Qt strings and integers, and gets their numbers and text by
 * converting them for the reading core.
 */
#include "platform/wevt/evtxvalue.h"

#include "platform/wevt/evtxconvert_p.h"

namespace platform::wevt {

quint64 Value::integer() const { return toCore(*this).integer(); }

QString Value::string() const { return valueText(Value{type == EvtVarTypeAnsiString ? type : quint8(EvtVarTypeString), bytes}); }

Value Value::ofString(const QString& s) {
  return Value{EvtVarTypeString, QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2)};
}

Value Value::ofInteger(quint8 type, quint64 v) {
  QByteArray b(evtx::fixedSize(type), '\0');
  // Lowest byte first: 0x1234 as a UInt16 gives 34 12. A type without a fixed size gives no bytes.
  for (int i = 0; i < b.size(); ++i) b[i] = char((v >> (8 * i)) & 0xFF);
  return Value{type, b};
}

QString valueText(const Value& v) {
  std::u16string text;
  evtx::appendValueText(text, toCore(v));
  return qString(text);
}

}  // namespace platform::wevt
