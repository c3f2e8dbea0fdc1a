/*
 * Translates between fixed SIDs and their names from one constant table, and gives the relative
 * identifiers of built-in accounts and groups. Names compare without regard to case, and no match
 * is answered by a null pointer or 0. The pointers handed out lead into the constant table, so
 * they stay valid for the life of the program and callers do not free them. Look-up by name goes
 * through an index built on first use; the other searches walk their table.
 */
#include "platform/security/wellknown_p.h"

#include <QHash>

#include <vector>

namespace platform::security {

namespace {

// The last field holds the numbers described at WellKnownIdentity::use. Rows under S-1-5-32- also
// serve builtinAliasRid, which reads the RID out of the SID text, so that part must stay a plain
// decimal number.
constexpr WellKnownIdentity kIdentities[] = {
    {"S-1-0-0", "", "NULL SID", 5},
    {"S-1-1-0", "", "Everyone", 5},
    {"S-1-2-0", "", "LOCAL", 5},
    {"S-1-3-0", "", "CREATOR OWNER", 5},
    {"S-1-3-1", "", "CREATOR GROUP", 5},
    {"S-1-3-2", "", "CREATOR OWNER SERVER", 5},
    {"S-1-3-3", "", "CREATOR GROUP SERVER", 5},
    {"S-1-3-4", "", "OWNER RIGHTS", 5},
    {"S-1-5-1", "NT AUTHORITY", "DIALUP", 5},
    {"S-1-5-2", "NT AUTHORITY", "NETWORK", 5},
    {"S-1-5-3", "NT AUTHORITY", "BATCH", 5},
    {"S-1-5-4", "NT AUTHORITY", "INTERACTIVE", 5},
    {"S-1-5-6", "NT AUTHORITY", "SERVICE", 5},
    {"S-1-5-7", "NT AUTHORITY", "ANONYMOUS LOGON", 5},
    {"S-1-5-8", "NT AUTHORITY", "PROXY", 5},
    {"S-1-5-9", "NT AUTHORITY", "ENTERPRISE DOMAIN CONTROLLERS", 5},
    {"S-1-5-10", "NT AUTHORITY", "SELF", 5},
    {"S-1-5-11", "NT AUTHORITY", "Authenticated Users", 5},
    {"S-1-5-12", "NT AUTHORITY", "RESTRICTED", 5},
    {"S-1-5-13", "NT AUTHORITY", "TERMINAL SERVER USER", 5},
    {"S-1-5-14", "NT AUTHORITY", "REMOTE INTERACTIVE LOGON", 5},
    {"S-1-5-15", "NT AUTHORITY", "This Organization", 5},
    {"S-1-5-18", "NT AUTHORITY", "SYSTEM", 5},
    {"S-1-5-19", "NT AUTHORITY", "LOCAL SERVICE", 5},
    {"S-1-5-20", "NT AUTHORITY", "NETWORK SERVICE", 5},
    {"S-1-5-32", "BUILTIN", "BUILTIN", 3},
    {"S-1-5-32-544", "BUILTIN", "Administrators", 4},
    {"S-1-5-32-545", "BUILTIN", "Users", 4},
    {"S-1-5-32-546", "BUILTIN", "Guests", 4},
    {"S-1-5-32-547", "BUILTIN", "Power Users", 4},
    {"S-1-5-32-548", "BUILTIN", "Account Operators", 4},
    {"S-1-5-32-549", "BUILTIN", "Server Operators", 4},
    {"S-1-5-32-550", "BUILTIN", "Print Operators", 4},
    {"S-1-5-32-551", "BUILTIN", "Backup Operators", 4},
    {"S-1-5-32-552", "BUILTIN", "Replicator", 4},
    {"S-1-5-32-554", "BUILTIN", "Pre-Windows 2000 Compatible Access", 4},
    {"S-1-5-32-555", "BUILTIN", "Remote Desktop Users", 4},
    {"S-1-5-32-556", "BUILTIN", "Network Configuration Operators", 4},
    {"S-1-5-32-557", "BUILTIN", "Incoming Forest Trust Builders", 4},
    {"S-1-5-32-558", "BUILTIN", "Performance Monitor Users", 4},
    {"S-1-5-32-559", "BUILTIN", "Performance Log Users", 4},
    {"S-1-5-32-560", "BUILTIN", "Windows Authorization Access Group", 4},
    {"S-1-5-32-561", "BUILTIN", "Terminal Server License Servers", 4},
    {"S-1-16-0", "Mandatory Label", "Untrusted Mandatory Level", 10},
    {"S-1-16-4096", "Mandatory Label", "Low Mandatory Level", 10},
    {"S-1-16-8192", "Mandatory Label", "Medium Mandatory Level", 10},
    {"S-1-16-12288", "Mandatory Label", "High Mandatory Level", 10},
    {"S-1-16-16384", "Mandatory Label", "System Mandatory Level", 10},
};

struct RidName {
  quint32 rid;
  const char* name;
};

// These RIDs are joined to the SID of a particular domain or computer, so unlike the identities
// above they have no complete SID here. None may be 0, which means "not found".
constexpr RidName kDomainRids[] = {
    {500, "Administrator"},     {501, "Guest"},             {502, "krbtgt"},
    {512, "Domain Admins"},     {513, "Domain Users"},      {514, "Domain Guests"},
    {515, "Domain Computers"},  {516, "Domain Controllers"}, {517, "Cert Publishers"},
    {518, "Schema Admins"},     {519, "Enterprise Admins"}, {520, "Group Policy Creator Owners"},
};

// Walks the half-open range from begin up to, but not including, end, and answers the first match.
quint32 ridOf(const QString& name, const RidName* begin, const RidName* end) {
  for (auto* e = begin; e != end; ++e)
    if (name.compare(QLatin1String(e->name), Qt::CaseInsensitive) == 0) return e->rid;
  return 0;
}

}  // namespace

// Compares texts, not parsed SIDs, so a SID has to be in the table's decimal form: "s-1-5-18"
// matches, "S-1-0x5-18" does not.
const WellKnownIdentity* wellKnownBySid(const QString& sid) {
  for (const auto& w : kIdentities)
    if (sid.compare(QLatin1String(w.sid), Qt::CaseInsensitive) == 0) return &w;
  return nullptr;
}

const WellKnownIdentity* wellKnownByName(const QString& domain, const QString& name) {
  // Looked up for every name a fixture or a caller resolves: by the name
  // folded, as a case-blind comparison folds it, in the list's order.
  static const auto byName = [] {
    // Runs once, on the first call; the language makes that initialisation thread-safe, and the
    // index is only read afterwards.
    QHash<QString, std::vector<const WellKnownIdentity*>> h;
    // Appending in table order keeps the earliest row first among rows that share a name.
    for (const auto& w : kIdentities) h[QString::fromLatin1(w.name).toCaseFolded()].push_back(&w);
    return h;
  }();
  // The key must be folded just as the index keys were, or names in another letter case would be
  // missed.
  const auto named = byName.constFind(name.toCaseFolded());
  if (named == byName.cend()) return nullptr;
  // An empty domain takes the first row of that name. Otherwise the domain must match as well:
  // "builtin" with "users" gives S-1-5-32-545, while "BUILTIN" with "Everyone" gives null because
  // that row's domain is empty.
  for (const WellKnownIdentity* w : *named)
    if (domain.isEmpty() || domain.compare(QLatin1String(w->domain), Qt::CaseInsensitive) == 0) return w;
  return nullptr;
}

quint32 builtinDomainRid(const QString& name) {
  return ridOf(name, std::begin(kDomainRids), std::end(kDomainRids));
}

quint32 builtinAliasRid(const QString& name) {
  for (const auto& w : kIdentities) {
    const QString sid = QLatin1String(w.sid);
    // The closing hyphen in the prefix leaves out the row S-1-5-32 itself, so "BUILTIN" answers 0.
    // The prefix is nine characters long, so mid(9) of "S-1-5-32-544" is "544".
    if (sid.startsWith(QLatin1String("S-1-5-32-")) && name.compare(QLatin1String(w.name), Qt::CaseInsensitive) == 0)
      return sid.mid(9).toUInt();
  }
  return 0;
}

}  // namespace platform::security
