// The terminal-server library JQTTServ as the engine calls it: whether a
// server is a reachable terminal server, and a user's settings by their
// configuration class (platform/outside/jqttserv.h). A missing library or
// entry point is a failure, never a crash.
#pragma once

#include <QString>

namespace reporter::modMain {

// Non-zero when the server answers as a terminal server; 0 for every failure.
qint32 ConnectTerminalServer(const QString& serverName);
// A number setting into value; value stays as it was when the read fails.
void GetTSNumericProperty(const QString& serverName, const QString& userName, qint32 configClass, qint32& value);
// A text setting (the text before the first NUL of the library's 512-character
// buffer); value stays as it was when the read fails.
void GetTSStringProperty(const QString& serverName, const QString& userName, qint32 configClass, QString& value);

}  // namespace reporter::modMain
