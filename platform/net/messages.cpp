#include "platform/net/messages.h"

#include "platform/net/computercall_p.h"
#include "platform/runtime/clock.h"
#include "platform/world/db.h"

namespace platform::net {

namespace {

using world::Stmt;

bool hasMessenger(qint64 computerId) {
  Stmt s(world::db(), "SELECT hasMessenger FROM computers WHERE id = ?1");
  s.bind(1, computerId);
  return s.step() && s.integer(0) != 0;
}

QString decodeUtf16(const QByteArray& buffer) {
  const qsizetype chars = buffer.size() / 2;
  QString text(chars, Qt::Uninitialized);
  for (qsizetype i = 0; i < chars; ++i)
    text[i] = QChar(char16_t(quint8(buffer[2 * i]) | quint16(quint8(buffer[2 * i + 1])) << 8));
  const qsizetype nul = text.indexOf(QChar(0));
  return nul >= 0 ? text.left(nul) : text;
}

Status send(const QString& server, const QString& recipient, const QString& from, const QByteArray& buffer) {
  return onComputer(server, "NetMessageBufferSend", [&](const world::Target& t) -> Status {
    const QString name = world::bareName(recipient);
    if (name.isEmpty()) return ERROR_INVALID_PARAMETER;
    const bool wholeDomain = name.endsWith(QLatin1Char('*'));
    Stmt s(world::db(),
           wholeDomain ? "SELECT id FROM computers WHERE domain = ?1 AND reachable = 1 AND hasMessenger = 1"
                       : "SELECT id FROM computers WHERE (name = ?1 OR loggedOnUser = ?1) AND reachable = 1 AND hasMessenger = 1");
    s.bind(1, wholeDomain ? name.chopped(1) : name);
    std::vector<qint64> inboxes;
    while (s.step()) inboxes.push_back(s.integer(0));
    if (inboxes.empty()) return NERR_NameNotFound;

    world::Transaction tx(world::db());
    Stmt put(world::db(), "INSERT INTO messages (computerId, sender, text, sent) VALUES (?1, ?2, ?3, ?4)");
    for (qint64 id : inboxes)
      put.bind(1, id).bind(2, from.isEmpty() ? t.name : from).bind(3, decodeUtf16(buffer))
          .bind(4, runtime::nowUtc().toSecsSinceEpoch()).exec();
    tx.commit();
    return NERR_Success;
  });
}

}  // namespace

MessageBufferSendFn loadNetMessageBufferSend() {
  bool present = false;
  sam::guarded([&] {
    present = hasMessenger(world::localComputerId());
    return NERR_Success;
  });
  if (!present) return {};
  return send;
}

}  // namespace platform::net
