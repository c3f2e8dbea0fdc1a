// The world at scale: building a world of 100,000 users and 10,000 computers
// from its fixture, and walking the domain's user accounts the way listings do.
// The fixture comes from tools/worldgen/gen_demo.py (bench/run-world-bench.sh
// makes it and names it in CORVANA_BENCH_FIXTURE).
#include "platform/fixtures/fixtures.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace platform::world;
using platform::fixtures::createFromFixture;
using platform::fixtures::readFixtureFile;

namespace {

QString fixturePath() { return QString::fromLocal8Bit(qgetenv("CORVANA_BENCH_FIXTURE")); }

bool build(const QString& path) {
  QJsonObject fixture;
  QString error;
  if (!readFixtureFile(fixturePath(), fixture, &error) || !createFromFixture(path, fixture, &error)) {
    std::fprintf(stderr, "world_bench: %s\n", qPrintable(error));
    return false;
  }
  return true;
}

// The big world, built once for the benchmarks that read it.
const QString& bigWorld() {
  static QTemporaryDir dir;
  static const QString path = build(dir.filePath(QStringLiteral("big.db"))) ? dir.filePath(QStringLiteral("big.db")) : QString();
  return path;
}

void BM_ImportFixture(benchmark::State& state) {
  if (fixturePath().isEmpty()) return state.SkipWithError("set CORVANA_BENCH_FIXTURE to the big fixture");
  for (auto _ : state) {
    QTemporaryDir dir;
    if (!build(dir.filePath(QStringLiteral("w.db")))) return state.SkipWithError("import failed");
  }
}
BENCHMARK(BM_ImportFixture)->Unit(benchmark::kSecond)->Iterations(1);

void BM_EnumerateAllUsers(benchmark::State& state) {
  if (fixturePath().isEmpty()) return state.SkipWithError("set CORVANA_BENCH_FIXTURE to the big fixture");
  if (bigWorld().isEmpty() || !open(bigWorld())) return state.SkipWithError("no world");
  // The domain's account database, walked in creation order as the user enumeration pages it.
  qint64 samId = 0;
  {
    Stmt largest(db(), "SELECT samId FROM accounts GROUP BY samId ORDER BY count(*) DESC LIMIT 1");
    if (largest.step()) samId = largest.integer(0);
  }
  qint64 users = 0;
  for (auto _ : state) {
    users = 0;
    Stmt s(db(), "SELECT id, name, fullName, comment, flags FROM accounts WHERE samId = ?1 AND kind = 'user' ORDER BY id");
    s.bind(1, samId);
    while (s.step()) {
      benchmark::DoNotOptimize(s.text(1));
      ++users;
    }
  }
  state.counters["users"] = double(users);
  close();
}
BENCHMARK(BM_EnumerateAllUsers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
