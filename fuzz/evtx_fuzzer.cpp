// libFuzzer target: a saved channel log (.evtx) read and rendered from any
// bytes, through each record's tree with each chunk read on its own and
// straight from its template with templates shared between chunks, in both
// styles: the two ways must write the same text.
#include "platform/wevt/evtxfile.h"

#include <QBuffer>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  for (const platform::wevt::XmlStyle style : {platform::wevt::XmlStyle::Indented, platform::wevt::XmlStyle::Platform}) {
    QBuffer treeBuffer(&bytes), directBuffer(&bytes);
    treeBuffer.open(QIODevice::ReadOnly);
    directBuffer.open(QIODevice::ReadOnly);
    platform::wevt::EvtxFileReader trees, direct;
    trees.setSharedTemplates(false);
    if (!trees.open(&treeBuffer) || !direct.open(&directBuffer)) return 0;
    platform::wevt::EvtxRecord r;
    platform::wevt::EvtxRecordXml x;
    for (int n = 0; n < 100000; ++n) {
      const bool tree = trees.next(r), written = direct.nextXml(x, style);
      if (tree != written || (tree && (r.recordId != x.recordId || platform::wevt::renderXml(r.event, style) != x.xml))) std::abort();
      if (!tree) break;
    }
  }
  return 0;
}
