/*
 * Tracks the current console context as a stack: a new context becomes current and its destructor
 * brings back the one before, so contexts must be destroyed in reverse order.
 */
#include "startup-settings/consolecontext.h"

#include "main-window/frmmain.h"

namespace {

ConsoleContext* current = nullptr;

}  // namespace

ConsoleContext::ConsoleContext() : previous_(current) { current = this; }

ConsoleContext::~ConsoleContext() {
  mainWindow_.reset();   // its unload may still read the context
  current = previous_;
}

frmMain& ConsoleContext::MainWindow() {
  if (!mainWindow_) mainWindow_ = std::make_unique<frmMain>();
  return *mainWindow_;
}

ConsoleContext& console() {
  Q_ASSERT(current);
  return *current;
}
