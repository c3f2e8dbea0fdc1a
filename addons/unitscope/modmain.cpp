/*
 * Keeps one set of values per thread, made on first use, and creates or releases the Dirbridge
 * object in it.
 */
#include "addons/unitscope/modmain.h"

#include "platform/outside/dirbridge.h"

namespace unitscope::modMain {

SharedValues& shared() {
  thread_local SharedValues values;
  return values;
}

void CreateDirbridgeObject() { shared().dirbridge = platform::outside::CreateDirbridge(); }

void ReleaseDirbridgeObject() { shared().dirbridge.release(); }

}  // namespace unitscope::modMain
