// corvana-evtdump: prints every record of a saved log, a channel log (.evtx)
// as indented event XML or a classic log (.evt) as field lines, in the export
// form of the reference readers; what was skipped goes to standard error.
// Channel logs are read by the reading core, which needs nothing but the
// standard library.
#include "platform/eventlog/evtfile.h"
#include "platform/wevt/evtxreader.h"
#include "tools/corvana-evtdump/exportform.h"

#include <cstdio>

namespace {

constexpr qsizetype kBlock = 1 << 16;

// Output goes out in blocks of about kBlock bytes.
void write(QByteArray& bytes, qsizetype atLeast = 0) {
  if (bytes.size() < atLeast) return;
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  bytes.resize(0);
}

// False when the file is not a channel log.
bool dumpChannelLog(const char* path) {
  using namespace platform::wevt;
  evtx::FileReader reader;
  if (!reader.open(evtx::fileSource(path))) return false;
  QByteArray out;
  evtx::RecordXml r;
  while (reader.nextXml(r, XmlStyle::Indented)) {
    evtdump::appendChannelExport(out, QStringView(r.xml.data(), qsizetype(r.xml.size())));
    write(out, kBlock);
  }
  write(out);
  for (const std::string& p : reader.problems()) std::fprintf(stderr, "%s\n", p.c_str());
  return true;
}

// False when the file is not a classic log.
bool dumpClassicLog(const char* path) {
  platform::eventlog::EvtFileReader reader;
  if (!reader.open(QString::fromLocal8Bit(path)) || !reader.header().valid) return false;
  QByteArray out;
  platform::eventlog::EventRecord r;
  while (reader.next(r)) {
    evtdump::appendClassicExport(out, r);
    write(out, kBlock);
  }
  write(out);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: corvana-evtdump FILE.evtx|FILE.evt\n");
    return 2;
  }
  if (dumpChannelLog(argv[1]) || dumpClassicLog(argv[1])) return 0;
  std::fprintf(stderr, "corvana-evtdump: %s is not a saved log file\n", argv[1]);
  return 1;
}
