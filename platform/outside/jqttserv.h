// Stand-in for the terminal-server library JQTTServ ("JQTTServ.dll"): the
// terminal-server settings Windows keeps with a user account, addressed by
// server, user name and the setting's WTS_CONFIG_CLASS number, kept with the
// account in the world. The five functions are those the library exports:
// texts are NUL-terminated strings of the system ANSI code page; each answers
// non-zero on success and 0 on failure, as the library does.
//
// A call reaches its server as every platform call does (an unknown,
// unreachable or refusing computer answers 0; a fault injected for the
// function's name on that computer answers 0), and finds the user in the
// server's account database: a domain controller's domain, or the
// computer's own accounts.
#pragma once

#include "platform/export.h"

#include <QtGlobal>

namespace platform::outside::jqttserv {

// The settings, by WTS_CONFIG_CLASS number.
enum ConfigClass : qint32 {
  InitialProgram = 0,              // text
  WorkingDirectory = 1,            // text
  fInheritInitialProgram = 2,      // 1 (default): take the program the client asks for
  fAllowLogonTerminalServer = 3,   // 1 (default): the user may log on
  TimeoutSettingsConnections = 4,  // milliseconds; 0 (default): no limit
  TimeoutSettingsDisconnections = 5,
  TimeoutSettingsIdle = 6,
  fDeviceClientDrives = 7,         // 1 (default)
  fDeviceClientPrinters = 8,       // 1 (default)
  fDeviceClientDefaultPrinter = 9, // 1 (default)
  BrokenTimeoutSettings = 10,      // 0 (default) disconnect, 1 end the session
  ReconnectSettings = 11,          // 0 (default) any client, 1 the original client
  ModemCallbackSettings = 12,      // 0 (default) none, 1 the client's number, 2 the stored number
  ModemCallbackPhoneNumber = 13,   // text
  ShadowingSettings = 14,          // 0 none ... 4; 1 (default) with permission and input
  TerminalServerProfilePath = 15,  // text
  TerminalServerHomeDir = 16,      // text
  TerminalServerHomeDirDrive = 17, // text, "H:"
};
inline constexpr qint32 kClasses = 18;

// The size of the buffer GetTSStringProperty writes into, its NUL included.
inline constexpr int kStringBufferSize = 512;

// The longest text (in characters) a text setting holds; 0 for a number setting.
CORVANA_PLATFORM_EXPORT int maxTextLength(qint32 configClass);

// The library's exports.
struct Library {
  // Non-zero when the server can be administered.
  qint32 (*OpenTerminalServer)(const char* ServerName);
  // A number setting into *Value.
  qint32 (*GetTSNumericProperty)(const char* ServerName, const char* UserName, qint32 ConfigClass, qint32* Value);
  // A text setting into Buffer, which the caller provides with
  // kStringBufferSize bytes; 0 (nothing written) for a text that would not fit.
  qint32 (*GetTSStringProperty)(const char* ServerName, const char* UserName, qint32 ConfigClass, char* Buffer);
  qint32 (*SetTSNumericProperty)(const char* ServerName, const char* UserName, qint32 ConfigClass, qint32 Value);
  // 0 for a text longer than the setting holds.
  qint32 (*SetTSStringProperty)(const char* ServerName, const char* UserName, qint32 ConfigClass, const char* Value);
};

// Locates the library as a program loads it by name: nullptr when it is not
// installed on this machine (a fault injected for "JQTTServ.dll" on the
// local computer stands for a missing file).
CORVANA_PLATFORM_EXPORT const Library* Load();

}  // namespace platform::outside::jqttserv
