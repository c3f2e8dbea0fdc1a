// libFuzzer target: a saved channel log (.evtx) read and rendered from any
// bytes, through each record's tree and straight from its template.
#include "platform/wevt/evtxfile.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  platform::wevt::EvtxFileReader reader;
  if (!reader.open(&buffer)) return 0;
  platform::wevt::EvtxRecord r;
  for (int n = 0; n < 100000 && reader.next(r); ++n) platform::wevt::renderXml(r.event, platform::wevt::XmlStyle::Platform);
  platform::wevt::EvtxFileReader direct;
  if (!direct.open(&buffer)) return 0;
  platform::wevt::EvtxRecordXml x;
  for (int n = 0; n < 100000 && direct.nextXml(x, platform::wevt::XmlStyle::Indented); ++n) {
  }
  return 0;
}
