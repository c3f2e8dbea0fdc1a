// The blocks of rows that NT and directory accounts share: account rights,
// dial-in settings and terminal-server settings.
#pragma once

#include "reporter/mdb-writer/objectrows.h"

#include <functional>

namespace reporter::mdb {

struct RowContext;

// "YES" or "NO".
QString yesNo(bool value);
// MachineName with every "//" removed, as the rights and dial-in calls take it.
QString rightsServer(const RowContext& c);

// One "Right/Privilege" row per right the account holds on MachineName, by
// its display name where the server has one. account is read for each call.
void rightsRows(RowContext& c, ObjectRows& rows, const std::function<QString()>& account);
// The four dial-in rows when the control reads the user's settings. With
// rowsWhenPassedOver, a call step passed over still writes them (as flags 0).
void dialInRows(RowContext& c, ObjectRows& rows, const QString& server, const QString& userName, bool rowsWhenPassedOver);
// The terminal-server rows when MachineName answers as a terminal server.
void terminalServerRows(RowContext& c, ObjectRows& rows, const std::function<QString()>& account);

}  // namespace reporter::mdb
