// Reading one registry value: the settings and class-registry look-ups that
// the console makes at start-up and on every automation object it creates.
#include "bench/benchworld.h"
#include "platform/registry/registry.h"
#include "platform/registry/regtools.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

using namespace platform::registry;

namespace {

// The console's settings on the computer it runs on.
QJsonObject settingsFixture() {
  return QJsonDocument::fromJson(R"({
      "local": { "computer": "ADMIN01" },
      "computers": [ { "name": "ADMIN01", "registry": {
        "HKLM\\Software\\BrightmoorSoft\\Corvana": { "StartupDomain": "CORP", "NagMode": 1 } } } ] })")
      .object();
}

// A world with a believable class registry: a few thousand keys beside the one read.
class BenchWorld {
public:
  BenchWorld() : world_(settingsFixture()) {
    for (int i = 0; i < 2000; ++i) {
      const QString clsid = QStringLiteral("CLSID\\{%1}").arg(i, 8, 10, QLatin1Char('0'));
      writeString(HKEY_CLASSES_ROOT, clsid + QStringLiteral("\\InprocServer32"), QString(), QStringLiteral("lib%1.so").arg(i));
      writeString(HKEY_CLASSES_ROOT, QStringLiteral("Corvana.Class%1\\CLSID").arg(i), QString(), clsid);
    }
  }

private:
  TemporaryWorld world_;
};

BenchWorld& world() {
  static BenchWorld w;
  return w;
}

// Open, read and close, as a settings read does.
void ReadStringByPath(benchmark::State& state) {
  world();
  QString out;
  for (auto _ : state) {
    readString(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\BrightmoorSoft\\Corvana"), QStringLiteral("StartupDomain"), out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(ReadStringByPath);

// A class registration under HKEY_CLASSES_ROOT among thousands of others.
void ReadClassRegistration(benchmark::State& state) {
  world();
  QString out;
  for (auto _ : state) {
    readString(HKEY_CLASSES_ROOT, QStringLiteral("CLSID\\{00001234}\\InprocServer32"), QString(), out);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(ReadClassRegistration);

// One RegQueryValueEx on a key that is already open.
void QueryValueOnOpenKey(benchmark::State& state) {
  world();
  HKEY key = HKEY_NULL;
  RegOpenKeyEx(HKEY_LOCAL_MACHINE, QStringLiteral("Software\\BrightmoorSoft\\Corvana"), 0, KEY_READ, key);
  QByteArray data;
  for (auto _ : state) {
    quint32 type = 0, size = 256;
    RegQueryValueEx(key, QStringLiteral("NagMode"), &type, &data, &size);
    benchmark::DoNotOptimize(data);
  }
  RegCloseKey(key);
}
BENCHMARK(QueryValueOnOpenKey);

// Walking every subkey of HKEY_CLASSES_ROOT by index, as the add-on search does.
void EnumerateClassesRoot(benchmark::State& state) {
  world();
  QString name;
  for (auto _ : state) {
    quint32 i = 0;
    while (RegEnumKeyEx(HKEY_CLASSES_ROOT, i, name) == 0) ++i;
    benchmark::DoNotOptimize(i);
  }
}
BENCHMARK(EnumerateClassesRoot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
