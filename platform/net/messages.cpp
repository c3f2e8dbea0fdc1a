/*
 * Hands out a message sender only if this machine has the messenger; the sender decodes the text
 * and delivers it to a name or a whole domain.
 */
#include "platform/net/messages.h"

#include "platform/net/computercall_p.h"
#include "platform/runtime/clock.h"
#include "platform/net/netstore_p.h"

namespace platform::net {

namespace {

// Joins byte pairs, low byte first: 0xAC 0x20 becomes U+20AC. Five bytes give two characters, and
// text ends at the first NUL.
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
    // "CORP*" is delivered to the whole domain CORP, with the star removed.
    const bool wholeDomain = name.endsWith(QLatin1Char('*'));
    const int delivered = store::deliverMessage(wholeDomain ? name.chopped(1) : name, wholeDomain,
                                                from.isEmpty() ? t.name : from, decodeUtf16(buffer),
                                                runtime::nowUtc().toMSecsSinceEpoch());
    return delivered ? NERR_Success : NERR_NameNotFound;
  });
}

}  // namespace

MessageBufferSendFn loadNetMessageBufferSend() {
  bool present = false;
  // A store failure leaves present false, so the caller gets an empty function and must test it
  // before calling.
  sam::guarded([&] {
    const auto local = store::localComputer();
    present = local && local->hasMessenger;
    return NERR_Success;
  });
  if (!present) return {};
  return send;
}

}  // namespace platform::net
