/*
 * Implements sessions, queries, paging, seeking, rendering and export on shared EVT_HANDLE
 * objects, each cast back to its concrete type before use. EvtQuery parses the filter and builds a
 * ResultSet: a channel query stores matching record numbers, a file query stores the places of
 * matching records. EvtNext and EvtSeek share the set's position, and EvtNext turns numbers or
 * places into EventObjects. EvtRender reads values from such an event through a context made
 * earlier by EvtCreateRenderContext, while EvtRenderXml needs the event alone.
 */
#include "platform/wevt/wevt.h"

#include "platform/eventlog/evtqt.h"
#include "platform/eventlog/logbackup_p.h"
#include "platform/wevt/channelbackup_p.h"
#include "platform/wevt/channelstore_p.h"
#include "platform/wevt/classicevent_p.h"
#include "platform/wevt/eventtree_p.h"
#include "platform/wevt/evtxfile.h"
#include "platform/wevt/handles_p.h"
#include "platform/wevt/query_p.h"
#include "platform/world/internal.h"

#include <QFile>
#include <QRegularExpression>

#include <limits>
#include <variant>

namespace platform::wevt {

namespace {

struct Session : EvtObject {
  world::Target computer;
};

// An event as the platform's tree, or as the reading core made it from a
// saved .evtx file.
struct EventObject : EvtObject {
  std::variant<Node, evtx::Node> event;
};

struct ResultSet : EvtObject {
  // A channel of the world: the matching record numbers.
  qint64 channelId = -1;
  QString channel;
  std::vector<quint64> numbers;
  // A saved file: where each matching record lies.
  std::unique_ptr<evtx::FileReader> file;
  std::unique_ptr<eventlog::EvtFileReader> classic;   // a saved classic log (chunk -1 in places)
  std::vector<std::pair<qint64, qsizetype>> places;
  // A forward query over an .evtx file walks the file as far as its events
  // are asked for: this reader is ahead of places, the records it finds
  // are kept there; none once the file is read to its end.
  std::unique_ptr<evtx::FileReader> walk;
  std::shared_ptr<const Filter> filter;
  bool reverse = false;
  qsizetype next = 0;   // position of the next event, counted in the query's direction

  // For a forward walk this counts only the matches found so far, so call placesUpTo before
  // comparing a position with it. Channel results have their full count from the start.
  qsizetype size() const { return channelId >= 0 ? qsizetype(numbers.size()) : qsizetype(places.size()); }

