// libFuzzer target: a saved classic log (.evt) read whole from any bytes.
#include "platform/eventlog/evtfile.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  platform::eventlog::EvtFileReader reader;
  reader.open(&buffer);
  platform::eventlog::EventRecord r;
  quint64 offset = 0;
  for (int n = 0; n < 100000 && reader.next(r, &offset); ++n) reader.recordAt(offset, r);
  platform::eventlog::parseRecord(bytes, r);
  return 0;
}
