// A window of this subsystem opened modeless: shown and deleted when it
// closes when its InitForm agreed (ready), deleted at once when it declined.
#pragma once

#include "platform/ui/ui.h"

#include <QWidget>

template <typename Window>
bool showModeless(Window* window, bool ready) {
  window->setAttribute(Qt::WA_DeleteOnClose);
  if (!ready) {
    delete window;
    return false;
  }
  platform::ui::show(*window);
  return true;
}
