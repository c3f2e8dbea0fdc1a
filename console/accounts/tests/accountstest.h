// A console on a small world for the account dialog tests: the world from a
// fixture of this folder, a fresh console context whose Lanbridge control is
// the control itself, and the QApplication the windows need.
#pragma once

#include "console/core/consolecontext.h"

#include "testsupport/testsupport.h"

#include <memory>

namespace accountstest {

// The path of a fixture of this folder's fixtures/.
QString fixture(const char* name);

class Console {
public:
  explicit Console(const char* fixtureName);
  ~Console();

  std::unique_ptr<test::World> world;
  std::unique_ptr<ConsoleContext> context;
};

}  // namespace accountstest
