#include "platform/wevt/wevt.h"

#include "platform/eventlog/evtqt.h"
#include "platform/eventlog/logbackup_p.h"
#include "platform/wevt/channelbackup_p.h"
#include "platform/wevt/channelstore_p.h"
#include "platform/wevt/classicevent_p.h"
#include "platform/wevt/evtxfile.h"
#include "platform/wevt/handles_p.h"
#include "platform/wevt/query_p.h"
#include "platform/world/internal.h"

#include <QFile>
#include <QRegularExpression>

namespace platform::wevt {

namespace {

struct Session : EvtObject {
  world::Target computer;
};

struct EventObject : EvtObject {
  Node event;
};

struct ResultSet : EvtObject {
  // A channel of the world: the matching record numbers.
  qint64 channelId = -1;
  QString channel;
  std::vector<quint64> numbers;
  // A saved file: where each matching record lies.
  std::unique_ptr<EvtxFileReader> file;
  std::unique_ptr<eventlog::EvtFileReader> classic;   // a saved classic log (chunk -1 in places)
  std::vector<std::pair<qint64, qsizetype>> places;
  bool reverse = false;
  qsizetype next = 0;   // position of the next event, counted in the query's direction

  qsizetype size() const { return channelId >= 0 ? qsizetype(numbers.size()) : qsizetype(places.size()); }
};

struct RenderContext : EvtObject {
  struct Step {
    QString element, predicateName, predicateValue;
  };
  struct Path {
    std::vector<Step> steps;
    QString attribute;
  };
  std::vector<Path> paths;
  quint32 flags = EvtRenderContextValues;
};

EventFacts factsOf(const Node& e) {
  EventFacts f;
  const Node* system = e.child(QStringLiteral("System"));
  if (!system) return f;
  if (const Node* p = system->child(QStringLiteral("Provider")))
    if (const Value* v = p->attribute(QStringLiteral("Name"))) f.provider = v->string();
  auto number = [&](const char* name) -> quint64 {
    const Node* n = system->child(QString::fromLatin1(name));
    const Value* v = n ? n->content() : nullptr;
    return v ? (v->type == EvtVarTypeString ? valueText(*v).toULongLong() : v->integer()) : 0;
  };
  f.eventId = number("EventID");
  f.recordId = number("EventRecordID");
  f.level = number("Level");
  f.task = number("Task");
  f.opcode = number("Opcode");
  return f;
}

std::optional<RenderContext::Path> parsePath(const QString& text) {
  RenderContext::Path p;
  static const QRegularExpression step(QStringLiteral("^([A-Za-z_][\\w.-]*)(?:\\[@([A-Za-z_][\\w.-]*)\\s*=\\s*(['\"])(.*)\\3\\])?$"));
  const QStringList parts = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  if (parts.isEmpty()) return std::nullopt;
  for (int i = 0; i < parts.size(); ++i) {
    if (parts[i].startsWith(QLatin1Char('@'))) {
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

Value valueAt(const Node& event, const RenderContext::Path& path) {
  const Node* at = &event;
  for (size_t i = 0; i < path.steps.size(); ++i) {
    const RenderContext::Step& s = path.steps[i];
    if (i == 0) {
      if (at->name != s.element) return {};
      continue;
    }
    const Node* found = nullptr;
    for (const Node& c : at->children) {
      const Node& n = c.nested ? *c.nested : c;
      if (n.kind != Node::Element || n.name != s.element) continue;
      if (!s.predicateName.isEmpty()) {
        const Value* v = n.attribute(s.predicateName);
        if (!v || valueText(*v) != s.predicateValue) continue;
      }
      found = &n;
      break;
    }
    if (!found) return {};
    at = found;
  }
  if (!path.attribute.isEmpty()) {
    const Value* v = at->attribute(path.attribute);
    return v ? *v : Value{};
  }
  if (const Value* v = at->content()) return *v;
  if (at->children.empty()) return {};
  QString text;
  for (const Node& c : at->children)
    if (c.kind == Node::Text) text += valueText(c.value);
  return Value::ofString(text);
}

}  // namespace

bool isSessionOrNone(const EVT_HANDLE& session) { return !session || as<Session>(session); }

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
  if (handle) handle->open = false;
  handle.reset();
}

Status EvtOpenSession(const QString& server, EVT_HANDLE& out) {
  return world::guarded([&]() -> Status {
    world::Target t;
    if (const Status s = world::reach(server, "EvtOpenSession", t); s != ERROR_SUCCESS) return s;
    if (store::osMajor(t) < 6) return RPC_S_SERVER_UNAVAILABLE;
    auto s = std::make_shared<Session>();
    s->computer = t;
    out = s;
    return ERROR_SUCCESS;
  });
}

Status EvtQuery(const EVT_HANDLE& session, const QString& path, const QString& query, quint32 flags, EVT_HANDLE& out) {
  const bool filePath = flags & EvtQueryFilePath, channelPath = flags & EvtQueryChannelPath;
  if (filePath == channelPath || path.isEmpty()) return ERROR_INVALID_PARAMETER;
  if (session && !as<Session>(session)) return ERROR_INVALID_HANDLE;
  const std::optional<std::shared_ptr<const Filter>> filter = parseQuery(query);
  if (!filter) return ERROR_EVT_INVALID_QUERY;
  auto r = std::make_shared<ResultSet>();
  r->reverse = flags & EvtQueryReverseDirection;
  if (filePath) {
    if (!QFile::exists(path)) return ERROR_FILE_NOT_FOUND;
    r->file = std::make_unique<EvtxFileReader>();
    if (r->file->open(path)) {
      EvtxRecord rec;
      qint64 chunk = 0;
      qsizetype offset = 0;
      while (r->file->next(rec, &chunk, &offset))
        if (!*filter || (*filter)->matches(factsOf(rec.event))) r->places.push_back({chunk, offset});
    } else {
      r->classic = std::make_unique<eventlog::EvtFileReader>();
      if (!eventlog::openEvtFile(*r->classic, path) || !r->classic->header().valid) return ERROR_EVT_INVALID_QUERY;
      eventlog::EventRecord rec;
      std::uint64_t offset = 0;
      while (r->classic->next(rec, &offset))
        if (!*filter || (*filter)->matches(factsOf(classicEvent(rec, QString())))) r->places.push_back({-1, qsizetype(offset)});
    }
  } else {
    const Status st = world::guarded([&]() -> Status {
      if (const Session* s = as<Session>(session)) world::recordCall("EvtQuery", s->computer.name);
      const std::optional<qint64> channel = store::findChannel(computerOf(session), path);
      if (!channel) return ERROR_EVT_CHANNEL_NOT_FOUND;
      r->channelId = *channel;
      r->channel = path;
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
    while (events.size() < count && r->next < r->size()) {
      const qsizetype i = r->reverse ? r->size() - 1 - r->next : r->next;
      ++r->next;
      auto e = std::make_shared<EventObject>();
      if (r->channelId >= 0) {
        std::optional<Node> n = store::eventOf(r->channelId, r->channel, r->numbers[size_t(i)]);
        if (!n) continue;
        e->event = std::move(*n);
      } else {
        const auto [chunk, offset] = r->places[size_t(i)];
        if (chunk < 0) {
          eventlog::EventRecord rec;
          if (!r->classic->recordAt(quint64(offset), rec)) continue;
          e->event = classicEvent(rec, QString());
        } else {
          EvtxRecord rec;
          if (!r->file->recordAt(chunk, offset, rec)) continue;
          e->event = std::move(rec.event);
        }
      }
      events.push_back(e);
    }
    return events.empty() ? ERROR_NO_MORE_ITEMS : ERROR_SUCCESS;
  });
}

Status EvtSeek(const EVT_HANDLE& resultSet, qint64 position, quint32 flags) {
  ResultSet* r = as<ResultSet>(resultSet);
  if (!r) return ERROR_INVALID_HANDLE;
  if (flags != EvtSeekRelativeToFirst || position < 0 || position > r->size()) return ERROR_INVALID_PARAMETER;
  r->next = qsizetype(position);
  return ERROR_SUCCESS;
}

Status EvtCreateRenderContext(const QStringList& valuePaths, quint32 flags, EVT_HANDLE& out) {
  auto c = std::make_shared<RenderContext>();
  c->flags = flags;
  if (flags == EvtRenderContextValues) {
    if (valuePaths.isEmpty()) return ERROR_INVALID_PARAMETER;
    for (const QString& p : valuePaths) {
      const std::optional<RenderContext::Path> path = parsePath(p);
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
  if (c->flags == EvtRenderContextValues) {
    for (const RenderContext::Path& p : c->paths) values.push_back(valueAt(e->event, p));
    return ERROR_SUCCESS;
  }
  const Node* section = c->flags == EvtRenderContextSystem ? e->event.child(QStringLiteral("System")) : nullptr;
  if (!section)
    for (const Node& n : e->event.children)
      if (n.kind == Node::Element && n.name != QLatin1String("System")) section = &n;
  if (!section) return ERROR_SUCCESS;
  for (const Node& n : section->children) {
    const Node& el = n.nested ? *n.nested : n;
    if (el.kind != Node::Element) continue;
    const Value* v = el.content();
    values.push_back(v ? *v : Value{});
  }
  return ERROR_SUCCESS;
}

Status EvtRenderXml(const EVT_HANDLE& event, QString& xml) {
  EventObject* e = as<EventObject>(event);
  if (!e) return ERROR_INVALID_HANDLE;
  xml = renderXml(e->event, XmlStyle::Platform);
  return ERROR_SUCCESS;
}

Status EvtExportLog(const EVT_HANDLE& session, const QString& path, const QString& query, const QString& targetFilePath, quint32 flags) {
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
    return eventlog::saveLogBackup(computer, targetFilePath, [&] { return channelLogBytes(*channel, filter->get()); });
  });
}

}  // namespace platform::wevt
