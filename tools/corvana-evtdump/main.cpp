// corvana-evtdump: prints every record of a saved log, a channel log (.evtx)
// as indented event XML or a classic log (.evt) as field lines, in the export
// form of the reference readers; what was skipped goes to standard error.
#include "platform/eventlog/evtfile.h"
#include "platform/wevt/evtxfile.h"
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

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: corvana-evtdump FILE.evtx|FILE.evt\n");
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  QByteArray out;
  platform::wevt::EvtxFileReader channel;
  if (channel.open(path)) {
    platform::wevt::EvtxRecordXml r;
    while (channel.nextXml(r, platform::wevt::XmlStyle::Indented)) {
      evtdump::appendChannelExport(out, r.xml);
      write(out, kBlock);
    }
    write(out);
    for (const QString& p : channel.problems()) std::fprintf(stderr, "%s\n", qPrintable(p));
    return 0;
  }
  platform::eventlog::EvtFileReader classic;
  if (classic.open(path) && classic.header().valid) {
    platform::eventlog::EventRecord r;
    while (classic.next(r)) {
      evtdump::appendClassicExport(out, r);
      write(out, kBlock);
    }
    write(out);
    return 0;
  }
  std::fprintf(stderr, "corvana-evtdump: %s is not a saved log file\n", argv[1]);
  return 1;
}
