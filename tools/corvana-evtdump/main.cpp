// corvana-evtdump: prints every record of a saved log, a channel log (.evtx)
// as indented event XML or a classic log (.evt) as field lines, in the export
// form of the reference readers; what was skipped goes to standard error.
#include "platform/eventlog/evtfile.h"
#include "platform/wevt/evtxfile.h"
#include "tools/corvana-evtdump/exportform.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

constexpr qsizetype kBlock = 1 << 16;

void print(const QString& text) { std::fputs(text.toUtf8().constData(), stdout); }

void write(QByteArray& bytes) {
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
  bytes.resize(0);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: corvana-evtdump FILE.evtx|FILE.evt\n");
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  platform::wevt::EvtxFileReader channel;
  if (channel.open(path)) {
    platform::wevt::EvtxRecordXml r;
    QByteArray out;   // written in blocks
    while (channel.nextXml(r, platform::wevt::XmlStyle::Indented)) {
      out += evtdump::channelExportText(r.xml).toUtf8();
      if (out.size() >= kBlock) write(out);
    }
    write(out);
    for (const QString& p : channel.problems()) std::fprintf(stderr, "%s\n", qPrintable(p));
    return 0;
  }
  platform::eventlog::EvtFileReader classic;
  if (classic.open(path) && classic.header().valid) {
    platform::eventlog::EventRecord r;
    while (classic.next(r)) print(evtdump::classicExportText(r));
    return 0;
  }
  std::fprintf(stderr, "corvana-evtdump: %s is not a saved log file\n", argv[1]);
  return 1;
}
