/*
 * Writes three pieces of an account's block: its rights, a user's dial-in values and the
 * terminal-server settings. Remote reads run inside step(), and their results land in locals that
 * already hold a fallback, so the code after a passed-over error still has a value to work with.
 * The rights loop feeds the last right back into the next call, while the terminal-server block
 * reads setting after setting as it lays out the cells. Row openers, fillers and ends go through
 * Block::html(), which adds nothing to the text report.
 */
#include "reporter/contents/accountparts.h"

#include "reporter/contents/netcalls.h"

#include "reporter/cvr_text.h"
#include "reporter/engine.h"
#include "reporter/modmain/jqttserv.h"
#include "reporter/modmain/valuetext.h"
#include "reporter/objectsteps.h"

namespace reporter::contents {

void rightsList(Block& b, Engine& engine, const std::function<QString()>& account, RightsRows rows, const QString& fillerStart) {
  QString server = engine.settings.MachineName;
  // Works on a copy, so the engine's setting keeps its form: "//SRV1" is sent as "SRV1".
  // Backslashes are left as they are.
  server.remove(QStringLiteral("//"));
  PackedList list(b);
  QString right;   // kept from call to call, as the control's by-reference text
  bool first = true;
  bool more = true;
  while (more) {
    // After every third right the row is closed, so this opens a new one before it is known
    // whether another right follows. If the fetch then gives none, pad() fills that row with a
    // span of 3.
    if (rows == RightsRows::OpenBeforeFetch) list.open();
    // Cleared before the call, so that a passed-over error ends the loop instead of repeating it.
    more = false;
    step([&] {
      // The call writes into args: the last right goes in at index 2 and the next one is taken
      // back from there. The account is also read inside the step, so an error in reading it is
      // handled like one of the call.
      QVariantList args{server, account(), right, first};
      more = callNetX(engine, "EnumAccountRights", args);
      right = args.value(2).toString();
    });
    first = false;
    // An empty right ends the list even when the call reported more.
    if (right.isEmpty()) break;
    // The right's own name stands in when the display name is refused or its call is passed over.
    QString shown = right;
    step([&] {
      QVariantList args{server, right, QString()};
      if (callNetX(engine, "GetPrivDisplayName", args)) shown = args.value(2).toString();
    });
    step([&] { list.add({QStringLiteral("Right/Privilege"), shown}); });
  }
  list.pad(fillerStart);
}

void dialInValues(Block& b, Engine& engine, const QString& server, const QString& userName, const QString& lastRowEnd,
                  bool valuesWhenPassedOver) {
  qint32 flags = 0;
  QString phone;
  bool read = false;
  // Cleared only once the call has returned, so it tells an error from a plain "false" answer. A
  // "false" writes no rows, whatever valuesWhenPassedOver says.
  bool passedOver = true;
  step([&] {
    QVariantList args{server, userName, flags, phone};
    read = callNetX(engine, "GetDialupInfo", args);
    passedOver = false;
    if (read) {
      flags = args.value(2).toInt();
      phone = args.value(3).toString();
    }
  });
  if (!read && !(passedOver && valuesWhenPassedOver)) return;
  // For example, flags 0xA (0x8 + 0x2) gives YES, NO and an empty client number here, and the
  // phone number in the row below. The same phone text serves both number cells, and the flag
  // decides which one shows it.
  b.row({{QStringLiteral("Dial-In Enabled"), yesNo(flags & 0x8)},
         {QStringLiteral("Callback not Required"), yesNo(flags & 0x1)},
         {QStringLiteral("Client Supplies This Callback Number"), (flags & 0x4) ? phone : QString()}});
  b.row({{QStringLiteral("Server Always Dials This Number"), (flags & 0x2) ? phone : QString()}}, lastRowEnd);
}

namespace {

// The remote-control texts by setting; the text writer words the second
// one apart.
const char* const kShadowingHtml[] = {"Never", "With their permission and keyboard/mouse sharing",
                                      "Without their permission and keyboard/mouse sharing",
                                      "With their permission and no keyboard/mouse sharing",
                                      "Without their permission and no keyboard/mouse sharing"};
const char* const kShadowingText2 = "Without their permission and with keyboard/mouse sharing";

}  // namespace

void terminalServerBlock(Block& b, Engine& engine, const std::function<QString()>& account) {
  const QString server = engine.settings.MachineName;
  qint32 connected = 0;
  step([&] { connected = modMain::ConnectTerminalServer(server); });
  // Nothing has been written up to here, so a machine that does not answer leaves no heading
  // behind.
  if (connected == 0) return;
  qint32 number = 0;   // one number for every numeric read: a failed read leaves the last
  // Since a failed read repeats the number before it, the order of the calls is part of the
  // result. Moving a cell changes what it shows after a failure.
  const auto readNumber = [&](qint32 configClass) {
    step([&] { modMain::GetTSNumericProperty(server, account(), configClass, number); });
    return number;
  };
  const auto readText = [&](qint32 configClass) {
    // Starts empty on each call, so unlike the number no text carries over from an earlier
    // setting.
    QString text;
    step([&] { modMain::GetTSStringProperty(server, account(), configClass, text); });
    return text;
  };
  const auto heading = [](const char* title) { return CVR_Text::GroupHeadingLine(QLatin1String(title)); };

  b.sectionLabel(3, kCrLf + QStringLiteral("TERMINAL SERVER") + kCrLf);
  b.group(QStringLiteral("Permit Logon"), heading("Permit Logon"));
  b.row({{QStringLiteral("Permit Logon to Terminal Server(s)"), yesNo(readNumber(3) != 0)}}, QStringLiteral("<TD colspan=2>&nbsp;</TD></TR>"));

  b.group(QStringLiteral("Connections and Timeouts"), heading("Connections and Timeouts"));
  b.html(kRowOpener);
  b.cell({QStringLiteral("Active Session Timeout"), modMain::TSTimeoutText(readNumber(4))});
  b.cell({QStringLiteral("Idle Session Timeout"), modMain::TSTimeoutText(readNumber(6))});
  b.cell({QStringLiteral("Disconnected Session Timeout"), modMain::TSTimeoutText(readNumber(5))});
  b.html(QStringLiteral("</TR>") + kRowOpener);
  // This setting and the next have the opposite sense of their labels: 0 is shown as YES.
  b.cell({QStringLiteral("Preserve Session After Disconnection"), yesNo(readNumber(10) == 0)});
  b.cell({QStringLiteral("Allow Reconnected Logon From Any Client"), yesNo(readNumber(11) == 0)});
  b.html(QStringLiteral("<TD colspan=1>&nbsp;</TD></TR>"));

  b.group(QStringLiteral("Remote Control And Modem Callbacks"), heading("Remote Control And Modem Callbacks"));
  // The row opens with the remote-control cell; without one the callback
  // cells stand on their own.
  if (const qint32 shadow = readNumber(14); shadow >= 0 && shadow <= 4) {
    b.html(kRowOpener);
    const QString value = QLatin1String(kShadowingHtml[shadow]);
    // The empty prefix keeps the usual label and colon, so only the value differs between the two
    // reports.
    b.cell({QStringLiteral("Allow Remote Control"), value, std::nullopt, shadow == 2 ? QLatin1String(kShadowingText2) : value});
  }
  const qint32 callback = readNumber(12);
  b.cell({QStringLiteral("Call The Client Back"), callback == 0   ? QStringLiteral("Never - callbacks are disabled")
                                                  : callback == 1 ? QStringLiteral("At any number the client specifies")
                                                                  : QStringLiteral("Only at the assigned number")});
  if (callback == 0) {
    b.html(QStringLiteral("<TD colspan=1>&nbsp;</TD></TR>"));
  } else {
    // Both callback kinds read the same setting, and only the label changes with the kind.
    b.cell({callback == 1 ? QStringLiteral("Default Phone Number") : QStringLiteral("Assigned Phone Number"), readText(13)});
    b.html(QStringLiteral("</TR>"));
  }

  b.group(QStringLiteral("Environment"), heading("Environment"));
  b.html(kRowOpener);
  // Again 0 means yes. Only then are program and directory read; otherwise a filler of two columns
  // completes the row.
  const bool mandatory = readNumber(2) == 0;
  b.cell({QStringLiteral("Client Uses Mandatory Initial Program"), yesNo(mandatory)});
  if (mandatory) {
    b.cell({QStringLiteral("Initial Program"), readText(0)});
    b.cell({QStringLiteral("Working Directory"), readText(1)});
    b.html(QStringLiteral("</TR>"));
  } else {
    b.html(QStringLiteral("<TD colspan=2>&nbsp;</TD></TR>"));
  }
  b.html(kRowOpener);
  b.cell({QStringLiteral("Profile Path"), readText(15)});
  // Read ahead of its own cell because it decides the drive cell before it: "\\srv\home" leads to
  // a read of the drive, while "C:\home" shows "<local>".
  const QString home = readText(16);
  b.cell({QStringLiteral("Home Directory Mapped Drive"),
          home.startsWith(QLatin1String("\\\\")) ? readText(17) : QStringLiteral("<local>")});
  b.cell({QStringLiteral("Home Directory"), home});
  b.html(QStringLiteral("</TR>"));
  // Braced lists are evaluated from left to right, so the settings are read in the order 7, 8, 9.
  b.row({{QStringLiteral("Connect Client Drives"), yesNo(readNumber(7) != 0)},
         {QStringLiteral("Connect Client Printers"), yesNo(readNumber(8) != 0)},
         {QStringLiteral("Make Client Printer The Default Printer"), yesNo(readNumber(9) != 0)}});
}

}  // namespace reporter::contents
