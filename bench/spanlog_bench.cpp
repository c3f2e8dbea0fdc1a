// A client of the Spanlog reader program, as another process reads through
// it: the reader object is made by its ProgID (Spanlog starts as a local
// server) and its records are fetched in batches of ViewNextLogRecordXML
// calls, one exchange per batch.
//
//   spanlog_bench channel WORLD       opens the Security channel of this
//                                     computer and reads 1,000 records;
//                                     prints the time of each step
//   spanlog_bench export WORLD FILE   reads every record of a saved log, as
//                                     the log viewer sets its reader up, and
//                                     writes each record's XML on a line
//
// bench/run-spanlog-bench.sh builds the world, registers the readers and runs both.
#include "benchworld.h"

#include "platform/com/automation.h"
#include "platform/world/world.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <string>

namespace {

namespace com = platform::com;

constexpr qint16 kTrue = -1;
constexpr int kBatch = 100;

// The fifteen by-reference fields of a channel record, empty.
QVariantList channelRecord() {
  return {QString(), QString(), QString(), 0, 0, 0, 0, QString(), QString(), QString(), QString(), 0, QString(), QString(), QString()};
}

com::Object reader() { return com::CreateObject(QStringLiteral("CVEVTFileWrapper2.ELWrapper2")); }

// Reads up to limit records (all when limit is 0); take sees each record's fields.
template <typename Take>
qint64 readRecords(const com::Object& o, qint64 limit, Take take) {
  qint64 read = 0;
  for (;;) {
    const int count = limit ? int(std::min<qint64>(kBatch, limit - read)) : kBatch;
    if (count <= 0) return read;
    const com::RepeatedCalls made = o.callRepeated(QStringLiteral("ViewNextLogRecordXML"), channelRecord(), count);
    for (const com::CallOutcome& c : made.calls) {
      if (!c.result.toBool()) return read;
      take(c.args);
      ++read;
    }
    if (made.failure) {
      std::fprintf(stderr, "reading failed: %s\n", qPrintable(made.failure->description));
      return read;
    }
  }
}

int channel() {
  QElapsedTimer t;
  t.start();
  const com::Object o = reader();
  const qint64 started = t.restart();
  o.put(QStringLiteral("LogType"), 3);
  o.put(QStringLiteral("LookupDescription"), kTrue);
  o.put(QStringLiteral("ElementArraySize"), 100);
  o.put(QStringLiteral("RecordAccountInfo"), kTrue);
  if (!o.call(QStringLiteral("OpenLog")).toBool()) {
    std::fprintf(stderr, "the channel cannot be opened\n");
    return 1;
  }
  const qint64 opened = t.restart();
  const qint64 read = readRecords(o, 1000, [](const QVariantList&) {});
  const qint64 took = t.elapsed();
  o.call(QStringLiteral("CloseLog"));
  std::printf("reader started %lld ms, log opened %lld ms, %lld records read %lld ms: open and 1000 records %lld ms (target 300)\n",
              static_cast<long long>(started), static_cast<long long>(opened), static_cast<long long>(read), static_cast<long long>(took),
              static_cast<long long>(opened + took));
  return read == 1000 ? 0 : 1;
}

int exportFile(const QString& file) {
  const com::Object o = reader();
  o.put(QStringLiteral("LookupDescription"), kTrue);
  o.put(QStringLiteral("ElementArraySize"), 100);
  o.put(QStringLiteral("RecordAccountInfo"), kTrue);
  o.put(QStringLiteral("SeekMostRecent"), qint16(0));   // oldest first, in the file's order
  o.put(QStringLiteral("ReadingBackup"), kTrue);
  o.put(QStringLiteral("EVTFileName"), file);
  if (!o.call(QStringLiteral("OpenLog")).toBool()) {
    std::fprintf(stderr, "%s cannot be opened\n", qPrintable(file));
    return 1;
  }
  std::string line;
  readRecords(o, 0, [&](const QVariantList& fields) {
    line = fields.value(0).toString().toStdString();
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
  });
  o.call(QStringLiteral("CloseLog"));
  return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  const bool exporting = args.size() == 4 && args[1] == QLatin1String("export");
  if (!exporting && !(args.size() == 3 && args[1] == QLatin1String("channel"))) {
    std::fprintf(stderr, "usage: spanlog_bench channel WORLD | export WORLD FILE\n");
    return 2;
  }
  if (!openWorld(args[2])) return 1;
  int result = 1;
  try {
    result = exporting ? exportFile(args[3]) : channel();
  } catch (const com::Error& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.description));
  }
  platform::world::close();
  return result;
}
