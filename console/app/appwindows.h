// The application's own windows as the main window opens them: through the
// openers of console/main-window/objectwindows.h, registered once at start-up.
#pragma once

namespace app {

// Registers the preferences, the add-on manager, the about box and the
// report preset.
void registerWindows();

}  // namespace app
