// Spanlog: the local server of the ELWrapper2 reader object.
#include "logreaders/spanlog/dispatchtable.h"
#include "logreaders/spanlog/elwrapper2.h"
#include "platform/com/localserver/server.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  static const platform::com::ClassFactory classes[] = {platform::com::factoryOf<ELWrapper2>(spanlog::elWrapper2Dispatch())};
  return platform::com::runLocalServer(argc, argv, classes);
}
