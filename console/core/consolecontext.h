// The console's program-wide state, owned by one ConsoleContext. The program
// makes one in main(); a test makes a fresh one on the world it built. While
// a context lives it is the current one (console()); contexts nest, the
// newest being current, and the previous one comes back when it ends.
//
// What lives here, by subsystem:
//   settings  the values of the product key (settings.h), read by
//             modMain::LoadSettings;
//   host      facts about the console's own machine, set once by modMain::Main;
//   menus     the tables behind the Tools, add-on and Wizards menus.
// The current-domain context (domain cache, current domain and controller,
// ConsoleDomainType, SingleComputerMode...) is the field `domain`
// (console/core/domaincontext.h). The context knows no window: the main
// window (console/main-window/mainwindow.h) and whatever else of the floors
// above must end with the context hand it an ending (atEnd).
#pragma once

#include "console/core/menutables.h"
#include "console/core/settings.h"

#include "console/core/domaincontext.h"
#include "platform/com/object.h"

#include <QList>

#include <functional>
#include <vector>

// Facts about the console's own machine, set once at start-up, and the
// controls every module reaches.
struct HostContext {
  bool HostIsWin2000OrLater = false;
  bool HostIsVistaOrLater = false;
  platform::com::Object DirbridgeObject;   // only when HostIsWin2000OrLater
  // The main window's Lanbridge control, set by the main window's load: how
  // every module and window reaches the network management calls.
  platform::com::Object NetX;
};

class ConsoleContext {
public:
  ConsoleContext();
  ~ConsoleContext();
  ConsoleContext(const ConsoleContext&) = delete;
  ConsoleContext& operator=(const ConsoleContext&) = delete;

  Settings settings;
  DomainContext domain;
  HostContext host;
  MenuTables menus;
  // The categories the chooser offers: the ObjectViewMask bits whose flag is
  // on, as modMain::LoadViewFlags last read them.
  qint32 ViewFlags = 0;

  // Windows of other subsystems that start-up and the preferences open,
  // set by those subsystems; an empty one is skipped.
  std::function<void()> ShowLoadConfiguration;    // the first-run configuration dialog, modal
  // The report front-end, modal, on the selected objects only, with the
  // given computer-data boxes ticked and the others cleared.
  std::function<void(const QList<int>& boxes)> ShowReporterPreset;
  // Rebuilds the main window's category chooser from the view flags and
  // selects its second entry (after the preferences change the flags).
  std::function<void()> RefreshCategoryChooser;

  // Runs `ending` when the context ends, before anything of the context is
  // gone (the newest first): a window kept with the context unloads there,
  // and its unload may still read the context.
  void atEnd(std::function<void()> ending);

private:
  std::vector<std::function<void()>> endings_;
  ConsoleContext* previous_;
};

// The current context. Only valid while one lives.
ConsoleContext& console();
