// Channel events for the tests of the .evtx writer: one value of every type
// the platform has, and content of every other kind binary XML can carry.
#pragma once

#include "platform/eventlog/evtqt.h"
#include "platform/wevt/classicevent_p.h"
#include "platform/wevt/evtxfile.h"

namespace platform::wevt::testevents {

// Builds event records in memory for writer tests, with no file behind them. A raw value is a type
// tag with its bytes; the builders wrap such values in text nodes and attributes, nest these in
// elements, and hand back a record with an Event element at its root. The caller picks the record
// id, and nothing is shared between calls.
inline Value bytesOf(quint8 type, QByteArray b) { return Value{type, std::move(b)}; }

inline EvtxRecord everyTypeEvent(quint64 id) {
  // Integers are given as bit patterns, so signed ones are two's complement at their own width:
  // 0xFE as SByte and 0xFFFE as Int16 are both -2. The large unsigned values, such as 4000000000,
  // do not fit the signed type of the same width, so a mix-up of the two shows.
  const std::vector<std::pair<const char*, Value>> values{
      {"String", Value::ofString(QStringLiteral("a <b> & 'c' \"d\" ünï"))},
      {"Empty", Value::ofString(QString())},
      {"Ansi", bytesOf(EvtVarTypeAnsiString, "ansi text")},
      {"SByte", Value::ofInteger(EvtVarTypeSByte, 0xFE)},
      {"Byte", Value::ofInteger(EvtVarTypeByte, 200)},
      {"Int16", Value::ofInteger(EvtVarTypeInt16, 0xFFFE)},
      {"UInt16", Value::ofInteger(EvtVarTypeUInt16, 65000)},
      {"Int32", Value::ofInteger(EvtVarTypeInt32, 0xFFFFFFFE)},
      {"UInt32", Value::ofInteger(EvtVarTypeUInt32, 4000000000u)},
      {"Int64", Value::ofInteger(EvtVarTypeInt64, 0xFFFFFFFFFFFFFFFEull)},
      {"UInt64", Value::ofInteger(EvtVarTypeUInt64, 18000000000000000000ull)},
      {"Single", bytesOf(EvtVarTypeSingle, QByteArray::fromHex("0000c03f"))},
      {"Double", bytesOf(EvtVarTypeDouble, QByteArray::fromHex("000000000000f83f"))},
      {"Boolean", Value::ofInteger(EvtVarTypeBoolean, 1)},
      {"Binary", bytesOf(EvtVarTypeBinary, QByteArray::fromHex("00ff10"))},
      {"Guid", bytesOf(EvtVarTypeGuid, QByteArray::fromHex("0102030405060708090a0b0c0d0e0f10"))},
      {"SizeT", bytesOf(EvtVarTypeSizeT, QByteArray::fromHex("1000000000000000"))},
      {"FileTime", Value::ofInteger(EvtVarTypeFileTime, 130269709599735000ull)},
      {"SysTime", bytesOf(EvtVarTypeSysTime, QByteArray::fromHex("dd0703000200040010001e002d00f401"))},
      {"Sid", bytesOf(EvtVarTypeSid, eventlog::sidBytes(QStringLiteral("S-1-5-21-1-2-3-500")))},
      {"HexInt32", Value::ofInteger(EvtVarTypeHexInt32, 0xBEEF)},
      {"HexInt64", Value::ofInteger(EvtVarTypeHexInt64, 0x8020000000000000ull)},
  };
  std::vector<Node> data;
  for (const auto& [name, v] : values)
    data.push_back(elementNode(QStringLiteral("Data"), {textNode(v)}, {attributeOf(QStringLiteral("Name"), Value::ofString(QString::fromLatin1(name)))}));
  const Node system = elementNode(QStringLiteral("System"), {elementNode(QStringLiteral("EventRecordID"), {textNode(Value::ofInteger(EvtVarTypeUInt64, id))})});
  // The id stands both in the record and in its EventRecordID element, and the two must agree. The
  // second value moves on by one with each id.
  return EvtxRecord{id, 130269709599735000ull + id, elementNode(QStringLiteral("Event"), {system, elementNode(QStringLiteral("EventData"), data)})};
}

// Mixed content, character and entity references, a CDATA section and a
// processing instruction.
inline EvtxRecord oddContentEvent(quint64 id) {
  Node user = elementNode(QStringLiteral("UserData"), {textNode(Value::ofString(QStringLiteral("before ")))});
  Node ref;
  ref.kind = Node::CharRef;
  // Character 38 is the ampersand, the same character the amp entity below names, so the two kinds
  // of reference must be told apart by their node kind.
  ref.index = 38;
  user.children.push_back(ref);
  Node entity;
  entity.kind = Node::EntityRef;
  entity.name = QStringLiteral("amp");
  user.children.push_back(entity);
  Node cdata;
  cdata.kind = Node::CData;
  cdata.text = QStringLiteral("raw <text>");
  user.children.push_back(cdata);
  Node pi;
  pi.kind = Node::Pi;
  pi.name = QStringLiteral("target");
  pi.text = QStringLiteral("data");
  user.children.push_back(pi);
  user.children.push_back(elementNode(QStringLiteral("Inner"), {}, {attributeOf(QStringLiteral("A"), Value::ofString(QStringLiteral("x")))}));
  // This event has no System element, so its id is found in the record alone.
  return EvtxRecord{id, 5, elementNode(QStringLiteral("Event"), {user})};
}

}  // namespace platform::wevt::testevents
