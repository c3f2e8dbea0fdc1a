// The reading core of saved channel logs (.evtx files), which needs nothing
// but the C++ standard library: typed values (the platform's EVT_VARIANT
// types) with their text as the platform renders them in event XML, and the
// element trees parsed from binary XML. Texts are UTF-16, as the files hold
// them. The platform's public types (evtxvalue.h, evtxxml.h) are made from
// these and back.
#pragma once

#include "platform/export.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::wevt {

enum EvtVarType : std::uint8_t {
  EvtVarTypeNull = 0, EvtVarTypeString = 1, EvtVarTypeAnsiString = 2, EvtVarTypeSByte = 3, EvtVarTypeByte = 4,
  EvtVarTypeInt16 = 5, EvtVarTypeUInt16 = 6, EvtVarTypeInt32 = 7, EvtVarTypeUInt32 = 8, EvtVarTypeInt64 = 9,
  EvtVarTypeUInt64 = 10, EvtVarTypeSingle = 11, EvtVarTypeDouble = 12, EvtVarTypeBoolean = 13, EvtVarTypeBinary = 14,
  EvtVarTypeGuid = 15, EvtVarTypeSizeT = 16, EvtVarTypeFileTime = 17, EvtVarTypeSysTime = 18, EvtVarTypeSid = 19,
  EvtVarTypeHexInt32 = 20, EvtVarTypeHexInt64 = 21, EvtVarTypeEvtHandle = 32, EvtVarTypeEvtXml = 35,
  EvtVarTypeBinXml = 33,
};
inline constexpr std::uint8_t EVT_VARIANT_TYPE_ARRAY = 0x80;

enum class XmlStyle {
  Platform,   // one line, attributes in single quotes, as the platform renders events
  Indented,   // two-blank indentation, double quotes, one element per line
};

namespace evtx {

using Size = std::ptrdiff_t;

// One value: its type and its bytes as the event stores them (little-endian).
struct CORVANA_PLATFORM_EXPORT Value {
  std::uint8_t type = EvtVarTypeNull;
  std::string bytes;

  // Numbers of every integer type, widened; 0 for other types or short bytes.
  std::uint64_t integer() const;
};

struct Node;
struct CORVANA_PLATFORM_EXPORT Attribute {
  std::u16string name;
  std::vector<Node> value;   // texts and values
};

struct CORVANA_PLATFORM_EXPORT Node {
  enum Kind { Element, Text, CharRef, EntityRef, CData, Substitution, Pi } kind = Text;
  std::u16string name;           // element, entity reference or processing-instruction target
  std::vector<Attribute> attributes;
  std::vector<Node> children;
  Value value;                   // Text: the value (typed for substituted values)
  std::u16string text;           // CData and processing-instruction data
  std::uint16_t index = 0;       // Substitution: the value's number
  bool optional = false;
  std::shared_ptr<const Node> nested;   // a BinXml value: its own (resolved) fragment
};

// The size of a value of a type of fixed size; 0 for the other types.
CORVANA_PLATFORM_EXPORT int fixedSize(std::uint8_t type);
// The items of an array value one at a time: sets item to the item at `at`
// (0 for the first), of the item type, and moves `at` past it; false after
// the last.
CORVANA_PLATFORM_EXPORT bool nextArrayItem(const Value& v, Size& at, Value& item);
// Appends the value's text as event XML shows it (not escaped). Arrays give
// their items separated by line breaks; BinXml values are rendered by the
// caller. A string's text ends at its first zero character.
CORVANA_PLATFORM_EXPORT void appendValueText(std::u16string& out, const Value& v);
// Writes the text of a number, a time or an identifier at p (room for 64
// characters): ASCII that holds no markup. Answers its end, or nullptr for
// values of other types.
CORVANA_PLATFORM_EXPORT char* asciiValueText(char* p, const Value& v);
// Writes "2013-10-23T16:22:39.973500000Z" for a file time (100 ns since
// 1601, UTC) at p; answers its end.
CORVANA_PLATFORM_EXPORT char* fileTimeText(char* p, std::uint64_t fileTime);

// Renders a resolved tree as event XML, appended to out.
CORVANA_PLATFORM_EXPORT void appendXml(std::u16string& out, const Node& root, XmlStyle style);

}  // namespace evtx

}  // namespace platform::wevt
