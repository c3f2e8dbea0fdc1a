// Publisher metadata and the texts formatted from it: event messages and the
// names of levels, tasks, opcodes and keywords.
#include "platform/wevt/wevt.h"

#include "platform/eventlog/messagefile.h"
#include "platform/wevt/handles_p.h"
#include "platform/wevt/publisherstore_p.h"
#include "platform/world/internal.h"

#include <QHash>

namespace platform::wevt {

namespace {

struct Publisher : EvtObject {
  qint64 id = 0;
};

enum Fact { kLevel, kTask, kOpcode, kKeywords, kEventId };

// The event's values that its publisher's texts are found by, in Fact order.
std::optional<std::vector<Value>> factsOf(const EVT_HANDLE& event) {
  static const QStringList paths{QStringLiteral("Event/System/Level"), QStringLiteral("Event/System/Task"), QStringLiteral("Event/System/Opcode"),
                                 QStringLiteral("Event/System/Keywords"), QStringLiteral("Event/System/EventID")};
  EVT_HANDLE context;
  std::vector<Value> values;
  if (EvtCreateRenderContext(paths, EvtRenderContextValues, context) != ERROR_SUCCESS || EvtRender(context, event, values) != ERROR_SUCCESS)
    return std::nullopt;
  return values;
}

// The publisher of that name on the computer, kept while the world is
// unchanged: a reader asks for the publisher of every record it reads, also
// for the providers of a saved file that the computer does not know.
std::optional<qint64> publisherOf(const world::Target& computer, const QString& name) {
  struct Cache {
    quint64 counter = ~quint64(0);
    QHash<QPair<QString, QString>, std::optional<qint64>> ids;   // by computer and name
  };
  thread_local Cache cache;
  const quint64 now = world::changeCounter();
  if (cache.counter != now) cache = {now, {}};
  const QPair<QString, QString> key(computer.name, name);
  if (const auto it = cache.ids.constFind(key); it != cache.ids.constEnd()) return *it;
  const std::optional<qint64> id = store::findPublisher(computer, name);
  cache.ids.insert(key, id);
  return id;
}

// The texts an event message's insertions %1, %2... take: the values given,
// or else the event's own user values.
QStringList insertionsOf(const EVT_HANDLE& event, const std::vector<Value>* given) {
  std::vector<Value> values;
  if (!given) {
    EVT_HANDLE context;
    if (EvtCreateRenderContext({}, EvtRenderContextUser, context) == ERROR_SUCCESS) EvtRender(context, event, values);
    given = &values;
  }
  QStringList out;
  for (const Value& v : *given) out << valueText(v);
  return out;
}

}  // namespace

Status EvtOpenPublisherMetadata(const EVT_HANDLE& session, const QString& provider, const QString& /*logFilePath*/, quint32 /*locale*/,
                                EVT_HANDLE& out) {
  if (!isSessionOrNone(session)) return ERROR_INVALID_HANDLE;
  if (provider.isEmpty()) return ERROR_INVALID_PARAMETER;
  return world::guarded([&]() -> Status {
    if (session) world::recordCall("EvtOpenPublisherMetadata", computerNameOf(session));
    const std::optional<qint64> id = publisherOf(computerOf(session), provider);
    if (!id) return ERROR_EVT_PUBLISHER_METADATA_NOT_FOUND;
    auto p = std::make_shared<Publisher>();
    p->id = *id;
    out = p;
    return ERROR_SUCCESS;
  });
}

Status EvtFormatMessage(const EVT_HANDLE& publisherMetadata, const EVT_HANDLE& event, quint32 messageId, const std::vector<Value>* values,
                        quint32 flags, QString& out) {
  const Publisher* p = as<Publisher>(publisherMetadata);
  if (!p) return ERROR_INVALID_HANDLE;
  if (messageId != 0 || flags < EvtFormatMessageEvent || flags > EvtFormatMessageKeyword) return ERROR_INVALID_PARAMETER;
  const std::optional<std::vector<Value>> facts = factsOf(event);
  if (!facts) return ERROR_INVALID_HANDLE;
  const auto fact = [&](Fact f) { return (*facts)[f].integer(); };
  return world::guarded([&]() -> Status {
    std::optional<QString> text;
    switch (flags) {
      case EvtFormatMessageLevel: text = store::publisherText(p->id, "level", fact(kLevel)); break;
      case EvtFormatMessageTask: text = store::publisherText(p->id, "task", fact(kTask)); break;
      case EvtFormatMessageOpcode: text = store::publisherText(p->id, "opcode", fact(kOpcode)); break;
      case EvtFormatMessageKeyword:
        if (const QStringList names = store::keywordNames(p->id, fact(kKeywords)); !names.isEmpty()) text = names.join(QChar(0));
        break;
      default: {
        const std::optional<QString> message = store::publisherText(p->id, "event", fact(kEventId) & 0xFFFF);
        if (!message) break;
        const QStringList insertions = insertionsOf(event, values);
        QString formatted;
        constexpr quint32 kFromText =
            eventlog::FORMAT_MESSAGE_ALLOCATE_BUFFER | eventlog::FORMAT_MESSAGE_FROM_STRING | eventlog::FORMAT_MESSAGE_ARGUMENT_ARRAY;
        const Status s = eventlog::FormatMessage(kFromText, *message, {}, 0, eventlog::LANG_USER_DEFAULT, &insertions, formatted);
        if (s == ERROR_INVALID_PARAMETER) return ERROR_EVT_UNRESOLVED_VALUE_INSERT;
        if (s != ERROR_SUCCESS) return s;
        text = eventlog::ExpandParameterReferences(formatted, [&](quint32 n) { return store::publisherText(p->id, "parameter", n); });
      }
    }
    if (!text) return ERROR_EVT_MESSAGE_NOT_FOUND;
    out = *text;
    return ERROR_SUCCESS;
  });
}

}  // namespace platform::wevt
