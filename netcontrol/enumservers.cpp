#include "netcontrol/lanbridge.h"

#include "netcontrol/conventions.h"
#include "netcontrol/moredata.h"

namespace {

using namespace platform;

// FilterFlags that lists the domains of the network instead of computers.
constexpr qint32 kListDomains = 12;
// The first fetch asks for 512 bytes, each retry 4096 more.
constexpr quint32 kFirstFetchBytes = 512;
constexpr quint32 kFetchGrowth = 4096;

// Reads the whole browse list into the state; false (state released) when the
// platform fails or lists nothing.
bool fetch(EnumServersState& state, const QString& domain, qint32 filterFlags) {
  state.release();
  const bool domains = filterFlags == kListDomains;
  const quint32 type = domains ? net::SV_TYPE_DOMAIN_ENUM : quint32(filterFlags);
  quint32 total = 0;
  const Status status = lanbridge::fetchGrowing(kFirstFetchBytes, kFetchGrowth, [&](quint32 prefMaxLen) {
    return net::NetServerEnum(QString(), prefMaxLen, type, domains ? QString() : domain, state.batch, total);
  });
  if (status != NERR_Success || state.batch.empty()) {
    state.release();
    return false;
  }
  state.left = quint32(state.batch.size());
  state.remainingTotal = total;
  return true;
}

}  // namespace

bool CLanbridgeCtrl::EnumServers(const QString& DomainName, QString& CurrentServerName, qint32 FilterFlags,
                                 qint32 StartResume) {
  CurrentServerName = QString();
  EnumServersState& state = enumServers_;
  if (StartResume == 1) state.release();
  if (state.left == 0 && !fetch(state, lanbridge::ansi(DomainName), FilterFlags)) return false;

  CurrentServerName = state.batch[state.cursor].name;
  ++state.cursor;
  --state.left;
  if (state.remainingTotal == 0) return false;
  return --state.remainingTotal > 0;
}
