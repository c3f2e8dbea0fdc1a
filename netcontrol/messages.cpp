// Messenger pop-ups, and the alerts and message aliases the control does not
// offer.
#include "netcontrol/messages.h"

#include "netcontrol/conventions.h"
#include "netcontrol/lanbridge.h"
#include "platform/net/messages.h"

namespace lanbridge {

QByteArray messageBuffer(const QString& text) {
  QByteArray bytes(text.size() * 2 + 1, '\0');
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    bytes[2 * i] = char(c & 0xFF);
    bytes[2 * i + 1] = char(c >> 8);
  }
  return bytes;
}

}  // namespace lanbridge

bool CLanbridgeCtrl::SendMessage(const QString& RecipientName, const QString& MessageText) {
  const auto send = platform::net::loadNetMessageBufferSend();
  if (!send) return false;
  const QByteArray buffer = lanbridge::messageBuffer(lanbridge::ansi(MessageText));
  return send(QString(), lanbridge::ansi(RecipientName), QString(), buffer) == platform::NERR_Success;
}

// Alerts and message aliases are not offered: these members answer FALSE and
// touch nothing.
bool CLanbridgeCtrl::RaiseAlert(const QString&, const QString&) { return false; }
bool CLanbridgeCtrl::GetAlertList(const QString&, QString&) { return false; }
bool CLanbridgeCtrl::AddMessageAlias(const QString&, const QString&) { return false; }
bool CLanbridgeCtrl::DeleteMessageAlias(const QString&, const QString&) { return false; }
