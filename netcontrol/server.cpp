// Server information, the browse list and the server's time of day.
#include "netcontrol/lanbridge.h"

#include "netcontrol/conventions.h"
#include "netcontrol/cursor.h"
#include "netcontrol/servertime.h"
#include "platform/net/getdc.h"
#include "platform/net/logoncontrol.h"
#include "platform/net/servers.h"
#include "platform/net/timeofday.h"
#include "platform/runtime/timezone.h"
#include "platform/ui/ui.h"

#include <QDateTime>

using lanbridge::ansi;
using namespace platform;

namespace lanbridge {

// Both tables are indexed from zero while QDate counts from one, hence the subtractions: a
// Wednesday has dayOfWeek() 3 and takes kDays[2], January has month() 1 and takes kMonths[0]. The
// fixed tables keep the names English whatever the locale.
QString dateText(qint64 secondsSince1970) {
  static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // The seconds count from 1970 in UTC, so the value is built as UTC first and only then moved to
  // local time.
  const QDateTime local = platform::runtime::toLocal(QDateTime::fromSecsSinceEpoch(secondsSince1970, Qt::UTC));
  const QDate d = local.date();
  const QTime t = local.time();
  return QString::asprintf("%s %s %2d %02d:%02d:%02d %04d\n", kDays[d.dayOfWeek() - 1], kMonths[d.month() - 1], d.day(),
                           t.hour(), t.minute(), t.second(), d.year());
}

}  // namespace lanbridge

namespace {

// The primary domain controller of computer's primary domain, "\\NAME"; empty on failure.
QString primaryController(const QString& computer) {
  QString name;
  if (net::NetGetDCName(computer, QString(), name) != NERR_Success) return QString();
  return ansi(name);
}

// info may be used only after a true result. The name is converted here, so callers can pass it as
// they received it.
bool serverInfo(const QString& server, net::ServerInfo101& info) {
  return net::NetServerGetInfo(ansi(server), info) == NERR_Success;
}

// ---- EnumServers: the browse list, held per instance ----

// FilterFlags that lists the domains of the network instead of computers.
constexpr qint32 kListDomains = 12;
// The first fetch asks for 512 bytes, each retry 4096 more.
constexpr quint32 kFirstFetchBytes = 512;
constexpr quint32 kFetchGrowth = 4096;

// Reads the whole browse list into the cursor; false (cursor released) when
// the platform fails or lists nothing.
bool fetchBrowseList(lanbridge::BrowseListCursor& cursor, const QString& domain, qint32 filterFlags) {
  // Released before the fetch, so a failure leaves no entries of an earlier query behind.
  cursor.release();
  // Filter 12 is a code of this control, not a type mask: it selects the domain type and drops the
  // domain name. Any other value goes to the platform unchanged as the mask of server types, so 3
  // asks for the type bits 1 and 2.
  const bool domains = filterFlags == kListDomains;
  const quint32 type = domains ? net::SV_TYPE_DOMAIN_ENUM : quint32(filterFlags);
  std::vector<net::ServerInfo100> list;
  quint32 total = 0;
  const Status status = lanbridge::fetchGrowing(kFirstFetchBytes, kFetchGrowth, [&](quint32 prefMaxLen) {
    return net::NetServerEnum(QString(), prefMaxLen, type, domains ? QString() : domain, list, total);
  });
  // An empty list counts as failure, so after a true result the cursor has been given at least one
  // entry for EnumServers to take.
  if (status != NERR_Success || list.empty()) return false;
  cursor.hold(std::move(list), total);
  return true;
}

}  // namespace

QString CLanbridgeCtrl::GetPDCName() { return primaryController(QString()); }

QString CLanbridgeCtrl::GetDCName(const QString& ComputerName) { return primaryController(ansi(ComputerName)); }

// Either controller bit is enough, primary or backup. False also covers a server whose information
// could not be read.
bool CLanbridgeCtrl::IsDomainController(const QString& ServerName) {
  net::ServerInfo101 info;
  return serverInfo(ServerName, info) && (info.type & (net::SV_TYPE_DOMAIN_CTRL | net::SV_TYPE_DOMAIN_BAKCTRL));
}

bool CLanbridgeCtrl::IsDomain(const QString& DomainName) {
  net::ServerInfo101 info;
  if (!serverInfo(DomainName, info)) return false;
  // A diagnostic: the server-type bits as read.
  ui::MsgBox(QString::number(info.type), ui::vbOKOnly);
  return info.type & net::SV_TYPE_DOMAIN_ENUM;
}

// Opcode goes through unchecked, and the level 1 answer in info is dropped: the caller learns only
// whether the call succeeded.
bool CLanbridgeCtrl::DcOperations(const QString& ServerName, qint32 Opcode) {
  net::NetlogonInfo1 info;
  return net::I_NetLogonControl(ansi(ServerName), quint32(Opcode), 1, info) == NERR_Success;
}

// The date text is in this computer's time zone and ends in dateText's line feed. The server's own
// zone value is not applied to it but handed back separately as a decimal number. Both outputs
// keep their values on failure.
bool CLanbridgeCtrl::GetServerDateTime(const QString& ServerName, QString& DateTime, QString& TimeZoneInfo) {
  net::TimeOfDayInfo tod;
  if (net::NetRemoteTOD(ansi(ServerName), tod) != NERR_Success) return false;
  DateTime = lanbridge::dateText(tod.elapsedt);
  TimeZoneInfo = QString::number(tod.timezone);
  return true;
}

bool CLanbridgeCtrl::SetServerShowHide(const QString& ServerName, qint32 IsHidden) {
  return net::NetServerSetHidden(ansi(ServerName), lanbridge::truth(IsHidden)) == NERR_Success;
}

bool CLanbridgeCtrl::GetOSVersion(const QString& ServerName, qint32& VersionMajor, qint32& VersionMinor) {
  net::ServerInfo101 info;
  if (!serverInfo(ServerName, info)) return false;
  VersionMajor = qint32(info.versionMajor);
  VersionMinor = qint32(info.versionMinor);
  return true;
}

// Gives one name per call. DomainName and FilterFlags matter only when a list is fetched; while
// entries are left, a continuing call goes on through the list already held.
bool CLanbridgeCtrl::EnumServers(const QString& DomainName, QString& CurrentServerName, qint32 FilterFlags,
                                 qint32 StartResume) {
  CurrentServerName = QString();
  if (StartResume == lanbridge::kNewQuery) enumServers_.release();
  // The fetch hangs on left, not on StartResume: a continuing call that finds nothing left also
  // reads the browse list again.
  if (enumServers_.left == 0 && !fetchBrowseList(enumServers_, ansi(DomainName), FilterFlags)) return false;
  bool more = false;
  CurrentServerName = enumServers_.take(more).name;
  // The result is the flag that take sets, not whether a name was given; after a failed fetch the
  // name is empty.
  return more;
}