  // The next matching record of the walk, its place kept; false at the end
  // of the file (the walk is then over).
  bool walkOn(evtx::Record& rec) {
    evtx::Size chunk = 0, offset = 0;
    while (walk && walk->next(rec, &chunk, &offset)) {
      // A null filter lets each record through.
      if (filter && !filter->matches(eventtree::factsOf(rec.event))) continue;
      places.push_back({chunk, offset});
      return true;
    }
    walk.reset();
    return false;
  }
  // Walks on until at least n places are known or the file ended.
  void placesUpTo(qsizetype n) {
    evtx::Record rec;
    // Without a walk, walkOn answers false at once, so channel results, classic logs and finished
    // files are left as they are.
    while (size() < n && walkOn(rec)) {}
  }
};

struct RenderContext : EvtObject {
  // Filled only when flags is EvtRenderContextValues; the system and user contexts leave it empty.
  std::vector<eventtree::Path> paths;
  quint32 flags = EvtRenderContextValues;
};

// A saved .evtx file's records, read from its path.
std::unique_ptr<evtx::FileReader> evtxReader(const QString& path) {
  // Null tells EvtQuery that the path did not open as .evtx, and it then tries the classic format.
  auto reader = std::make_unique<evtx::FileReader>();
  if (!reader->open(evtx::fileSource(QFile::encodeName(path).constData()))) return nullptr;
  return reader;
}

// Splits a value path into element steps and an optional attribute.
// "Event/EventData/Data[@Name='x']" gives the steps Event, EventData and Data, the last with the
// condition Name = x; a path without any step or attribute gives nullopt.
std::optional<eventtree::Path> parsePath(const QString& text) {
  eventtree::Path p;
  // Group 1 is the element name, 2 and 4 the condition's attribute and value (both empty without a
  // condition). Group 3 is the opening quote, which \3 requires again at the end.
  static const QRegularExpression step(QStringLiteral("^([A-Za-z_][\\w.-]*)(?:\\[@([A-Za-z_][\\w.-]*)\\s*=\\s*(['\"])(.*)\\3\\])?$"));
  const QStringList parts = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  if (parts.isEmpty()) return std::nullopt;
  for (int i = 0; i < parts.size(); ++i) {
    if (parts[i].startsWith(QLatin1Char('@'))) {
      // An attribute ends the path: "Event/System/Provider/@Name" is accepted,
      // "Event/@Name/System" is not.
      if (i != parts.size() - 1) return std::nullopt;
      p.attribute = parts[i].mid(1);
      break;
    }
    const QRegularExpressionMatch m = step.match(parts[i]);
    if (!m.hasMatch()) return std::nullopt;
    p.steps.push_back({m.captured(1), m.captured(2), m.captured(4)});
  }
  return p;
}

}  // namespace

bool isSessionOrNone(const EVT_HANDLE& session) { return !session || as<Session>(session); }

// A handle of another type also falls back to the local computer, so EvtQuery and EvtExportLog
// refuse such handles before they get here.
world::Target computerOf(const EVT_HANDLE& session) {
  const Session* s = as<Session>(session);
  return s ? s->computer : world::localTarget();
}

QString computerNameOf(const EVT_HANDLE& session) {
  const Session* s = as<Session>(session);
  return s ? s->computer.name : QString();
}

bool isValid(const EVT_HANDLE& handle) { return handle && handle->open; }

void EvtClose(EVT_HANDLE& handle) {
  // Other copies of the handle may keep the object alive after the reset; clearing open first
  // makes isValid answer false for them too.
  if (handle) handle->open = false;
  handle.reset();
}

Status EvtOpenSession(const QString& server, EVT_HANDLE& out) {
  return world::guarded([&]() -> Status {
    world::Target t;
    if (const Status s = world::reach(server, "EvtOpenSession", t); s != ERROR_SUCCESS) return s;
    // Vista is version 6.0, so a 5.x system is refused here. The caller's handle is set only once
    // all checks have passed.
    if (store::osMajor(t) < 6) return RPC_S_SERVER_UNAVAILABLE;
    auto s = std::make_shared<Session>();
    s->computer = t;
    out = s;
    return ERROR_SUCCESS;
  });
}

Status EvtQuery(const EVT_HANDLE& session, const QString& path, const QString& query, quint32 flags, EVT_HANDLE& out) {
  const bool filePath = flags & EvtQueryFilePath, channelPath = flags & EvtQueryChannelPath;
  // Exactly one of the two path flags must be set: 0x201 is a reverse channel query, while 0x3 and
  // 0x200 are both refused.
  if (filePath == channelPath || path.isEmpty()) return ERROR_INVALID_PARAMETER;
  if (session && !as<Session>(session)) return ERROR_INVALID_HANDLE;
  // Two levels of absence: an empty optional is a query that did not parse, a null pointer inside
  // it is a query that filters nothing.
  const std::optional<std::shared_ptr<const Filter>> filter = parseQuery(query);
  if (!filter) return ERROR_EVT_INVALID_QUERY;
  auto r = std::make_shared<ResultSet>();
  r->reverse = flags & EvtQueryReverseDirection;
  if (filePath) {
    if (!QFile::exists(path)) return ERROR_FILE_NOT_FOUND;
    if ((r->file = evtxReader(path))) {
      // A second reader on the same file: walk goes forward to find new matches, while file
      // fetches records again by the places already kept.
      r->walk = evtxReader(path);
      r->filter = *filter;
      // The last match comes first in reverse, so the file has to be walked to its end before the
      // first EvtNext.
      if (r->reverse) r->placesUpTo(std::numeric_limits<qsizetype>::max());
    } else {
      r->classic = std::make_unique<eventlog::EvtFileReader>();
      // A file that opens in neither format is answered as an invalid query.
      if (!eventlog::openEvtFile(*r->classic, path) || !r->classic->header().valid) return ERROR_EVT_INVALID_QUERY;
      eventlog::EventRecord rec;
      std::uint64_t offset = 0;
      // Classic logs are scanned in full here and get no walk. Chunk -1 marks their places, which
      // is how EvtNext knows to read them through the classic reader.
      while (r->classic->next(rec, &offset))
        if (!*filter || (*filter)->matches(eventtree::factsOf(classicEvent(rec, QString())))) r->places.push_back({-1, qsizetype(offset)});
    }
  } else {
    const Status st = world::guarded([&]() -> Status {
      if (const Session* s = as<Session>(session)) world::recordCall("EvtQuery", s->computer.name);
      const std::optional<qint64> channel = store::findChannel(computerOf(session), path);
      if (!channel) return ERROR_EVT_CHANNEL_NOT_FOUND;
      r->channelId = *channel;
      r->channel = path;
      // Only the numbers are fetched now; EvtNext loads the events themselves in batches.
      r->numbers = store::matchingRecords(*channel, filter->get());
      return ERROR_SUCCESS;
    });
    if (st != ERROR_SUCCESS) return st;
  }
  out = r;
  return ERROR_SUCCESS;
}

Status EvtNext(const EVT_HANDLE& resultSet, quint32 count, std::vector<EVT_HANDLE>& events) {
  ResultSet* r = as<ResultSet>(resultSet);
  if (!r) return ERROR_INVALID_HANDLE;
  events.clear();
  return world::guarded([&]() -> Status {
    if (r->channelId >= 0) {
      // eventsOf may hand back fewer events than were wanted, so the loop asks again for the rest:
      // with count 10 and 7 delivered, the next round wants 3.
      while (events.size() < count && r->next < r->size()) {
        std::vector<quint64> wanted;
        // In reverse, position 0 is the last number: with 5 matches, next 0 reads index 4 and next
        // 4 reads index 0.
        for (; wanted.size() < count - events.size() && r->next < r->size(); ++r->next)
          wanted.push_back(r->numbers[size_t(r->reverse ? r->size() - 1 - r->next : r->next)]);
        store::eventsOf(r->channelId, r->channel, wanted, [&](Node n) {
          auto e = std::make_shared<EventObject>();
          e->event = std::move(n);
          events.push_back(std::move(e));
        });
      }
      return events.empty() ? ERROR_NO_MORE_ITEMS : ERROR_SUCCESS;
    }
    while (events.size() < count) {
      auto e = std::make_shared<EventObject>();
      // The position has caught up with the known places, so the event comes straight from the
      // walk and need not be read twice. After a seek backwards, next is below size() and the kept
      // places are used instead.
      if (!r->reverse && r->next == r->size() && r->walk) {
        evtx::Record rec;
        if (!r->walkOn(rec)) break;
        // walkOn has just added one place, so this keeps next equal to size().
        ++r->next;
        e->event = std::move(rec.event);
        events.push_back(e);
        continue;
      }
      if (r->next >= r->size()) break;
      const qsizetype i = r->reverse ? r->size() - 1 - r->next : r->next;
      // Advanced before the read, so that a record that cannot be read is passed over instead of
      // being tried forever.
      ++r->next;
      const auto [chunk, offset] = r->places[size_t(i)];
      if (chunk < 0) {
        eventlog::EventRecord rec;
        if (!r->classic->recordAt(quint64(offset), rec)) continue;
        e->event = classicEvent(rec, QString());
      } else {
        evtx::Record rec;
        if (!r->file->recordAt(chunk, offset, rec)) continue;
        e->event = std::move(rec.event);
      }
      events.push_back(e);
    }
    return events.empty() ? ERROR_NO_MORE_ITEMS : ERROR_SUCCESS;
  });
}

Status EvtSeek(const EVT_HANDLE& resultSet, qint64 position, quint32 flags) {
  ResultSet* r = as<ResultSet>(resultSet);
  if (!r) return ERROR_INVALID_HANDLE;
  if (flags != EvtSeekRelativeToFirst || position < 0) return ERROR_INVALID_PARAMETER;
  // A forward walk may not have come this far yet, so it is extended before the position is
  // judged.
  r->placesUpTo(qsizetype(position));
  // The position just past the last event is allowed: with 3 events, 3 is accepted and the next
  // EvtNext finds no more items, while 4 is refused.
  if (position > r->size()) return ERROR_INVALID_PARAMETER;
  r->next = qsizetype(position);
  return ERROR_SUCCESS;
}

Status EvtCreateRenderContext(const QStringList& valuePaths, quint32 flags, EVT_HANDLE& out) {
  auto c = std::make_shared<RenderContext>();
  c->flags = flags;
  if (flags == EvtRenderContextValues) {
    if (valuePaths.isEmpty()) return ERROR_INVALID_PARAMETER;
    for (const QString& p : valuePaths) {
      const std::optional<eventtree::Path> path = parsePath(p);
      // One malformed path fails the whole call, and out keeps its former value.
      if (!path) return ERROR_EVT_INVALID_QUERY;
      c->paths.push_back(*path);
    }
  } else if (flags != EvtRenderContextSystem && flags != EvtRenderContextUser) {
    return ERROR_INVALID_PARAMETER;
  }
  out = c;
  return ERROR_SUCCESS;
}

Status EvtRender(const EVT_HANDLE& context, const EVT_HANDLE& event, std::vector<Value>& values) {
  RenderContext* c = as<RenderContext>(context);
  EventObject* e = as<EventObject>(event);
  if (!c || !e) return ERROR_INVALID_HANDLE;
  values.clear();
  // The same lambda is compiled for both tree types. In a values context, values gets one entry
  // per path, in the order of the paths.
  std::visit(
      [&](const auto& tree) {
        if (c->flags != EvtRenderContextValues) values = eventtree::sectionValues(tree, c->flags == EvtRenderContextSystem);
        else
          for (const eventtree::Path& p : c->paths) values.push_back(eventtree::valueAt(tree, p));
      },
      e->event);
  return ERROR_SUCCESS;
}

Status EvtRenderXml(const EVT_HANDLE& event, QString& xml) {
  EventObject* e = as<EventObject>(event);
  if (!e) return ERROR_INVALID_HANDLE;
  // Events read from an .evtx file hold the core's own tree, which has its own writer producing
  // UTF-16 text.
  if (const evtx::Node* core = std::get_if<evtx::Node>(&e->event)) {
    std::u16string out;
    evtx::appendXml(out, *core, XmlStyle::Platform);
    xml = qString(out);
  } else {
    xml = renderXml(std::get<Node>(e->event), XmlStyle::Platform);
  }
  return ERROR_SUCCESS;
}

Status EvtExportLog(const EVT_HANDLE& session, const QString& path, const QString& query, const QString& targetFilePath, quint32 flags) {
  // The channel flag is required and only the tolerate flag may join it: 0x1 and 0x1001 pass, 0x2
  // and 0x1000 do not.
  if ((flags & ~(EvtExportLogChannelPath | EvtExportLogTolerateQueryErrors)) || !(flags & EvtExportLogChannelPath) || path.isEmpty())
    return ERROR_INVALID_PARAMETER;
  if (session && !as<Session>(session)) return ERROR_INVALID_HANDLE;
  const std::optional<std::shared_ptr<const Filter>> filter = parseQuery(query);
  if (!filter) return ERROR_EVT_INVALID_QUERY;
  return world::guarded([&]() -> Status {
    if (const Session* s = as<Session>(session)) world::recordCall("EvtExportLog", s->computer.name);
    const world::Target computer = computerOf(session);
    const std::optional<qint64> channel = store::findChannel(computer, path);
    if (!channel) return ERROR_EVT_CHANNEL_NOT_FOUND;
    // The callback captures channel and filter by reference, so it may run only during this call.
    return eventlog::saveLogBackup(computer, targetFilePath, [&] { return channelLogBytes(*channel, filter->get()); });
  });
}

}  // namespace platform::wevt
