#include "platform/wevt/channelstore_p.h"

#include "platform/eventlog/evtrecord.h"
#include "platform/wevt/classicevent_p.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace platform::wevt::store {

namespace {

using world::Stmt;

constexpr quint64 kEpochDifference = 11644473600ULL;

}  // namespace

std::optional<qint64> findChannel(const world::Target& computer, const QString& name) {
  Stmt s(world::db(), "SELECT id FROM logs WHERE computerId = ?1 AND name = ?2 AND kind = 'channel'");
  s.bind(1, world::rowId(computer)).bind(2, name);
  if (!s.step()) return std::nullopt;
  return s.integer(0);
}

std::vector<quint64> matchingRecords(qint64 channelId, const Filter* filter) {
  std::vector<quint64> out;
  if (!filter) {
    Stmt s(world::db(), "SELECT recordNumber FROM events WHERE logId = ?1 ORDER BY recordNumber");
    s.bind(1, channelId);
    while (s.step()) out.push_back(quint64(s.integer(0)));
    return out;
  }
  Stmt s(world::db(), "SELECT recordNumber, source, eventId, level, task, opcode FROM events WHERE logId = ?1 ORDER BY recordNumber");
  s.bind(1, channelId);
  while (s.step()) {
    EventFacts f;
    f.recordId = quint64(s.integer(0));
    f.provider = s.text(1);
    f.eventId = quint64(s.integer(2)) & 0xFFFF;
    f.level = quint64(s.integer(3));
    f.task = quint64(s.integer(4));
    f.opcode = quint64(s.integer(5));
    if (filter->matches(f)) out.push_back(f.recordId);
  }
  return out;
}

std::optional<Node> eventOf(qint64 channelId, const QString& channel, quint64 recordNumber) {
  Stmt s(world::db(), "SELECT timeGenerated, eventId, level, task, opcode, keywords, source, computer, userSid, strings "
                      "FROM events WHERE logId = ?1 AND recordNumber = ?2");
  s.bind(1, channelId).bind(2, qint64(recordNumber));
  if (!s.step()) return std::nullopt;
  const quint64 fileTime = (quint64(s.integer(0)) + kEpochDifference) * 10000000ULL;
  std::vector<Attribute> security;
  if (const QByteArray sid = eventlog::sidBytes(s.text(8)); !sid.isEmpty()) security.push_back(attributeOf(QStringLiteral("UserID"), Value{EvtVarTypeSid, sid}));
  std::vector<Node> system{
      elementNode(QStringLiteral("Provider"), {}, {attributeOf(QStringLiteral("Name"), Value::ofString(s.text(6)))}),
      elementNode(QStringLiteral("EventID"), {textNode(Value::ofInteger(EvtVarTypeUInt16, quint64(s.integer(1)) & 0xFFFF))}),
      elementNode(QStringLiteral("Version"), {textNode(Value::ofInteger(EvtVarTypeByte, 0))}),
      elementNode(QStringLiteral("Level"), {textNode(Value::ofInteger(EvtVarTypeByte, quint64(s.integer(2))))}),
      elementNode(QStringLiteral("Task"), {textNode(Value::ofInteger(EvtVarTypeUInt16, quint64(s.integer(3))))}),
      elementNode(QStringLiteral("Opcode"), {textNode(Value::ofInteger(EvtVarTypeByte, quint64(s.integer(4))))}),
      elementNode(QStringLiteral("Keywords"), {textNode(Value::ofInteger(EvtVarTypeHexInt64, quint64(s.integer(5))))}),
      elementNode(QStringLiteral("TimeCreated"), {}, {attributeOf(QStringLiteral("SystemTime"), Value::ofInteger(EvtVarTypeFileTime, fileTime))}),
      elementNode(QStringLiteral("EventRecordID"), {textNode(Value::ofInteger(EvtVarTypeUInt64, recordNumber))}),
      elementNode(QStringLiteral("Correlation")),
      elementNode(QStringLiteral("Execution"), {}, {attributeOf(QStringLiteral("ProcessID"), Value::ofInteger(EvtVarTypeUInt32, 0)),
                                                attributeOf(QStringLiteral("ThreadID"), Value::ofInteger(EvtVarTypeUInt32, 0))}),
      elementNode(QStringLiteral("Channel"), {textNode(Value::ofString(channel))}),
      elementNode(QStringLiteral("Computer"), {textNode(Value::ofString(s.text(7)))}),
      elementNode(QStringLiteral("Security"), {}, security)};
  std::vector<Node> data;
  for (const QJsonValue& v : QJsonDocument::fromJson(s.text(9).toUtf8()).array()) {
    if (v.isObject()) {
      const QJsonObject o = v.toObject();
      data.push_back(elementNode(QStringLiteral("Data"), {textNode(Value::ofString(o.value(QLatin1String("value")).toString()))},
                             {attributeOf(QStringLiteral("Name"), Value::ofString(o.value(QLatin1String("name")).toString()))}));
    } else {
      data.push_back(elementNode(QStringLiteral("Data"), {textNode(Value::ofString(v.toString()))}));
    }
  }
  return elementNode(QStringLiteral("Event"), {elementNode(QStringLiteral("System"), system), elementNode(QStringLiteral("EventData"), data)},
                 {attributeOf(QStringLiteral("xmlns"), Value::ofString(QStringLiteral("http://schemas.microsoft.com/win/2004/08/events/event")))});
}

quint64 recordCount(qint64 channelId) {
  Stmt s(world::db(), "SELECT count(*) FROM events WHERE logId = ?1");
  s.bind(1, channelId);
  return s.step() ? quint64(s.integer(0)) : 0;
}

quint64 oldestRecord(qint64 channelId) {
  Stmt s(world::db(), "SELECT min(recordNumber) FROM events WHERE logId = ?1");
  s.bind(1, channelId);
  return s.step() && !s.isNull(0) ? quint64(s.integer(0)) : 0;
}

int osMajor(const world::Target& computer) {
  Stmt s(world::db(), "SELECT os FROM computers WHERE id = ?1");
  s.bind(1, world::rowId(computer));
  return s.step() ? s.text(0).section(QLatin1Char('.'), 0, 0).toInt() : 0;
}

}  // namespace platform::wevt::store
