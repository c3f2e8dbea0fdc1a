// Spanlog: the local server of the ELWrapper2 reader object.
#include "logreaders/spanlog/dispatchtable.h"
#include "logreaders/spanlog/elwrapper2.h"
#include "platform/com/localserver/server.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
  // Every record's time is turned into local time; with TZ unset the C
  // library looks at the zone file again for each one. The zone the
  // computer has when the reader starts is read once instead.
  if (qEnvironmentVariableIsEmpty("TZ")) qputenv("TZ", ":/etc/localtime");
  QCoreApplication app(argc, argv);
  static const platform::com::ClassFactory classes[] = {platform::com::factoryOf<ELWrapper2>(spanlog::elWrapper2Dispatch())};
  return platform::com::runLocalServer(argc, argv, classes);
}
