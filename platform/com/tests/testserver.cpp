// The test local server: serves CComTestServer out of process.
#include "platform/com/tests/testobject.h"

#include "platform/com/localserver/server.h"

int main(int argc, char** argv) {
  static const platform::com::ClassFactory classes[] = {platform::com::factoryOf<CComTestServer>(testDispatchTable())};
  return platform::com::runLocalServer(argc, argv, classes);
}
