/*
 * Answers the browse list and the basic facts of a computer, and hides or shows it there.
 * NetServerEnum picks one of two sources, the domain names or the computers of one domain, and
 * turns either into BrowseEntry rows. Both end in takeFitting, which decides what goes into the
 * caller's buffer and whether the answer is ERROR_MORE_DATA.
 */
#include "platform/net/servers.h"

#include "platform/net/computercall_p.h"
#include "platform/net/netstore_p.h"

namespace platform::net {

namespace {

// Level 100 in a 32-bit buffer: platform id and the name's pointer.
constexpr quint32 kServerInfo100Bytes = 8;

// Fills out with the entries, as many as fit.
Status takeFitting(std::vector<store::BrowseEntry>&& entries, quint32 prefMaxLen, std::vector<ServerInfo100>& out,
                   quint32& totalEntries) {
  FittingBuffer<ServerInfo100> buffer(prefMaxLen, out);
  for (store::BrowseEntry& e : entries) {
    // Takes the name out of e, so the entries are used up by this pass.
    ServerInfo100 entry{e.platformId, std::move(e.name)};
    // The size has to be known before entry is moved; the name "PC1" takes 8 + 4 * 2 = 16 bytes.
    const quint32 bytes = sam::recordBytes(kServerInfo100Bytes, {&entry.name});
    buffer.offer(std::move(entry), bytes);
  }
  totalEntries = buffer.total();
  return buffer.full() ? ERROR_MORE_DATA : NERR_Success;
}

// Domains and workgroups are listed with the platform id of NT.
constexpr quint32 kDomainPlatformId = 500;

}  // namespace

Status NetServerEnum(const QString& server, quint32 prefMaxLen, quint32 serverType, const QString& domain,
                     std::vector<ServerInfo100>& out, quint32& totalEntries) {
  return onComputer(server, "NetServerEnum", [&](const world::Target& t) -> Status {
    // SV_TYPE_ALL has the SV_TYPE_DOMAIN_ENUM bit set too, so without the first test a request for
    // all computers would list domains.
    if (serverType != SV_TYPE_ALL && (serverType & SV_TYPE_DOMAIN_ENUM)) {
      std::vector<store::BrowseEntry> domains;
      for (QString& name : store::domainNames()) domains.push_back({kDomainPlatformId, std::move(name)});
      return takeFitting(std::move(domains), prefMaxLen, out, totalEntries);
    }
    QString listed = domain;
    // Without a computer row the name stays empty and the call ends in
    // ERROR_NO_BROWSER_SERVERS_FOUND below.
    if (listed.isEmpty()) {
      const auto c = store::computer(t);
      if (c) listed = c->domain;
    }
    if (listed.isEmpty() || !store::domainKnown(listed)) return ERROR_NO_BROWSER_SERVERS_FOUND;
    return takeFitting(store::browseList(listed, serverType), prefMaxLen, out, totalEntries);
  });
}

Status NetServerGetInfo(const QString& server, ServerInfo101& out) {
  return onComputer(server, "NetServerGetInfo", [&](const world::Target& t) -> Status {
    const auto c = store::computer(t);
    if (!c) return ERROR_BAD_NETPATH;
    // "5.1" gives 5 and 1; a missing or non-numeric part reads as 0, because value() answers an
    // empty string past the end and toUInt() 0 for what it cannot parse.
    const QStringList version = c->os.split(QLatin1Char('.'));
    out.platformId = c->platformId;
    out.name = c->name;
    out.versionMajor = version.value(0).toUInt();
    out.versionMinor = version.value(1).toUInt();
    out.type = c->serverType;
    out.comment = c->comment;
    return NERR_Success;
  });
}

Status NetServerSetHidden(const QString& server, bool hidden) {
  return onComputer(server, "NetServerSetInfo", [&](const world::Target& t) -> Status {
    store::setHidden(t, hidden);
    return NERR_Success;
  });
}

}  // namespace platform::net
