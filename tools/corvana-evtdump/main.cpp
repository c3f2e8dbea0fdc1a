// corvana-evtdump: prints every record of a saved channel log (.evtx) as
// indented event XML, one blank line after each, and what was skipped on
// standard error; the form the reference comparison script compares.
#include "platform/wevt/evtxfile.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: corvana-evtdump FILE.evtx\n");
    return 2;
  }
  platform::wevt::EvtxFileReader reader;
  if (!reader.open(QString::fromLocal8Bit(argv[1]))) {
    std::fprintf(stderr, "corvana-evtdump: %s is not a channel log file\n", argv[1]);
    return 1;
  }
  platform::wevt::EvtxRecord r;
  while (reader.next(r)) std::fputs((platform::wevt::renderXml(r.event, platform::wevt::XmlStyle::Indented) + QStringLiteral("\n\n")).toUtf8().constData(), stdout);
  for (const QString& p : reader.problems()) std::fprintf(stderr, "%s\n", qPrintable(p));
  return 0;
}
