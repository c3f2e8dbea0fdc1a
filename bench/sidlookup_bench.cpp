// GetSIDFromName and GetNameFromSid round trips from a member computer: an
// account of its own domain and one of a trusted domain, in a network of
// 20,000 accounts per domain. Each call should stay under 50 microseconds.
#include "bench/benchworld.h"
#include "netcontrol/lanbridge.h"
#include "platform/security/sid.h"

#include <benchmark/benchmark.h>

namespace {

// Account numbers run from 00000 to 19999, so guest19999 is the last one of its domain; a smaller
// count would take it out of the network.
constexpr int kAccountsPerDomain = 20000;

QJsonObject domain(const char* netbios, const char* sid, const char* controller, const char* prefix, const QJsonArray& trusts) {
  QJsonArray accounts;
  for (int i = 0; i < kAccountsPerDomain; ++i)
    accounts.append(QJsonObject{{"name", QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i, 5, 10, QLatin1Char('0'))}});
  return QJsonObject{{"netbios", netbios}, {"kind", "nt4"}, {"sid", sid}, {"controllers", QJsonArray{controller}},
                     {"trusts", trusts}, {"accounts", accounts}};
}

// CORP names PARTNER as its trust partner and PARTNER names none. The account prefixes differ, so
// a guest name looked up from WS1, a member of CORP, can match only in the trusted domain.
QJsonObject network() {
  return QJsonObject{
      {"local", QJsonObject{{"computer", "WS1"}, {"user", "user00001"}, {"domain", "CORP"}}},
      {"domains", QJsonArray{domain("CORP", "S-1-5-21-1-2-3", "DC1", "user", QJsonArray{QJsonObject{{"partner", "PARTNER"}}}),
                             domain("PARTNER", "S-1-5-21-7-8-9", "DC2", "guest", QJsonArray{})}},
      {"computers", QJsonArray{QJsonObject{{"name", "WS1"}, {"domain", "CORP"}}}}};
}

// One call is half a round trip: items processed count calls.
void RoundTrip(benchmark::State& state, const QString& account, const QString& expected) {
  // Static, so the 40,000 accounts are built once, outside the timed loop, and shared by both
  // benchmarks and by the repeated calls the library makes to settle on an iteration count.
  static TemporaryWorld world(network());
  CLanbridgeCtrl ctl;
  for (auto _ : state) {
    QString domainName, sidText, name;
    if (!ctl.GetSIDFromName(QStringLiteral("WS1"), account, domainName, sidText)) state.SkipWithError("name not found");
    const auto sid = platform::security::Sid::parse(sidText);
    // GetNameFromSid takes eight sub-authorities as separate arguments. An account of CORP has
    // five (21, 1, 2, 3 and its own number), so the last three stay zero and the count tells how
    // many apply.
    qint32 subs[8] = {};
    for (int i = 0; i < sid->subAuthorityCount(); ++i) subs[i] = qint32(sid->subAuthority(i));
    if (!ctl.GetNameFromSid(QStringLiteral("WS1"), name, qint32(sid->authority()), sid->subAuthorityCount(), subs[0], subs[1], subs[2],
                            subs[3], subs[4], subs[5], subs[6], subs[7]) ||
        name != expected)
      state.SkipWithError("identifier not named back");
    benchmark::DoNotOptimize(name);
  }
  // The time shown per iteration covers both calls: 100 microseconds there is 50 per call.
  state.SetItemsProcessed(state.iterations() * 2);
}

void OwnDomainAccount(benchmark::State& state) { RoundTrip(state, QStringLiteral("user12345"), QStringLiteral("CORP\\user12345")); }
void TrustedDomainAccount(benchmark::State& state) { RoundTrip(state, QStringLiteral("guest19999"), QStringLiteral("PARTNER\\guest19999")); }
BENCHMARK(OwnDomainAccount)->Unit(benchmark::kMicrosecond);
BENCHMARK(TrustedDomainAccount)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
