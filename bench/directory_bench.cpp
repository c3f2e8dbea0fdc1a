// The directory searches of bench/run-directory-bench.sh in one process, for
// profiling: all users with three attributes, paged; one account by
// sAMAccountName; a substring of the name; disabled accounts by a bitwise
// match. The script builds the world (tools/worldgen/gen_demo.py) and names
// it in CORVANA_BENCH_WORLD, and the search base ("<LDAP://DC/DN>") in
// CORVANA_BENCH_BASE; the rows each search found are shown beside its time.
#include "platform/ado/ado.h"
#include "platform/world/world.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace platform;

namespace {

bool openWorld(benchmark::State& state) {
  const QString path = QString::fromLocal8Bit(qgetenv("CORVANA_BENCH_WORLD"));
  QString error;
  if (path.isEmpty()) {
    state.SkipWithError("set CORVANA_BENCH_WORLD to the benchmark's world");
    return false;
  }
  if (!world::isOpen() && !world::open(path, &error)) {
    state.SkipWithError(qPrintable(error));
    return false;
  }
  return true;
}

// Runs text paged, as the console does; the number of rows.
size_t search(const QString& text) {
  ado::DirectoryQuery q;
  ado::SearchPreferences prefs;
  prefs.pageSize = 10000;
  if (q.execute(text, prefs) != S_OK) return 0;
  size_t rows = 0;
  std::vector<QVariantList> page;
  while (q.nextPage(page)) rows += page.size();
  return rows;
}

void run(benchmark::State& state, const char* rest) {
  if (!openWorld(state)) return;
  const QString t = QString::fromLocal8Bit(qgetenv("CORVANA_BENCH_BASE")) + QString::fromUtf8(rest);
  size_t rows = 0;
  for (auto _ : state) rows = search(t);
  state.counters["rows"] = double(rows);
}

void BM_AllUsersThreeAttributesPaged(benchmark::State& state) {
  run(state, ";(&(objectCategory=person)(objectClass=user));sAMAccountName,cn,ADsPath;subtree");
}
BENCHMARK(BM_AllUsersThreeAttributesPaged)->Unit(benchmark::kMillisecond);

void BM_OneAccountByName(benchmark::State& state) {
  run(state, ";(sAMAccountName=pmiller);sAMAccountName,cn,ADsPath;subtree");
}
BENCHMARK(BM_OneAccountByName)->Unit(benchmark::kMillisecond);

void BM_NameSubstring(benchmark::State& state) { run(state, ";(name=*smith*);name,ADsPath;subtree"); }
BENCHMARK(BM_NameSubstring)->Unit(benchmark::kMillisecond);

void BM_DisabledAccounts(benchmark::State& state) {
  run(state, ";(userAccountControl:1.2.840.113556.1.4.803:=2);sAMAccountName,ADsPath;subtree");
}
BENCHMARK(BM_DisabledAccounts)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
