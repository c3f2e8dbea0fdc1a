// Binding a directory object by its DN on a directory of 100,000 objects: one
// bind should take well under 50 microseconds. Also a bind with one read, and
// a WinNT bind of a domain account.
#include "bench/benchworld.h"
#include "platform/adsi/adsi.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kOus = 100;
constexpr int kUsersPerOu = 1000;   // 100 OUs of 1,000 users: 100,100 objects and more

const QString kDomainDn = QStringLiteral("DC=big,DC=example,DC=test");

QString ouDn(int ou) { return QStringLiteral("OU=Unit %1,").arg(ou) + kDomainDn; }
// User 7 of unit 3 becomes "CN=User 3-7,OU=Unit 3," and then the domain's DN; the unit number
// stands in both parts, so a path must use the same one twice.
QString userDn(int ou, int i) { return QStringLiteral("CN=User %1-%2,").arg(ou).arg(i) + ouDn(ou); }

QJsonObject bigDirectory() {
  QJsonArray directory;
  for (int ou = 0; ou < kOus; ++ou) {
    directory.append(organizationalUnit(ouDn(ou)));
    for (int i = 0; i < kUsersPerOu; ++i) {
      // The account name, u3x7 for user 7 of unit 3, is what the WinNT benchmark binds by, so both
      // formats have to change together.
      QJsonObject user = directoryUser(userDn(ou, i), QStringLiteral("u%1x%2").arg(ou).arg(i));
      user.insert("description", QStringLiteral("User %1 of unit %2").arg(i).arg(ou));
      user.insert("mail", QStringLiteral("u%1x%2@example.test").arg(ou).arg(i));
      directory.append(user);
    }
  }
  return QJsonObject{
      {"local", QJsonObject{{"computer", "ADMIN01"}, {"domain", "BIG"}}},
      {"domains", QJsonArray{QJsonObject{{"netbios", "BIG"}, {"kind", "ad"}, {"mode", 16}, {"dns", "big.example.test"},
                                         {"dn", kDomainDn}, {"controllers", QJsonArray{"BIGDC"}}, {"directory", directory}}}},
      {"computers", QJsonArray{QJsonObject{{"name", "ADMIN01"}, {"domain", "BIG"}}, QJsonObject{{"name", "BIGDC"}, {"os", "5.2"}}}}};
}

// The world is built on the first call and shared by the benchmarks until the process ends. The
// library may run a benchmark function several times to settle its iteration count, and the static
// keeps those runs from building the directory again.
TemporaryWorld& world() {
  static TemporaryWorld w(bigDirectory());
  return w;
}

// The paths the benchmarks bind, spread over the whole directory.
std::vector<QString> paths() {
  std::vector<QString> out;
  // 37 shares no factor with 100 and 7919 none with 1000, so the 1,000 paths visit each unit ten
  // times and are all different. For k = 1 the user is 37-919, for k = 2 it is 74-838.
  for (int k = 0; k < 1000; ++k) out.push_back(QStringLiteral("LDAP://BIGDC/") + userDn((k * 37) % kOus, (k * 7919) % kUsersPerOu));
  return out;
}

void BindByDn(benchmark::State& state) {
  // World and paths are made before the loop, so their cost stays out of the measured time.
  world();
  const std::vector<QString> p = paths();
  size_t i = 0;
  for (auto _ : state) {
    // Declared inside the loop, so that letting go of the object is timed along with the bind.
    platform::com::Object o;
    if (platform::adsi::TryGetObject(p[i++ % p.size()], o) != platform::S_OK) state.SkipWithError("bind failed");
    benchmark::DoNotOptimize(o);
  }
}
BENCHMARK(BindByDn)->Unit(benchmark::kMicrosecond);

void BindAndGet(benchmark::State& state) {
  world();
  const std::vector<QString> p = paths();
  size_t i = 0;
  for (auto _ : state) {
    const platform::com::Object o = platform::adsi::GetObject(p[i++ % p.size()]);
    // Each user was given a mail attribute, so the read finds a value on whichever path is bound.
    benchmark::DoNotOptimize(o.call("Get", {QStringLiteral("mail")}));
  }
}
BENCHMARK(BindAndGet)->Unit(benchmark::kMicrosecond);

void BindWinNTAccount(benchmark::State& state) {
  world();
  int i = 0;
  for (auto _ : state) {
    platform::com::Object o;
    const int k = i++;
    if (platform::adsi::TryGetObject(QStringLiteral("WinNT://BIG/u%1x%2,user").arg((k * 37) % kOus).arg((k * 7919) % kUsersPerOu), o) !=
        platform::S_OK)
      state.SkipWithError("bind failed");
    benchmark::DoNotOptimize(o);
  }
}
BENCHMARK(BindWinNTAccount)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
