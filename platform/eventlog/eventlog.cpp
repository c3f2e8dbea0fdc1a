#include "platform/eventlog/eventlog.h"

#include "platform/eventlog/computerfiles.h"
#include "platform/eventlog/evtfile.h"
#include "platform/eventlog/logbackup_p.h"
#include "platform/eventlog/logstore_p.h"
#include "platform/world/internal.h"

#include <QFile>
#include <QHash>

#include <algorithm>

namespace platform::eventlog {

struct EventLogHandle {
  // A live log of the world.
  qint64 logId = -1;
  world::Target computer;
  // A saved file: the records' numbers and offsets in file order.
  QByteArray fileBytes;
  EvtFileReader reader;
  std::vector<quint32> numbers;
  std::vector<std::uint64_t> offsets;
  QHash<quint32, qsizetype> positionOf;
  // Sequential reading: the last record read.
  bool positioned = false;
  quint32 lastRead = 0;
  // The live log's records that the last read went through, encoded, in its
  // direction (the one that did not fit among them): a read that starts
  // among them takes them from here instead of from the store again, while
  // the world stays as it was then.
  struct LastRead {
    quint64 world = 0;
    bool forwards = true;
    std::vector<std::pair<quint32, std::string>> records;   // record number, encoded record
  } last;

  bool live() const { return logId >= 0; }
};

void EventLogClose::operator()(EventLogHandle* h) const { delete h; }

namespace {

// Records to offer one read at most: enough to fill any buffer the platform allows.
constexpr int kBatch = 256;

// A record handed to a read: its number and its bytes; answers false when
// the read wants no more.
using Take = std::function<bool(quint32 number, const std::string& bytes)>;

// The records of a saved file from index position p on, handed to take
// until it answers false (kBatch at most).
void fileRecords(EventLogHandle& h, qsizetype p, bool forwards, const Take& take) {
  for (int n = 0; p >= 0 && p < qsizetype(h.numbers.size()) && n < kBatch; p += forwards ? 1 : -1) {
    EventRecord r;
    if (!h.reader.recordAt(h.offsets[size_t(p)], r)) continue;
    ++n;
    if (!take(r.recordNumber, encodeRecord(r))) return;
  }
}

// The records of a live log from number from on (itself included) in the
// direction asked, handed to take until it answers false: those the last
// read went through first, when from is among them, then the store's.
void liveRecords(EventLogHandle& h, quint32 from, bool forwards, const Take& take) {
  EventLogHandle::LastRead& last = h.last;
  const quint64 world = world::changeCounter();
  std::vector<std::pair<quint32, std::string>> seen;
  if (last.world == world && last.forwards == forwards) {
    auto it = std::find_if(last.records.begin(), last.records.end(), [from](const auto& r) { return r.first == from; });
    for (; it != last.records.end(); ++it) {
      const bool more = take(it->first, it->second);
      seen.push_back(std::move(*it));
      if (!more) {
        last.records = std::move(seen);
        return;
      }
    }
  }
  quint32 next = from;
  if (!seen.empty()) {
    const quint32 n = seen.back().first;
    if (n == (forwards ? 0xFFFFFFFFu : 0u)) return;
    next = forwards ? n + 1 : n - 1;
  }
  store::readRecords(h.logId, next, forwards, kBatch, [&](const EventRecord& r) {
    seen.emplace_back(r.recordNumber, encodeRecord(r));
    return take(seen.back().first, seen.back().second);
  });
  last = {world, forwards, std::move(seen)};
}

Status indexFile(EventLogHandle& h) {
  h.reader.open(h.fileBytes.constData(), size_t(h.fileBytes.size()));
  if (!h.reader.header().valid) return ERROR_EVENTLOG_FILE_CORRUPT;
  EventRecord r;
  std::uint64_t offset = 0;
  while (h.reader.next(r, &offset)) {
    if (h.positionOf.contains(r.recordNumber)) continue;
    h.positionOf.insert(r.recordNumber, qsizetype(h.numbers.size()));
    h.numbers.push_back(r.recordNumber);
    h.offsets.push_back(offset);
  }
  return ERROR_SUCCESS;
}

}  // namespace

Status OpenEventLog(const QString& server, const QString& sourceName, EventLog& out) {
  return world::guarded([&]() -> Status {
    world::Target t;
    if (const Status s = world::reach(server, "OpenEventLog", t); s != ERROR_SUCCESS) return s;
    std::optional<qint64> log = store::findClassicLog(t, sourceName);
    if (!log) log = store::findClassicLog(t, QStringLiteral("Application"));
    if (!log) return ERROR_FILE_NOT_FOUND;
    auto h = EventLog(new EventLogHandle);
    h->logId = *log;
    h->computer = t;
    out = std::move(h);
    return ERROR_SUCCESS;
  });
}

Status OpenBackupEventLog(const QString& server, const QString& fileName, EventLog& out) {
  return world::guarded([&]() -> Status {
    auto h = EventLog(new EventLogHandle);
    QFile host(fileName);
    if (server.isEmpty() && QFile::exists(fileName) && host.open(QIODevice::ReadOnly)) {
      h->fileBytes = host.readAll();
    } else {
      QString path = fileName;
      if (!server.isEmpty() && !fileName.startsWith(QLatin1String("\\\\"))) {
        if (fileName.size() < 3 || fileName[1] != QLatin1Char(':')) return ERROR_FILE_NOT_FOUND;
        path = QStringLiteral("\\\\") + world::bareName(server) + QLatin1Char('\\') + fileName.left(1) + QStringLiteral("$\\") + fileName.mid(3);
      }
      const Status s = readComputerFile(path, "OpenBackupEventLog", h->fileBytes);
      if (s == ERROR_INVALID_NAME || s == ERROR_BAD_NET_NAME) return ERROR_FILE_NOT_FOUND;
      if (s != ERROR_SUCCESS) return s;
    }
    if (const Status s = indexFile(*h); s != ERROR_SUCCESS) return s;
    out = std::move(h);
    return ERROR_SUCCESS;
  });
}

Status ReadEventLog(const EventLog& log, quint32 flags, quint32 recordOffset, QByteArray& buffer, quint32 bufferSize,
                    quint32& bytesRead, quint32& minNumberOfBytesNeeded) {
  if (!log) return ERROR_INVALID_HANDLE;
  const bool seek = flags & EVENTLOG_SEEK_READ, sequential = flags & EVENTLOG_SEQUENTIAL_READ;
  const bool forwards = flags & EVENTLOG_FORWARDS_READ, backwards = flags & EVENTLOG_BACKWARDS_READ;
  if (seek == sequential || forwards == backwards || (flags & ~0xFu)) return ERROR_INVALID_PARAMETER;
  EventLogHandle& h = *log;
  return world::guarded([&]() -> Status {
    QByteArray out;
    bool any = false;
    Status refused = ERROR_SUCCESS;
    // Each record read is appended while it fits; the records are read only
    // until the buffer is full.
    const auto append = [&](quint32 number, const std::string& bytes) {
      if (!any && seek && h.live() && number != recordOffset) {   // a live log's record must be there
        refused = ERROR_INVALID_PARAMETER;
        return false;
      }
      any = true;
      if (quint64(out.size()) + quint64(bytes.size()) > bufferSize) {
        if (out.isEmpty()) {
          minNumberOfBytesNeeded = quint32(bytes.size());
          refused = ERROR_INSUFFICIENT_BUFFER;
        }
        return false;
      }
      out.append(bytes.data(), qsizetype(bytes.size()));
      h.positioned = true;
      h.lastRead = number;
      return true;
    };
    if (h.live()) {
      if (!h.computer.name.isEmpty()) world::recordCall("ReadEventLog", h.computer.name);
      quint32 from = 0;
      if (seek) from = recordOffset;
      else if (h.positioned) from = forwards ? h.lastRead + 1 : h.lastRead - 1;
      else from = forwards ? 0 : 0xFFFFFFFFu;
      if (!seek && h.positioned && ((forwards && h.lastRead == 0xFFFFFFFFu) || (!forwards && h.lastRead == 0))) return ERROR_HANDLE_EOF;
      liveRecords(h, from, forwards, append);
      if (seek && !any) return ERROR_INVALID_PARAMETER;
    } else {
      qsizetype p = -1;
      if (seek) {
        p = h.positionOf.value(recordOffset, -1);
        if (p < 0) return ERROR_INVALID_PARAMETER;
      } else if (h.positioned) {
        p = h.positionOf.value(h.lastRead, -1);
        if (p >= 0) p += forwards ? 1 : -1;
      } else {
        p = forwards ? 0 : qsizetype(h.numbers.size()) - 1;
      }
      fileRecords(h, p, forwards, append);
    }
    if (refused == ERROR_INSUFFICIENT_BUFFER) bytesRead = 0;
    if (refused != ERROR_SUCCESS) return refused;
    if (!any) return ERROR_HANDLE_EOF;
    buffer = out;
    bytesRead = quint32(out.size());
    minNumberOfBytesNeeded = 0;
    return ERROR_SUCCESS;
  });
}

Status GetNumberOfEventLogRecords(const EventLog& log, quint32& out) {
  if (!log) return ERROR_INVALID_HANDLE;
  return world::guarded([&]() -> Status {
    out = log->live() ? store::recordCount(log->logId) : quint32(log->numbers.size());
    return ERROR_SUCCESS;
  });
}

Status GetOldestEventLogRecord(const EventLog& log, quint32& out) {
  if (!log) return ERROR_INVALID_HANDLE;
  return world::guarded([&]() -> Status {
    if (log->live()) out = store::oldestRecord(log->logId);
    else out = log->numbers.empty() ? 0 : *std::min_element(log->numbers.begin(), log->numbers.end());
    return ERROR_SUCCESS;
  });
}

Status BackupEventLog(const EventLog& log, const QString& backupFileName) {
  if (!log || !log->live()) return ERROR_INVALID_HANDLE;
  return world::guarded([&]() -> Status {
    world::recordCall("BackupEventLog", log->computer.name);
    if (const Status s = world::injectedFault("BackupEventLog", log->computer.name); s != ERROR_SUCCESS) return s;
    return saveLogBackup(log->computer, backupFileName, [&] {
      if (std::optional<QByteArray> channel = channelBackup(log->computer, log->logId)) return *channel;
      std::vector<EventRecord> records;
      store::eachRecord(log->logId, [&](const EventRecord& r) { records.push_back(r); });
      return QByteArray::fromStdString(evtFileBytes(records));
    });
  });
}

Status ClearEventLog(const EventLog& log, const QString& backupFileName) {
  if (!log || !log->live()) return ERROR_INVALID_HANDLE;
  if (!backupFileName.isEmpty())
    if (const Status s = BackupEventLog(log, backupFileName); s != ERROR_SUCCESS) return s;
  return world::guarded([&]() -> Status {
    world::recordCall("ClearEventLog", log->computer.name);
    store::clearRecords(log->logId);
    return ERROR_SUCCESS;
  });
}

Status CloseEventLog(EventLog& log) {
  if (!log) return ERROR_INVALID_HANDLE;
  log.reset();
  return ERROR_SUCCESS;
}

}  // namespace platform::eventlog
