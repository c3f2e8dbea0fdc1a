// libFuzzer target: a saved classic log (.evt) read whole from any bytes, and
// the bytes read as one record.
#include "platform/eventlog/evtfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* bytes = reinterpret_cast<const char*>(data);
  platform::eventlog::EvtFileReader reader;
  reader.open(bytes, size);
  platform::eventlog::EventRecord r;
  std::uint64_t offset = 0;
  for (int n = 0; n < 100000 && reader.next(r, &offset); ++n) reader.recordAt(offset, r);
  platform::eventlog::parseRecord(bytes, size, r);
  return 0;
}
