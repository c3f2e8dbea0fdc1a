// EnumUsers over a domain of 100,000 users, one account per call: the whole
// walk should take well under a second and hold no more than one batch.
#include "netcontrol/lanbridge.h"
#include "platform/com/dispatcher.h"
#include "platform/fixtures/fixtures.h"
#include "platform/world/world.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

constexpr int kUsers = 100000;

long peakRssKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A domain with kUsers normal accounts and a computer account after every hundredth.
class BigDomain {
public:
  BigDomain() {
    QJsonArray accounts;
    for (int i = 0; i < kUsers; ++i) {
      accounts.append(QJsonObject{{"name", QStringLiteral("user%1").arg(i, 6, 10, QLatin1Char('0'))},
                                  {"fullName", QStringLiteral("User Number %1").arg(i)},
                                  {"flags", 513}});
      if (i % 100 == 99) accounts.append(QJsonObject{{"name", QStringLiteral("PC%1$").arg(i)}, {"flags", 4097}});
    }
    const QJsonObject fixture{
        {"local", QJsonObject{{"computer", "ADMIN01"}}},
        {"domains", QJsonArray{QJsonObject{{"netbios", "BIG"}, {"kind", "nt4"}, {"controllers", QJsonArray{"PDC"}},
                                           {"accounts", accounts}}}}};
    const QString path = dir_.filePath(QStringLiteral("world.db"));
    QString error;
    if (!platform::fixtures::createFromFixture(path, fixture, &error) || !platform::world::open(path, &error))
      qFatal("cannot build the benchmark world: %s", qPrintable(error));
  }
  ~BigDomain() { platform::world::close(); }

private:
  QTemporaryDir dir_;
};

void EnumUsersWholeDomain(benchmark::State& state) {
  static BigDomain domain;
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
  static BigDomain domain;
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
