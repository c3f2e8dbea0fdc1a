// Directory searches over 100,000 users: a subtree search with a two-term
// filter that finds 1,000 of them (target: under 50 ms) and all of them with
// three attributes, paged (target: under 1 s). The world comes from
// bench/directory/gen_directory.py; bench/run-directory-bench.sh builds it and
// names it in CORVANA_BENCH_WORLD, and sets the same searches against OpenLDAP
// beside these figures.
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

void run(benchmark::State& state, const char* text, size_t expected) {
  if (!openWorld(state)) return;
  const QString t = QString::fromUtf8(text);
  size_t rows = 0;
  for (auto _ : state) rows = search(t);
  state.counters["rows"] = double(rows);
  if (rows != expected) state.SkipWithError("the search found another number of rows");
}

void BM_SubtreeTwoTermFilter(benchmark::State& state) {
  run(state, "<LDAP://BENCHDC/DC=bench,DC=test>;(&(objectCategory=person)(sn=Surname042));cn,sAMAccountName;subtree", 1000);
}
BENCHMARK(BM_SubtreeTwoTermFilter)->Unit(benchmark::kMillisecond);

void BM_AllUsersThreeAttributesPaged(benchmark::State& state) {
  run(state, "<LDAP://BENCHDC/DC=bench,DC=test>;(&(objectCategory=person)(objectClass=user));sAMAccountName,cn,ADsPath;subtree",
      100000);
}
BENCHMARK(BM_AllUsersThreeAttributesPaged)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
