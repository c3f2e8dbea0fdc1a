// The console of the main window's and the account windows' benchmarks: a
// fresh console context on the open world whose Lanbridge control is the
// control itself, on a Windows 2000 or later host that asks the
// directory-services component for a domain's names, every domain offered.
#pragma once

#include "console/core/consolecontext.h"
#include "console/main-window/mainwindow.h"

#include <QString>

#include <functional>

class frmMain;

class BenchConsole {
public:
  // Opens the world file and registers the directory query provider in it;
  // false (after saying why) when it cannot.
  static bool openWorld(const QString& path);

  // The context alone; its main window loads on first use.
  BenchConsole();
  // The main window shown offscreen with the domain chosen (showWithDomain),
  // its events processed.
  explicit BenchConsole(const QString& domain);

  ConsoleContext& context() { return context_; }
  frmMain& window() { return MainWindow(); }
  // Makes the directory domain current as choosing it makes it, without
  // asking the network: the chooser holds it alone.
  void useDirectoryDomain(const QString& domain, const QString& dn);

private:
  ConsoleContext context_;
};

// Shows the context's main window offscreen with the domain chosen as the
// user chooses it, and every category offered.
void showWithDomain(ConsoleContext& context, const QString& domain);

// The benchmarks' command line, "build|STEP DIR": builds the benchmark's
// world in DIR, or measures STEP on it and closes the world it opened. Runs
// the application around it; 2 after the usage line when the arguments are
// not that.
int benchMain(int argc, char* argv[], const char* usage, const std::function<int(const QString& dir)>& build,
              const std::function<int(const QString& step, const QString& dir)>& measure);
