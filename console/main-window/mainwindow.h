// The console's main window: loaded (constructed, which runs its load
// procedure) the first time it is asked for, kept with the current console
// context and unloaded when that context ends, before the rest of it.
// Start-up (console/app) is what loads it in the program; a window that
// needs it asks here and never holds on to it.
#pragma once

class frmMain;

frmMain& MainWindow();
bool isMainWindowLoaded();
