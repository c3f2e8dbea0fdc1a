/*
 * Passes three terminal-server questions on to the entry points of a library that jq::Load hands
 * out. Each function first gives up quietly when the library or the entry it needs is null, then
 * converts the names to the ANSI text the library takes. The two property readers touch the
 * caller's variable only after the library reports success, so a caller can preset a default and
 * ignore failures.
 */
#include "reporter/modmain/jqttserv.h"

#include "platform/outside/jqttserv.h"
#include "platform/runtime/codepage.h"

#include <array>

namespace reporter::modMain {

namespace jq = platform::outside::jqttserv;

qint32 ConnectTerminalServer(const QString& serverName) {
  const jq::Library* library = jq::Load();
  if (!library || !library->OpenTerminalServer) return 0;
  return library->OpenTerminalServer(platform::runtime::toAnsi(serverName).constData());
}

void GetTSNumericProperty(const QString& serverName, const QString& userName, qint32 configClass, qint32& value) {
  const jq::Library* library = jq::Load();
  if (!library || !library->GetTSNumericProperty) return;
  // The library writes into this copy, so a failing call that has already stored something cannot
  // disturb value.
  qint32 read = value;
  if (library->GetTSNumericProperty(platform::runtime::toAnsi(serverName).constData(), platform::runtime::toAnsi(userName).constData(),
                                    configClass, &read))
    value = read;
}

void GetTSStringProperty(const QString& serverName, const QString& userName, qint32 configClass, QString& value) {
  const jq::Library* library = jq::Load();
  if (!library || !library->GetTSStringProperty) return;
  std::array<char, jq::kStringBufferSize> buffer{};
  if (library->GetTSStringProperty(platform::runtime::toAnsi(serverName).constData(), platform::runtime::toAnsi(userName).constData(),
                                   configClass, buffer.data())) {
    // The text is read up to its first NUL; forcing one into the last byte keeps that read inside
    // the buffer even when the library filled it completely.
    buffer.back() = '\0';
    value = platform::runtime::fromAnsi(QByteArray(buffer.data()));
  }
}

}  // namespace reporter::modMain
