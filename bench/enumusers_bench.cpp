// EnumUsers over a domain of 100,000 users, one account per call: the whole
// walk should take well under a second and hold no more than one batch.
#include "bench/benchworld.h"
#include "bench/peakmemory.h"
#include "netcontrol/dispatchtable.h"
#include "netcontrol/lanbridge.h"
#include "platform/com/dispatcher.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kUsers = 100000;

// A domain with kUsers normal accounts and a computer account after every hundredth.
QJsonObject bigDomain() {
  QJsonArray accounts;
  for (int i = 0; i < kUsers; ++i) {
    accounts.append(QJsonObject{{"name", QStringLiteral("user%1").arg(i, 6, 10, QLatin1Char('0'))},
                                {"fullName", QStringLiteral("User Number %1").arg(i)},
                                {"flags", 513}});
    if (i % 100 == 99) accounts.append(QJsonObject{{"name", QStringLiteral("PC%1$").arg(i)}, {"flags", 4097}});
  }
  return QJsonObject{{"local", QJsonObject{{"computer", "ADMIN01"}}},
                     {"domains", QJsonArray{QJsonObject{{"netbios", "BIG"}, {"kind", "nt4"}, {"controllers", QJsonArray{"PDC"}},
                                                        {"accounts", accounts}}}}};
}

void EnumUsersWholeDomain(benchmark::State& state) {
  static TemporaryWorld domain(bigDomain());
  CLanbridgeCtrl ctl;
  const long rssBefore = peakRssKb();
  qint64 walked = 0;
  for (auto _ : state) {
    // A call that finds no further account leaves the name as it was.
    QString name, previous;
    int count = 0;
    bool more = ctl.EnumUsers(QStringLiteral("PDC"), name, 1);
    for (;;) {
      if (name != previous) ++count;
      if (!more) break;
      previous = name;
      more = ctl.EnumUsers(QStringLiteral("PDC"), name, 0);
    }
    if (count != kUsers) state.SkipWithError("the walk did not see every user");
    walked += count;
    benchmark::DoNotOptimize(name);
  }
  state.counters["users"] = benchmark::Counter(double(walked), benchmark::Counter::kIsRate);
  state.counters["peakRssGrowthKb"] = double(peakRssKb() - rssBefore);
}
BENCHMARK(EnumUsersWholeDomain)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same walk as the console makes it: late-bound, DISPID 8, through the dispatch table.
void EnumUsersThroughDispatchTable(benchmark::State& state) {
  static TemporaryWorld domain(bigDomain());
  // The control is linked, not loaded: its table is declared as the loader declares it.
  platform::com::declareDispatchTables(lanbridge::dispatchTables());
  CLanbridgeCtrl ctl;
  const platform::com::Member enumUsers(8);
  const long rssBefore = peakRssKb();
  for (auto _ : state) {
    QVariantList args{QStringLiteral("PDC"), QString(), 1};
    int count = 0;
    QString previous;
    for (;;) {
      const bool more = platform::com::invoke(&ctl, enumUsers, args).toBool();
      if (args[1].toString() != previous) ++count;
      if (!more) break;
      previous = args[1].toString();
      args[2] = 0;
    }
    if (count != kUsers) state.SkipWithError("the walk did not see every user");
  }
  state.counters["peakRssGrowthKb"] = double(peakRssKb() - rssBefore);
}
BENCHMARK(EnumUsersThroughDispatchTable)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
