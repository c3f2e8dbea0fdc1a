/*
 * Tracks the current engine of each thread: constructing an Engine makes it current and remembers
 * the one before, destroying it brings that one back. Engines of a thread must therefore end in
 * the reverse order of their creation, on that same thread. Whether a display exists is shared by
 * the whole process.
 */
#include "reporter/engine.h"

#include "reporter/progress/frmmain.h"

#include "platform/ui/ui.h"

#include <QCoreApplication>

namespace reporter {

namespace {
thread_local Engine* current = nullptr;
bool displayAvailable = true;
}  // namespace

void setDisplayAvailable(bool available) { displayAvailable = available; }

bool Engine::verbose() const { return settings.OpMode == OM_VERBOSE && displayAvailable; }

Engine::Engine() : endProcess([] { QCoreApplication::quit(); }), previous_(current) { current = this; }

Engine::~Engine() {
  // The pointer is null when the window was never loaded or is already gone, and deleting null
  // does nothing.
  delete progress_.data();
  current = previous_;
}

frmMain& Engine::progressWindow() {
  if (progress_.isNull()) progress_ = new frmMain(*this);
  return *progress_;
}

int Engine::MsgBox(const QString& text, int flags) const { return platform::ui::MsgBox(text, flags, kAppTitle); }

Engine& engine() {
  Q_ASSERT(current);
  return *current;
}

}  // namespace reporter
