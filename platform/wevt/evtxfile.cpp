/*
 * Adapts the reading core to Qt: a path or a device becomes a byte source, and the core's records,
 * texts and messages are converted as they are handed out. Each open empties the converted
 * messages, because the core starts its own list anew.
 */
#include "platform/wevt/evtxfile.h"

#include "platform/wevt/evtxconvert_p.h"

#include <QFile>

namespace platform::wevt {

namespace {

class DeviceSource final : public evtx::ByteSource {
public:
  explicit DeviceSource(QIODevice* device) : device_(device), size_(device->size()) {}
  evtx::Size size() const override { return size_; }
  // A short read counts as a failure, as the byte source's contract asks.
  bool read(evtx::Size at, char* to, evtx::Size n) override { return device_->seek(at) && device_->read(to, n) == n; }

private:
  QIODevice* device_;
  evtx::Size size_;   // taken once: asking a file costs a system call
};

bool taken(evtx::Record& from, EvtxRecord& out) {
  out.recordId = from.recordId;
  out.writtenTime = from.writtenTime;
  out.event = fromCore(from.event);
  return true;
}

}  // namespace

bool EvtxFileReader::open(const QString& path) {
  problems_.clear();
  return core_.open(evtx::fileSource(QFile::encodeName(path).constData()));
}

bool EvtxFileReader::open(QIODevice* device) {
  problems_.clear();
  return core_.open(std::make_unique<DeviceSource>(device));
}

bool EvtxFileReader::next(EvtxRecord& out, qint64* chunk, qsizetype* offset) {
  evtx::Record r;
  evtx::Size c = 0, o = 0;
  if (!core_.next(r, &c, &o)) return false;
  if (chunk) *chunk = c;
  if (offset) *offset = o;
  return taken(r, out);
}

bool EvtxFileReader::nextXml(EvtxRecordXml& out, XmlStyle style) {
  evtx::RecordXml x;
  if (!core_.nextXml(x, style)) return false;
  out.recordId = x.recordId;
  out.writtenTime = x.writtenTime;
  // The core's text is a view into a buffer it reuses, so it is copied here.
  out.xml = qString(x.xml);
  return true;
}

bool EvtxFileReader::recordAt(qint64 chunk, qsizetype offset, EvtxRecord& out) {
  evtx::Record r;
  return core_.recordAt(chunk, offset, r) && taken(r, out);
}

const QStringList& EvtxFileReader::problems() const {
  const std::vector<std::string>& all = core_.problems();
  // Only messages not converted yet are added: with 2 held here and 5 in the core, those at 2, 3
  // and 4 follow.
  for (size_t i = size_t(problems_.size()); i < all.size(); ++i) problems_ << QString::fromStdString(all[i]);
  return problems_;
}

}  // namespace platform::wevt
