/*
 * Answers questions about domains, trusts and names from the world's tables. The members that look
 * something up run their body in guarded. Those that take a server for names, trusts or GUIDs
 * reach it first and raise when that fails, then read through dirbridgestore. The GUID members
 * work on two shared lists instead of a single call: GUIDs are added, converted together, then
 * fetched by index.
 */
#include "platform/outside/dirbridge.h"

#include "platform/com/error.h"
#include "platform/net/getdc.h"
#include "platform/outside/dirbridgestore_p.h"
#include "platform/world/internal.h"

#include <vector>

namespace platform::outside {

namespace {

// These bits serve both as the caller's filter and as the flags reported for an entry, so the two
// must keep the same values.
constexpr qint32 kOutbound = 2, kPrimary = 8, kInbound = 32;
constexpr qint32 kDistinguishedName = 1, kNt4AccountName = 2;

const QString kSource = QStringLiteral("Dirbridge");

struct Entry {
  QString netbios, dns;
  qint32 flags = 0, type = 0;
};

// Wraps a Win32 status as an HRESULT, so 5 becomes 0x80070005. The com::Error passes through
// guarded, which catches only world::DbError.
[[noreturn]] void raise(Status status) { throw com::Error::of(HRESULT_FROM_WIN32(status), kSource); }

// Runs a member's body, turning a failing world into the member's error: the
// automation calls' busy error when another program held the world's write
// lock too long, E_FAIL otherwise.
template <typename F>
auto guarded(F body) {
  try {
    return body();
  } catch (const world::DbError& e) {
    throw com::Error::of(world::answerFor(e, E_FAIL, world::kBusyHresult), kSource);
  }
}

// The domain of server ("" = this machine), which must be reachable.
std::optional<dirbridgestore::Domain> domainOfServer(const QString& server, const char* call) {
  world::Target target;
  if (const Status s = world::reach(server, call, target); s != NERR_Success) raise(s);
  // An empty result means the computer was reached but belongs to no domain, which callers treat
  // as nothing found and not as an error.
  return dirbridgestore::domainOfComputer(target);
}

// The count and the info member both build their answer here, so an index is meaningful only with
// the TrustFlags value it was counted with.
std::vector<Entry> listing(const QString& server, qint32 flags) {
  std::vector<Entry> out;
  const auto own = domainOfServer(server, "DsEnumerateDomainTrusts");
  if (!own) return out;
  if (flags & kPrimary) out.push_back({own->netbios, own->dns, kPrimary, own->kind == QLatin1String("ad") ? 2 : 1});
  for (const dirbridgestore::Trust& t : dirbridgestore::trusts(own->id)) {
    // Translates the stored direction into trust bits: 1 gives 32, 2 gives 2, and 3 gives 34.
    const qint32 entryFlags = ((t.direction & 2) ? kOutbound : 0) | ((t.direction & 1) ? kInbound : 0);
    // One shared bit is enough, and the entry still reports all its bits: a two-way trust asked
    // for with 2 is listed with flags 34.
    if (entryFlags & flags) out.push_back({t.partner, t.partnerDns, entryFlags, t.type});
  }
  return out;
}

}  // namespace

Dirbridge::Dirbridge(QObject* parent) : QObject(parent) {}

QString Dirbridge::DsGetFlatDCName(const QString& ComputerName, const QString& DomainName) {
  return guarded([&] {
    QString domain;
    if (!DomainName.isEmpty()) {
      const auto found = dirbridgestore::domainByName(DomainName);
      if (!found || found->kind == QLatin1String("workgroup")) return QString();
      // A DNS name given by the caller is replaced by the NetBIOS name before the controller
      // look-up.
      domain = found->netbios;
    }
    QString dc;
    // A given domain wins over ComputerName, which is then not passed on. A failing status becomes
    // an empty answer here and is not raised.
    return net::NetGetAnyDCName(DomainName.isEmpty() ? ComputerName : QString(), domain, dc) == NERR_Success ? dc
                                                                                                             : QString();
  });
}

QString Dirbridge::DsConvertNames(const QString& ServerName, qint32 FormatOffered, qint32 FormatDesired,
                                  const QString& Name) {
  return guarded([&] {
    world::Target target;
    // The server only has to be reachable; the translation below does not depend on which one was
    // named.
    if (const Status s = world::reach(ServerName, "DsCrackNames", target); s != NERR_Success) raise(s);
    if (FormatOffered == kNt4AccountName && FormatDesired == kDistinguishedName) {
      const QString name = Name.endsWith(QLatin1Char('\\')) ? Name.chopped(1) : Name;
      if (name.contains(QLatin1Char('\\'))) return QString();
      const auto found = dirbridgestore::domainByName(name);
      return found && found->kind == QLatin1String("ad") ? found->dn : QString();
    }
    if (FormatOffered == kDistinguishedName && FormatDesired == kNt4AccountName) {
      const auto found = dirbridgestore::domainByDn(Name);
      return found ? found->netbios + QLatin1Char('\\') : QString();
    }
    return QString();
  });
}

qint32 Dirbridge::DsGetDomainTrustCount(const QString& ServerName, qint32 TrustFlags) {
  return guarded([&] { return qint32(listing(ServerName, TrustFlags).size()); });
}

void Dirbridge::DsGetDomainTrustInfo(const QString& ServerName, qint32 TrustFlags, qint32 Index, QString& NetBIOSName,
                                     QString& DNSName, qint32& Flags, qint32& TrustType) {
  guarded([&] {
    // Runs before the outputs are cleared, so a raised error leaves the caller's variables as they
    // were.
    const std::vector<Entry> entries = listing(ServerName, TrustFlags);
    NetBIOSName.clear();
    DNSName.clear();
    Flags = 0;
    TrustType = 0;
    if (Index < 1 || Index > qint32(entries.size())) return 0;
    // Index counts from 1, so 1 reads element 0.
    const Entry& e = entries[size_t(Index - 1)];
    NetBIOSName = e.netbios;
    DNSName = e.dns;
    Flags = e.flags;
    TrustType = e.type;
    return 0;
  });
}

void Dirbridge::ClearGuidsForConversion() {
  guids_.clear();
  converted_.clear();
}

void Dirbridge::AddGuidsForConversion(const QString& Guid) {
  guids_.push_back(Guid);
  // Keeps converted_ either empty or exactly as long as guids_, so a name never stands at the
  // index of another GUID.
  converted_.clear();
}

void Dirbridge::ConvertGuids(const QString& DomainController) {
  guarded([&] {
    // Blank names are set before the server is reached, so a conversion that raises or finds no
    // directory domain leaves no names from an earlier run.
    converted_.assign(guids_.size(), QString());
    const auto domain = domainOfServer(DomainController, "DsCrackNames");
    if (!domain || domain->kind != QLatin1String("ad")) return 0;
    // GUIDs are compared as the directory keeps them: lower case, no braces.
    QStringList keys;
    for (const QString& g : guids_) {
      QString key = g.trimmed().toLower();
      // Braces come off only as a pair: "{ab}" has size 4, and mid(1, 2) gives "ab".
      if (key.startsWith(QLatin1Char('{')) && key.endsWith(QLatin1Char('}'))) key = key.mid(1, key.size() - 2);
      keys.push_back(key);
    }
    const std::map<QString, QString> names = dirbridgestore::namesByGuid(domain->id, keys);
    // keys, guids_ and converted_ share their indexes. A GUID listed twice gets its name at both
    // places.
    for (size_t i = 0; i < converted_.size(); ++i)
      if (const auto found = names.find(keys[qsizetype(i)]); found != names.end()) converted_[i] = found->second;
    return 0;
  });
}

QString Dirbridge::RetrieveConvertedGuid(qint32 Index) {
  return Index >= 0 && size_t(Index) < converted_.size() ? converted_[size_t(Index)] : QString();
}

com::Object CreateDirbridge() { return com::Object::wrap(new Dirbridge, true); }

}  // namespace platform::outside
