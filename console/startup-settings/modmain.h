// The console's start-up.
#pragma once

#include "main-window/frmmain.h"

#include <QStringList>

#include <memory>

namespace modMain {

// Starts the console: reads the command line (the arguments after the
// program name), opens the world and shows the main window. On failure it
// tells the user why in a message box and returns no window.
std::unique_ptr<frmMain> Main(const QStringList& arguments);

}  // namespace modMain
