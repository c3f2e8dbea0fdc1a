// Log information: what EvtGetLogInfo tells of a channel of the world or of
// a saved log file: its times, size, attributes, whether it is full, and its
// record count and oldest record.
#include "platform/wevt/wevt.h"

#include "platform/eventlog/evtqt.h"
#include "platform/wevt/channelbackup_p.h"
#include "platform/wevt/channelstore_p.h"
#include "platform/wevt/evtxfile.h"
#include "platform/wevt/handles_p.h"
#include "platform/world/internal.h"

#include <QDateTime>
#include <QFileInfo>

namespace platform::wevt {

namespace {

constexpr quint32 FILE_ATTRIBUTE_READONLY = 0x1;
constexpr quint32 FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr quint32 kEvtxFull = 0x2;   // file header flags
constexpr quint32 kEvtFull = 0x4;
constexpr quint32 kLogProperties = EvtLogFull + 1;

struct LogObject : EvtObject {
  quint64 count = 0, oldest = 0;
  // A saved file: its facts, read when it is opened.
  QString path;
  store::LogTimes times;
  quint64 size = 0;
  quint32 attributes = FILE_ATTRIBUTE_ARCHIVE;
  bool full = false;
  // A channel of the world: its times, size and fullness are read when asked.
  qint64 channelId = -1;
};

quint64 fileTimeOf(const QDateTime& t) {
  constexpr qint64 kFrom1601 = 116444736000000000LL;   // 100 ns units from 1601 to 1970
  return t.isValid() ? quint64(t.toMSecsSinceEpoch() * 10000 + kFrom1601) : 0;
}

// Whether a saved log's header says it is full.
bool savedLogFull(const QString& path) {
  EvtxFileReader channel;
  if (channel.open(path)) return channel.header().flags & kEvtxFull;
  eventlog::EvtFileReader classic;
  return eventlog::openEvtFile(classic, path) && (classic.header().flags & kEvtFull);
}

Status openSavedLog(const QString& path, LogObject& l) {
  EVT_HANDLE all, number;
  if (EvtQuery({}, path, QStringLiteral("*"), EvtQueryFilePath, all) != ERROR_SUCCESS) return ERROR_FILE_NOT_FOUND;
  EvtCreateRenderContext({QStringLiteral("Event/System/EventRecordID")}, EvtRenderContextValues, number);
  std::vector<EVT_HANDLE> batch;
  bool first = true;
  while (EvtNext(all, 256, batch) == ERROR_SUCCESS)
    for (const EVT_HANDLE& e : batch) {
      std::vector<Value> v;
      EvtRender(number, e, v);
      const quint64 id = v.empty() ? 0 : v.front().integer();
      ++l.count;
      if (first || id < l.oldest) l.oldest = id;
      first = false;
    }
  const QFileInfo file(path);
  const QDateTime born = file.birthTime();
  l.times = {fileTimeOf(born.isValid() ? born : file.lastModified()), fileTimeOf(file.lastRead()), fileTimeOf(file.lastModified())};
  l.size = quint64(file.size());
  if (!(file.permissions() & QFileDevice::WriteOwner)) l.attributes |= FILE_ATTRIBUTE_READONLY;
  l.full = savedLogFull(path);
  return ERROR_SUCCESS;
}

}  // namespace

Status EvtOpenLog(const EVT_HANDLE& session, const QString& path, quint32 flags, EVT_HANDLE& out) {
  if (path.isEmpty() || (flags != EvtOpenChannelPath && flags != EvtOpenFilePath)) return ERROR_INVALID_PARAMETER;
  if (!isSessionOrNone(session)) return ERROR_INVALID_HANDLE;
  auto l = std::make_shared<LogObject>();
  if (flags == EvtOpenFilePath) {
    if (const Status s = openSavedLog(path, *l); s != ERROR_SUCCESS) return s;
    out = l;
    return ERROR_SUCCESS;
  }
  return world::guarded([&]() -> Status {
    const std::optional<qint64> channel = store::findChannel(computerOf(session), path);
    if (!channel) return ERROR_EVT_CHANNEL_NOT_FOUND;
    l->channelId = *channel;
    l->count = store::recordCount(*channel);
    l->oldest = store::oldestRecord(*channel);
    out = l;
    return ERROR_SUCCESS;
  });
}

// A channel's log file holds its events: it was made when the first was
// written and last written with the newest (the world keeps no reads of it,
// so that is also its last access); its size is that of the file its events
// fill; it is full when it keeps old events and has reached its maximum size.
Status EvtGetLogInfo(const EVT_HANDLE& log, quint32 propertyId, Value& out) {
  LogObject* l = as<LogObject>(log);
  if (!l) return ERROR_INVALID_HANDLE;
  if (propertyId >= kLogProperties) return ERROR_INVALID_PARAMETER;
  return world::guarded([&]() -> Status {
    const bool channel = l->channelId >= 0;
    const auto times = [&] { return channel ? store::logTimes(l->channelId) : l->times; };
    const auto size = [&] { return channel ? quint64(channelLogBytes(l->channelId, nullptr).size()) : l->size; };
    switch (propertyId) {
      case EvtLogCreationTime: out = Value::ofInteger(EvtVarTypeFileTime, times().created); break;
      case EvtLogLastAccessTime: out = Value::ofInteger(EvtVarTypeFileTime, times().accessed); break;
      case EvtLogLastWriteTime: out = Value::ofInteger(EvtVarTypeFileTime, times().written); break;
      case EvtLogFileSize: out = Value::ofInteger(EvtVarTypeUInt64, size()); break;
      case EvtLogAttributes: out = Value::ofInteger(EvtVarTypeUInt32, l->attributes); break;
      case EvtLogNumberOfLogRecords: out = Value::ofInteger(EvtVarTypeUInt64, l->count); break;
      case EvtLogOldestRecordNumber: out = Value::ofInteger(EvtVarTypeUInt64, l->oldest); break;
      default: {
        bool full = l->full;
        if (channel) {
          const store::ChannelSettings settings = store::channelSettings(l->channelId);
          full = settings.retention != 0 && size() >= settings.maxSize;
        }
        out = Value::ofInteger(EvtVarTypeBoolean, full ? 1 : 0);
      }
    }
    return ERROR_SUCCESS;
  });
}

}  // namespace platform::wevt
