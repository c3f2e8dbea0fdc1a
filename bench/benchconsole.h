// A console for the main window's benchmarks: a fresh console context on the
// open world whose Lanbridge control is the control itself, its main window
// shown offscreen with one domain chosen and every category offered.
#pragma once

#include "startup-settings/consolecontext.h"

#include <QString>

class frmMain;

class BenchConsole {
public:
  // Opens the world file and registers the directory query provider in it;
  // false (after saying why) when it cannot.
  static bool openWorld(const QString& path);
  explicit BenchConsole(const QString& domain);
  frmMain& window() { return window_; }

private:
  ConsoleContext context_;
  frmMain& window_;
};
