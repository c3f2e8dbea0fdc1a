/*
 * Turns a classic log record into an Event tree of the shape the channel store builds for its own
 * events. The record's type decides level and keywords first; then System is filled from the fixed
 * fields and EventData from the strings and the binary data. The small node builders are shared
 * with the channel store, so both sources give nodes of the same form.
 */
#include "platform/wevt/classicevent_p.h"

#include "platform/eventlog/evtqt.h"

namespace platform::wevt {

namespace {

constexpr quint64 kEpochDifference = 11644473600ULL;
constexpr quint64 kClassicKeyword = 0x0080000000000000ULL;
constexpr quint64 kAuditSuccess = 0x0020000000000000ULL;
constexpr quint64 kAuditFailure = 0x0010000000000000ULL;

}  // namespace

Node elementNode(const QString& name, std::vector<Node> children, std::vector<Attribute> attributes) {
  Node n;
  n.kind = Node::Element;
  n.name = name;
  n.children = std::move(children);
  n.attributes = std::move(attributes);
  return n;
}

Node textNode(Value v) {
  Node n;
  n.kind = Node::Text;
  n.value = std::move(v);
  return n;
}

Attribute attributeOf(const QString& name, Value v) { return Attribute{name, {textNode(std::move(v))}}; }

Node classicEvent(const eventlog::EventRecord& r, const QString& channel) {
  // Level 4 and the classic bit alone stay for any type the switch does not name.
  quint8 level = 4;
  quint64 keywords = kClassicKeyword;
  switch (r.eventType) {
    case eventlog::EVENTLOG_ERROR_TYPE: level = 2; break;
    case eventlog::EVENTLOG_WARNING_TYPE: level = 3; break;
    // Both audit types have level 0 and differ by keyword: success gives 0x00A0000000000000,
    // failure 0x0090000000000000.
    case eventlog::EVENTLOG_AUDIT_SUCCESS: level = 0; keywords |= kAuditSuccess; break;
    case eventlog::EVENTLOG_AUDIT_FAILURE: level = 0; keywords |= kAuditFailure; break;
    default: break;
  }
  // The cast comes before the sum, so that sum and product are made in 64 bits.
  const quint64 fileTime = (quint64(r.timeGenerated) + kEpochDifference) * 10000000ULL;
  std::vector<Attribute> security;
  if (!r.sid.empty()) security.push_back(attributeOf(QStringLiteral("UserID"), Value{EvtVarTypeSid, QByteArray::fromStdString(r.sid)}));
  // The stored id is split at bit 16: 0xC0001B58 gives EventID 7000 and Qualifiers 49152 (0xC000).
  std::vector<Node> system{
      elementNode(QStringLiteral("Provider"), {}, {attributeOf(QStringLiteral("Name"), Value::ofString(QString::fromStdU16String(r.source)))}),
      elementNode(QStringLiteral("EventID"), {textNode(Value::ofInteger(EvtVarTypeUInt16, r.eventId & 0xFFFF))},
                  {attributeOf(QStringLiteral("Qualifiers"), Value::ofInteger(EvtVarTypeUInt16, r.eventId >> 16))}),
      elementNode(QStringLiteral("Level"), {textNode(Value::ofInteger(EvtVarTypeByte, level))}),
      elementNode(QStringLiteral("Task"), {textNode(Value::ofInteger(EvtVarTypeUInt16, r.category))}),
      elementNode(QStringLiteral("Keywords"), {textNode(Value::ofInteger(EvtVarTypeHexInt64, keywords))}),
      elementNode(QStringLiteral("TimeCreated"), {}, {attributeOf(QStringLiteral("SystemTime"), Value::ofInteger(EvtVarTypeFileTime, fileTime))}),
      elementNode(QStringLiteral("EventRecordID"), {textNode(Value::ofInteger(EvtVarTypeUInt64, r.recordNumber))}),
      elementNode(QStringLiteral("Channel"), {textNode(Value::ofString(channel))}),
      elementNode(QStringLiteral("Computer"), {textNode(Value::ofString(QString::fromStdU16String(r.computer)))}),
      elementNode(QStringLiteral("Security"), {}, security)};
  std::vector<Node> data;
  // Classic strings have no names, so their order is all that tells the Data elements apart.
  for (const QString& s : eventlog::recordStrings(r)) data.push_back(elementNode(QStringLiteral("Data"), {textNode(Value::ofString(s))}));
  // Raw data follows the strings as a single Binary element, left out when there is none.
  if (!r.data.empty()) data.push_back(elementNode(QStringLiteral("Binary"), {textNode(Value{EvtVarTypeBinary, QByteArray::fromStdString(r.data)})}));
  return elementNode(QStringLiteral("Event"), {elementNode(QStringLiteral("System"), system), elementNode(QStringLiteral("EventData"), data)},
                     {attributeOf(QStringLiteral("xmlns"), Value::ofString(QStringLiteral("http://schemas.microsoft.com/win/2004/08/events/event")))});
}

}  // namespace platform::wevt
