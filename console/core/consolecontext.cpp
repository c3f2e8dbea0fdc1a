/*
 * Keeps the current context in a chain linked through previous_, so contexts must end in the
 * reverse order of their making.
 */
#include "console/core/consolecontext.h"

namespace {

ConsoleContext* current = nullptr;

}  // namespace

ConsoleContext::ConsoleContext() : previous_(current) { current = this; }

ConsoleContext::~ConsoleContext() {
  while (!endings_.empty()) {
    // The ending leaves the list before it runs, so an ending may itself call atEnd and the loop
    // still reaches the new one.
    const std::function<void()> ending = std::move(endings_.back());
    endings_.pop_back();
    ending();
  }
  current = previous_;
}

void ConsoleContext::atEnd(std::function<void()> ending) { endings_.push_back(std::move(ending)); }

ConsoleContext& console() {
  Q_ASSERT(current);
  return *current;
}
