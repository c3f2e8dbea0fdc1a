#include "platform/outside/jqttserv.h"

#include "platform/net/samdb_p.h"
#include "platform/outside/jqttservstore_p.h"
#include "platform/runtime/codepage.h"
#include "platform/world/internal.h"

#include <cstring>
#include <optional>

namespace platform::outside::jqttserv {

namespace {

namespace sam = net::sam;

// The longest text of each text setting, in characters.
int textLimit(qint32 configClass) {
  switch (configClass) {
    case InitialProgram:
    case WorkingDirectory:
    case TerminalServerProfilePath:
    case TerminalServerHomeDir: return 256;
    case ModemCallbackPhoneNumber: return 50;
    case TerminalServerHomeDirDrive: return 3;
    default: return 0;
  }
}

bool isText(qint32 configClass) { return textLimit(configClass) > 0; }
bool known(qint32 configClass) { return configClass >= 0 && configClass < kClasses; }

// What an account that never stored a number setting has.
qint32 defaultNumber(qint32 configClass) {
  switch (configClass) {
    case fInheritInitialProgram:
    case fAllowLogonTerminalServer:
    case fDeviceClientDrives:
    case fDeviceClientPrinters:
    case fDeviceClientDefaultPrinter:
    case ShadowingSettings: return 1;
    default: return 0;
  }
}

// Runs a store step; false when the world store fails (busy or not).
template <typename F>
bool stored(F&& step) {
  return world::guarded(
      [&] {
        step();
        return true;
      },
      false, false);
}

// The user account a call names on its server, reached for call; none when
// the server cannot be reached or has no such user.
std::optional<qint64> userAccount(const char* server, const char* user, const char* call) {
  if (!server || !user) return std::nullopt;
  sam::Database db;
  if (sam::open(runtime::fromAnsi(server), call, db) != NERR_Success) return std::nullopt;
  std::optional<qint64> id;
  stored([&] {
    const std::optional<sam::Account> account = sam::find(db, runtime::fromAnsi(user));
    if (account && account->kind == QLatin1String(sam::kUser)) id = account->id;
  });
  return id;
}

// The stored settings of the user a read names on its server, by class;
// none when the server cannot be reached or has no such user. The server is
// reached on every read.
std::optional<QHash<qint32, QVariant>> userSettings(const char* server, const char* user, const char* call) {
  if (!server || !user) return std::nullopt;
  world::Target target;
  if (world::reach(runtime::fromAnsi(server), call, target) != NERR_Success) return std::nullopt;
  std::optional<QHash<qint32, QVariant>> found;
  if (!stored([&] { found = jqttservstore::userSettings(target, runtime::fromAnsi(user)); })) return std::nullopt;
  return found;
}

qint32 openTerminalServer(const char* ServerName) {
  if (!ServerName) return 0;
  world::Target target;
  return world::reach(runtime::fromAnsi(ServerName), "OpenTerminalServer", target) == NERR_Success ? 1 : 0;
}

qint32 getNumeric(const char* ServerName, const char* UserName, qint32 ConfigClass, qint32* Value) {
  if (!Value || !known(ConfigClass) || isText(ConfigClass)) return 0;
  const std::optional<QHash<qint32, QVariant>> settings = userSettings(ServerName, UserName, "GetTSNumericProperty");
  if (!settings) return 0;
  const auto it = settings->constFind(ConfigClass);
  *Value = it != settings->constEnd() ? it->toInt() : defaultNumber(ConfigClass);
  return 1;
}

qint32 getString(const char* ServerName, const char* UserName, qint32 ConfigClass, char* Buffer) {
  if (!Buffer || !known(ConfigClass) || !isText(ConfigClass)) return 0;
  const std::optional<QHash<qint32, QVariant>> settings = userSettings(ServerName, UserName, "GetTSStringProperty");
  if (!settings) return 0;
  const QByteArray text = runtime::toAnsi(settings->value(ConfigClass).toString());
  if (text.size() >= kStringBufferSize) return 0;
  std::memcpy(Buffer, text.constData(), size_t(text.size()) + 1);
  return 1;
}

qint32 setNumeric(const char* ServerName, const char* UserName, qint32 ConfigClass, qint32 Value) {
  if (!known(ConfigClass) || isText(ConfigClass)) return 0;
  const std::optional<qint64> account = userAccount(ServerName, UserName, "SetTSNumericProperty");
  if (!account) return 0;
  return stored([&] { jqttservstore::store(*account, ConfigClass, QVariant(Value)); }) ? 1 : 0;
}

qint32 setString(const char* ServerName, const char* UserName, qint32 ConfigClass, const char* Value) {
  if (!Value || !known(ConfigClass) || !isText(ConfigClass)) return 0;
  const QString text = runtime::fromAnsi(QByteArray(Value));
  if (text.size() > textLimit(ConfigClass)) return 0;
  const std::optional<qint64> account = userAccount(ServerName, UserName, "SetTSStringProperty");
  if (!account) return 0;
  return stored([&] { jqttservstore::store(*account, ConfigClass, QVariant(text)); }) ? 1 : 0;
}

const Library kLibrary{openTerminalServer, getNumeric, getString, setNumeric, setString};

}  // namespace

int maxTextLength(qint32 configClass) { return textLimit(configClass); }

const Library* Load() {
  if (world::injectedFault("JQTTServ.dll", world::localComputerName()) != 0) return nullptr;
  return &kLibrary;
}

}  // namespace platform::outside::jqttserv
