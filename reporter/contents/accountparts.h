// The parts of a block that users and groups share: the rights and
// privileges an account holds, a user's dial-in settings and a user's
// terminal-server settings.
#pragma once

#include "reporter/contents/block.h"

#include <functional>

namespace reporter {
class Engine;
}

namespace reporter::contents {

// How the rights list opens its rows.
enum class RightsRows {
  AsItemsCome,       // a row is opened with its first right: no rights, no row
  OpenBeforeFetch,   // the row is opened before each fetch: no rights, one filler row
};

// One "Right/Privilege" item per right the account holds on MachineName
// (less every "//"), by its display name where the server gives one; the
// account is asked anew for each call. An open row ends with fillerStart.
void rightsList(Block& b, Engine& engine, const std::function<QString()>& account, RightsRows rows, const QString& fillerStart);

// The four dial-in values when the control reads the user's settings on
// server (the remote access administration takes the account's own name,
// not one qualified by its domain, which it never finds); lastRowEnd ends the row of the fourth. With valuesWhenPassedOver a
// call passed over (0x8000500D, 438) still writes them, as NO and empty.
void dialInValues(Block& b, Engine& engine, const QString& server, const QString& userName, const QString& lastRowEnd,
                  bool valuesWhenPassedOver);

// The terminal-server block when MachineName answers as a terminal server;
// the account is asked anew for each setting.
void terminalServerBlock(Block& b, Engine& engine, const std::function<QString()>& account);

}  // namespace reporter::contents
