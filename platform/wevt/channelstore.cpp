/*
 * Answers for channels by querying the world's database: the logs table gives a channel's
 * settings, the events table its events. SQL picks the channel and the order, while a filter is
 * applied here, row by row, to the leading columns that both select lists share. A reader can take
 * the numbers from matchingRecords and have eventsOf build the trees for some of them, or let
 * eachEvent filter and build in a single pass. No results are kept between calls, so each one sees
 * the database as it is then.
 */
#include "platform/wevt/channelstore_p.h"

#include "platform/eventlog/evtqt.h"
#include "platform/wevt/classicevent_p.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <unordered_map>

namespace platform::wevt::store {

namespace {

using world::Stmt;

// Seconds from 1601, where file times start, to 1970, where the stored times start. File times
// count steps of 100 ns, hence the factor 10000000 wherever this is added: second 0 becomes
// 116444736000000000.
constexpr quint64 kEpochDifference = 11644473600ULL;

// The columns a filter reads (factsOf) come first in both.
constexpr const char* kFactColumns = "SELECT recordNumber, source, eventId, level, task, opcode FROM events ";
// Columns are read by position: 6 is timeGenerated, 7 timeWritten, 11 strings. Moving one means
// changing factsOf, eventNode and eachEvent with it.
constexpr const char* kEventColumns =
    "SELECT recordNumber, source, eventId, level, task, opcode, timeGenerated, timeWritten, keywords, computer, userSid, strings FROM events ";

EventFacts factsOf(const Stmt& s) {
  EventFacts f;
  f.recordId = quint64(s.integer(0));
  f.provider = s.text(1);
  // The low 16 bits alone, as in eventNode, so a filter compares the same number that the event
  // shows: 0xC0001B58 counts as 7000.
  f.eventId = quint64(s.integer(2)) & 0xFFFF;
  f.level = quint64(s.integer(3));
  f.task = quint64(s.integer(4));
  f.opcode = quint64(s.integer(5));
  return f;
}

// The event of a row of kEventColumns as a tree.
Node eventNode(const Stmt& s, const QString& channel) {
  const quint64 recordNumber = quint64(s.integer(0));
  const quint64 fileTime = (quint64(s.integer(6)) + kEpochDifference) * 10000000ULL;
  std::vector<Attribute> security;
  // Without a usable SID the Security element is still written, but has no UserID.
  if (const QByteArray sid = eventlog::sidBytes(s.text(10)); !sid.isEmpty()) security.push_back(attributeOf(QStringLiteral("UserID"), Value{EvtVarTypeSid, sid}));
  std::vector<Node> system{
      elementNode(QStringLiteral("Provider"), {}, {attributeOf(QStringLiteral("Name"), Value::ofString(s.text(1)))}),
      elementNode(QStringLiteral("EventID"), {textNode(Value::ofInteger(EvtVarTypeUInt16, quint64(s.integer(2)) & 0xFFFF))}),
      elementNode(QStringLiteral("Version"), {textNode(Value::ofInteger(EvtVarTypeByte, 0))}),
      elementNode(QStringLiteral("Level"), {textNode(Value::ofInteger(EvtVarTypeByte, quint64(s.integer(3))))}),
      elementNode(QStringLiteral("Task"), {textNode(Value::ofInteger(EvtVarTypeUInt16, quint64(s.integer(4))))}),
      elementNode(QStringLiteral("Opcode"), {textNode(Value::ofInteger(EvtVarTypeByte, quint64(s.integer(5))))}),
      elementNode(QStringLiteral("Keywords"), {textNode(Value::ofInteger(EvtVarTypeHexInt64, quint64(s.integer(8))))}),
      elementNode(QStringLiteral("TimeCreated"), {}, {attributeOf(QStringLiteral("SystemTime"), Value::ofInteger(EvtVarTypeFileTime, fileTime))}),
      elementNode(QStringLiteral("EventRecordID"), {textNode(Value::ofInteger(EvtVarTypeUInt64, recordNumber))}),
      elementNode(QStringLiteral("Correlation")),
      elementNode(QStringLiteral("Execution"), {}, {attributeOf(QStringLiteral("ProcessID"), Value::ofInteger(EvtVarTypeUInt32, 0)),
                                                attributeOf(QStringLiteral("ThreadID"), Value::ofInteger(EvtVarTypeUInt32, 0))}),
      elementNode(QStringLiteral("Channel"), {textNode(Value::ofString(channel))}),
      elementNode(QStringLiteral("Computer"), {textNode(Value::ofString(s.text(9)))}),
      elementNode(QStringLiteral("Security"), {}, security)};
  std::vector<Node> data;
  // The strings column holds a JSON array. Text that does not parse gives an empty array, and so
  // an EventData without children. An object entry supplies a name and a value, any other entry a
  // value alone.
  for (const QJsonValue& v : QJsonDocument::fromJson(s.text(11).toUtf8()).array()) {
    if (v.isObject()) {
      const QJsonObject o = v.toObject();
      data.push_back(elementNode(QStringLiteral("Data"), {textNode(Value::ofString(o.value(QLatin1String("value")).toString()))},
                             {attributeOf(QStringLiteral("Name"), Value::ofString(o.value(QLatin1String("name")).toString()))}));
    } else {
      // toString is empty for a number or a boolean; the element is added all the same, so the
      // values after it keep their positions.
      data.push_back(elementNode(QStringLiteral("Data"), {textNode(Value::ofString(v.toString()))}));
    }
  }
  return elementNode(QStringLiteral("Event"), {elementNode(QStringLiteral("System"), system), elementNode(QStringLiteral("EventData"), data)},
                 {attributeOf(QStringLiteral("xmlns"), Value::ofString(QStringLiteral("http://schemas.microsoft.com/win/2004/08/events/event")))});
}

}  // namespace

std::optional<qint64> findChannel(const world::Target& computer, const QString& name) {
  // The kind is part of the match, so a log of another kind with the same name is not taken for a
  // channel.
  Stmt s(world::db(), "SELECT id FROM logs WHERE computerId = ?1 AND name = ?2 AND kind = 'channel'");
  s.bind(1, world::rowId(computer)).bind(2, name);
  if (!s.step()) return std::nullopt;
  return s.integer(0);
}

ChannelSettings channelSettings(qint64 channelId) {
  Stmt s(world::db(), "SELECT name, enabled, maxSize, retention FROM logs WHERE id = ?1");
  s.bind(1, channelId);
  ChannelSettings out;
  // An unknown id leaves the defaults: an empty name, enabled, and 0 for size and retention.
  if (s.step()) out = ChannelSettings{s.text(0), s.integer(1) != 0, quint64(s.integer(2)), quint64(s.integer(3))};
  return out;
}

std::vector<quint64> matchingRecords(qint64 channelId, const Filter* filter) {
  std::vector<quint64> out;
  if (!filter) {   // the numbers alone, from the key
    Stmt s(world::db(), "SELECT recordNumber FROM events WHERE logId = ?1 ORDER BY recordNumber");
    s.bind(1, channelId);
    while (s.step()) out.push_back(quint64(s.integer(0)));
    return out;
  }
  // Just the columns a filter looks at are read; no tree is built to decide a match.
  Stmt s(world::db(), (QByteArray(kFactColumns) + "WHERE logId = ?1 ORDER BY recordNumber").constData());
  s.bind(1, channelId);
  while (s.step())
    if (filter->matches(factsOf(s))) out.push_back(quint64(s.integer(0)));
  return out;
}

void eventsOf(qint64 channelId, const QString& channel, const std::vector<quint64>& numbers, const std::function<void(Node)>& take) {
  if (numbers.empty()) return;
  // The numbers may come in any order, so both ends are searched for. Ten numbers allow a spread
  // below 4 * 10 + 64 = 104: 1 to 100 is read as one range, 1 to 200 number by number.
  const auto [low, high] = std::minmax_element(numbers.begin(), numbers.end());
  // Numbers close together are read as one range of the key, the rows
  // between them that were not asked for passed over; others one by one.
  if (*high - *low >= 4 * quint64(numbers.size()) + 64) {
    Stmt s(world::db(), (QByteArray(kEventColumns) + "WHERE logId = ?1 AND recordNumber = ?2").constData());
    for (const quint64 n : numbers) {
      s.bind(1, channelId).bind(2, qint64(n));
      if (s.step()) take(eventNode(s, channel));
      // The one statement serves every number, so it has to be reset before the next values are
      // bound.
      s.reset();
    }
    return;
  }
  // Rows need not arrive in the order asked for, so each tree is parked at its number's position:
  // for 7, 5, 6 the row 5 goes to position 1. take is first called when the whole range has been
  // read, which means all the trees are held at once.
  std::unordered_map<quint64, size_t> slot;
  for (size_t i = 0; i < numbers.size(); ++i) slot.emplace(numbers[i], i);
  std::vector<std::optional<Node>> found(numbers.size());
  Stmt s(world::db(), (QByteArray(kEventColumns) + "WHERE logId = ?1 AND recordNumber BETWEEN ?2 AND ?3").constData());
  s.bind(1, channelId).bind(2, qint64(*low)).bind(3, qint64(*high));
  while (s.step())
    if (const auto at = slot.find(quint64(s.integer(0))); at != slot.end()) found[at->second] = eventNode(s, channel);
  // A position still empty is a number without a row.
  for (std::optional<Node>& n : found)
    if (n) take(std::move(*n));
}

// Holds one tree at a time, so a long channel is not gathered in memory; take runs while the query
// is still open.
void eachEvent(qint64 channelId, const Filter* filter, const std::function<void(const EvtxRecord&)>& take) {
  const QString channel = channelSettings(channelId).name;
  Stmt s(world::db(), (QByteArray(kEventColumns) + "WHERE logId = ?1 ORDER BY recordNumber").constData());
  s.bind(1, channelId);
  while (s.step()) {
    if (filter && !filter->matches(factsOf(s))) continue;
    // The record carries the time of writing, whereas TimeCreated inside its tree is the time of
    // generation.
    take(EvtxRecord{quint64(s.integer(0)), (quint64(s.integer(7)) + kEpochDifference) * 10000000ULL, eventNode(s, channel)});
  }
}

quint64 recordCount(qint64 channelId) {
  Stmt s(world::db(), "SELECT count(*) FROM events WHERE logId = ?1");
  s.bind(1, channelId);
  return s.step() ? quint64(s.integer(0)) : 0;
}

quint64 oldestRecord(qint64 channelId) {
  Stmt s(world::db(), "SELECT min(recordNumber) FROM events WHERE logId = ?1");
  s.bind(1, channelId);
  // min over no rows still returns a row, holding NULL, so a successful step does not prove that
  // there is an event; an empty channel gives 0.
  return s.step() && !s.isNull(0) ? quint64(s.integer(0)) : 0;
}

LogTimes logTimes(qint64 channelId) {
  Stmt s(world::db(), "SELECT ifnull(min(timeWritten), 0), ifnull(max(timeWritten), 0) FROM events WHERE logId = ?1");
  s.bind(1, channelId);
  // An aggregate without grouping always has one row, and ifnull fills it for an empty channel.
  s.step();
  const quint64 first = (quint64(s.integer(0)) + kEpochDifference) * 10000000ULL, last = (quint64(s.integer(1)) + kEpochDifference) * 10000000ULL;
  return LogTimes{first, last, last};
}

int osMajor(const world::Target& computer) {
  Stmt s(world::db(), "SELECT os FROM computers WHERE id = ?1");
  s.bind(1, world::rowId(computer));
  // The part before the first dot: 6.1.7601 gives 6. An unknown computer or text that is no number
  // gives 0, which a check for 6 or later treats as an older system.
  return s.step() ? s.text(0).section(QLatin1Char('.'), 0, 0).toInt() : 0;
}

}  // namespace platform::wevt::store
