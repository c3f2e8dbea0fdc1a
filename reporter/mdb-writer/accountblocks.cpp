/*
 * Reads an account's rights, dial-in settings and terminal-server settings and turns them into
 * labelled rows. The rights and dial-in blocks ask the NetX control and write nothing without it;
 * the terminal-server block goes through the modMain functions. Calls that may fail run inside
 * step, so one that is passed over leaves its variables as they were and the block goes on from
 * those values. What those variables hold beforehand therefore decides what the report shows.
 */
#include "reporter/mdb-writer/accountblocks.h"

#include "reporter/engine.h"
#include "reporter/mdb-writer/rowprocedures.h"
#include "reporter/modmain/jqttserv.h"
#include "reporter/modmain/valuetext.h"

namespace reporter::mdb {

QString yesNo(bool value) { return modMain::BooleanToYesNo(value, modMain::tcsUpper); }

// Works on a copy, so the setting itself keeps its slashes.
QString rightsServer(const RowContext& c) {
  QString server = c.engine.settings.MachineName;
  return server.remove(QStringLiteral("//"));
}

// Asks for one right per call until the control returns false or hands back an empty text. A right
// that comes with the final false still gets its row, because the loop condition is tested after
// the row is written.
void rightsRows(RowContext& c, ObjectRows& rows, const std::function<QString()>& account) {
  if (c.engine.NetX.isNull()) return;
  const QString server = rightsServer(c);
  QString right;   // kept from call to call, as the control's by-reference text
  bool first = true;   // the first call starts the enumeration, the later ones go on with it
  bool more = true;
  while (more) {
    // Cleared before the step, so that a call that is passed over ends the loop instead of
    // repeating for ever.
    more = false;
    step([&] {
      // The control answers through the argument list, so the right is read back from position 2
      // after the call.
      QVariantList args{server, account(), right, first};
      more = c.engine.NetX.call(QStringLiteral("EnumAccountRights"), args).toBool();
      right = args.value(2).toString();
    });
    first = false;
    if (right.isEmpty()) return;
    // The right's own name is the fallback when no display name can be had.
    QString value = right;
    step([&] {
      QVariantList args{server, right, QString()};
      if (c.engine.NetX.call(QStringLiteral("GetPrivDisplayName"), args).toBool()) value = args.value(2).toString();
    });
    rows.row(QStringLiteral("Right/Privilege"), value);
  }
}

void dialInRows(RowContext& c, ObjectRows& rows, const QString& server, const QString& userName, bool rowsWhenPassedOver) {
  if (c.engine.NetX.isNull()) return;
  qint32 flags = 0;
  QString phone;
  bool read = false;
  // Tells a call that answered "no" from one that never completed: only a completed call clears
  // it.
  bool passedOver = true;
  step([&] {
    QVariantList args{server, userName, flags, phone};
    read = c.engine.NetX.call(QStringLiteral("GetDialupInfo"), args).toBool();
    passedOver = false;
    if (read) {
      flags = args.value(2).toInt();
      phone = args.value(3).toString();
    }
  });
  // A completed call that returned false writes no rows in either mode. If the call was passed
  // over and rowsWhenPassedOver is set, flags is still 0, which gives NO, NO and two empty
  // numbers.
  if (!read && !(passedOver && rowsWhenPassedOver)) return;
  rows.row(QStringLiteral("Dial-In Enabled"), yesNo(flags & 0x8));
  rows.row(QStringLiteral("Callback not Required"), yesNo(flags & 0x1));
  // One phone number serves two rows, and the flags decide which shows it: flags 0xC (8 + 4) gives
  // dial-in YES and the number here, while 0xA (8 + 2) puts it in the next row.
  rows.row(QStringLiteral("Client Supplies This Callback Number"), (flags & 0x4) ? phone : QString());
  rows.row(QStringLiteral("Server Always Dials This Number"), (flags & 0x2) ? phone : QString());
}

// Each setting is a separate read by its class number. The order of the numeric reads matters,
// since they share one variable and a read that is passed over reports the value of the one before
// it.
void terminalServerRows(RowContext& c, ObjectRows& rows, const std::function<QString()>& account) {
  const QString server = c.engine.settings.MachineName;
  if (modMain::ConnectTerminalServer(server) == 0) return;
  qint32 number = 0;   // one number for every numeric read: a failed read leaves the last
  const auto readNumber = [&](qint32 configClass) {
    // account() is called inside the step, so a failure to read the account name is passed over
    // like a failure of the setting itself.
    step([&] { modMain::GetTSNumericProperty(server, account(), configClass, number); });
    return number;
  };
  const auto readText = [&](qint32 configClass) {
    // Unlike the number, the text starts empty at each read, so a failed read gives an empty row
    // and not an earlier setting.
    QString text;
    step([&] { modMain::GetTSStringProperty(server, account(), configClass, text); });
    return text;
  };
  rows.row(QStringLiteral("Permit Logon To Terminal Server"), yesNo(readNumber(3) != 0));
  rows.row(QStringLiteral("Active Session Timeout"), modMain::TSTimeoutText(readNumber(4)));
  rows.row(QStringLiteral("Idle Session Timeout"), modMain::TSTimeoutText(readNumber(6)));
  rows.row(QStringLiteral("Disconnected Session Timeout"), modMain::TSTimeoutText(readNumber(5)));
  // This setting and the next are tested against 0, the reverse of the logon and client-device
  // rows: 0 gives YES.
  rows.row(QStringLiteral("Preserve Session After Disconnection"), yesNo(readNumber(10) == 0));
  rows.row(QStringLiteral("Allow Reconnected Logon From Any Client"), yesNo(readNumber(11) == 0));
  static const char* const kShadowing[] = {"Never", "With their permission and with keyboard/mouse sharing",
                                           "Without their permission and with keyboard/mouse sharing",
                                           "With their permission and no keyboard/mouse sharing",
                                           "Without their permission and no keyboard/mouse sharing"};
  // A value outside 0 to 4 has no wording in the table and writes no row at all.
  if (const qint32 shadow = readNumber(14); shadow >= 0 && shadow <= 4)
    rows.row(QStringLiteral("Allow Remote Control"), QString::fromLatin1(kShadowing[shadow]));
  const qint32 callback = readNumber(12);
  rows.row(QStringLiteral("Terminal Server Calls Client Back"),
           callback == 0   ? QStringLiteral("Never - callbacks are disabled")
           : callback == 1 ? QStringLiteral("At any number the client specifies")
                           : QStringLiteral("Only at the assigned number"));
  // The number is read only when callbacks are on; otherwise the row is written empty.
  rows.row(QStringLiteral("Terminal Server Client Callback Number"), callback != 0 ? readText(13) : QString());
  // Only 0 makes the program and folder settings count; with another value both are left unread
  // and their rows are empty.
  const qint32 inherit = readNumber(2);
  rows.row(QStringLiteral("Client Uses Mandatory Initial Program"), yesNo(inherit == 0));
  rows.row(QStringLiteral("Initial Program"), inherit == 0 ? readText(0) : QString());
  rows.row(QStringLiteral("Working Directory"), inherit == 0 ? readText(1) : QString());
  rows.row(QStringLiteral("Terminal Server Profile Path"), readText(15));
  const QString home = readText(16);
  // A home directory that begins with two backslashes, such as "\\SRV1\home", is on the network
  // and has a mapped drive to read; any other is shown as local.
  rows.row(QStringLiteral("Terminal Server Home Directory Mapped Drive"),
           home.startsWith(QLatin1String("\\\\")) ? readText(17) : QStringLiteral("<local>"));
  rows.row(QStringLiteral("Terminal Server Home Directory"), home);
  rows.row(QStringLiteral("Connect Client Drives"), yesNo(readNumber(7) != 0));
  rows.row(QStringLiteral("Connect Client Printers"), yesNo(readNumber(8) != 0));
  rows.row(QStringLiteral("Make Client Printer The Default Printer"), yesNo(readNumber(9) != 0));
}

}  // namespace reporter::mdb
