// corvana-evtdump: prints every record of a saved log, a channel log (.evtx)
// as indented event XML or a classic log (.evt) as field lines, in the export
// form of the reference readers; what was skipped goes to standard error.
// Channel logs are read by the reading core, which needs nothing but the
// standard library.
#include "platform/eventlog/evtfile.h"
#include "platform/wevt/evtxreader.h"
#include "tools/corvana-evtdump/exportform.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kBlock = 1 << 16;

// Output goes out in blocks of about kBlock bytes.
void write(std::string& bytes, size_t atLeast = 0) {
  if (bytes.size() < atLeast) return;
  std::fwrite(bytes.data(), 1, bytes.size(), stdout);
  bytes.clear();
}

// False when the file is not a channel log.
bool dumpChannelLog(const char* path) {
  using namespace platform::wevt;
  evtx::FileReader reader;
  if (!reader.open(evtx::fileSource(path))) return false;
  std::string out;
  evtx::RecordXml r;
  while (reader.nextXml(r, XmlStyle::Indented)) {
    evtdump::appendChannelExport(out, r.xml);
    write(out, kBlock);
  }
  write(out);
  for (const std::string& p : reader.problems()) std::fprintf(stderr, "%s\n", p.c_str());
  return true;
}

// False when the file is not a classic log.
bool dumpClassicLog(const char* path) {
  platform::eventlog::EvtFileReader reader;
  if (!reader.open(path) || !reader.header().valid) return false;
  std::string out;
  platform::eventlog::EventRecord r;
  while (reader.next(r)) {
    evtdump::appendClassicExport(out, r);
    write(out, kBlock);
  }
  write(out);
  return true;
}

}  // namespace

constexpr char kUsage[] =
    "usage: corvana-evtdump FILE.evtx|FILE.evt\n"
    "Prints every record of a saved log: a channel log (.evtx) as indented event XML,\n"
    "a classic log (.evt) as field lines. What was skipped goes to standard error.\n";

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 2) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (dumpChannelLog(argv[1]) || dumpClassicLog(argv[1])) return 0;
  std::fprintf(stderr, "corvana-evtdump: %s is not a saved log file\n", argv[1]);
  return 1;
}
