// From the moment a client asks for a Reporter to the engine's progress
// window on the screen: the engine's process starts, serves the object, takes
// a verbose report and shows its window, in under 300 ms. Prints the median
// and the slowest of the runs:
//   runs=N median_ms=M max_ms=X
#include "bench/benchworld.h"

#include "platform/com/automation.h"

#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
  QTemporaryDir dir;
  const QString worldPath = dir.filePath(QStringLiteral("world.db"));
  const QJsonObject fixture{{"local", QJsonObject{{"computer", "ADMIN01"}}}, {"computers", QJsonArray{QJsonObject{{"name", "ADMIN01"}}}}};
  if (!writeWorld(worldPath, fixture) || !openWorld(worldPath)) return 1;
  if (QProcess::execute(QStringLiteral(CORVANA_REPORTER), {"--regserver", "--world", worldPath}) != 0) return 1;
  std::vector<qint64> times;
  for (int i = 0; i < runs; ++i) {
    const QString mark = dir.filePath(QStringLiteral("shown-%1").arg(i));
    qputenv("CORVANA_BENCH_SHOWN_FILE", mark.toLocal8Bit());
    const qint64 start = QDateTime::currentMSecsSinceEpoch();
    platform::com::Object engine = platform::com::CreateObject(QStringLiteral("CorvanaReporter.Reporter"));
    engine.put(QStringLiteral("OpMode"), 1);
    engine.put(QStringLiteral("ReportOutputPath"), dir.filePath(QStringLiteral("r%1.htm").arg(i)));
    engine.call(QStringLiteral("Report"));
    QDeadlineTimer deadline(10000);
    while (!QFile::exists(mark) && !deadline.hasExpired()) QThread::msleep(1);
    QThread::msleep(20);
    QFile f(mark);
    if (!f.open(QIODevice::ReadOnly)) return 1;
    times.push_back(f.readAll().toLongLong() - start);
    engine.release();
  }
  std::sort(times.begin(), times.end());
  std::printf("runs=%d median_ms=%lld max_ms=%lld\n", runs, static_cast<long long>(times[times.size() / 2]), static_cast<long long>(times.back()));
  return 0;
}
