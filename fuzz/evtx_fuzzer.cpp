// libFuzzer target: a saved channel log (.evtx) read and rendered from any
// bytes, through each record's tree with each chunk read on its own and
// straight from its template with templates shared between chunks, in both
// styles: the two ways must write the same text. The reading core alone.
#include "platform/wevt/evtxreader.h"

#include <cstdlib>
#include <cstring>

namespace {

using namespace platform::wevt;

class Bytes final : public evtx::ByteSource {
public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(evtx::Size(size)) {}
  evtx::Size size() const override { return size_; }
  bool read(evtx::Size at, char* to, evtx::Size n) override {
    if (at < 0 || n < 0 || at + n > size_) return false;
    std::memcpy(to, data_ + at, size_t(n));
    return true;
  }

private:
  const uint8_t* data_;
  evtx::Size size_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const XmlStyle style : {XmlStyle::Indented, XmlStyle::Platform}) {
    evtx::FileReader trees, direct;
    trees.setSharedTemplates(false);
    if (!trees.open(std::make_unique<Bytes>(data, size)) || !direct.open(std::make_unique<Bytes>(data, size))) return 0;
    evtx::Record r;
    evtx::RecordXml x;
    std::u16string rendered;
    for (int n = 0; n < 100000; ++n) {
      const bool tree = trees.next(r), written = direct.nextXml(x, style);
      if (tree) {
        rendered.clear();
        evtx::appendXml(rendered, r.event, style);
      }
      if (tree != written || (tree && (r.recordId != x.recordId || rendered != x.xml))) std::abort();
      if (!tree) break;
    }
  }
  return 0;
}
