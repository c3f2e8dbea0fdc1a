/*
 * Keeps one main window per console context in a shared table, made on first request and deleted
 * by the context's end handler.
 */
#include "console/main-window/mainwindow.h"

#include "console/core/consolecontext.h"
#include "console/main-window/frmmain.h"

#include <QHash>

namespace {

// The loaded main window of each living context.
QHash<const ConsoleContext*, frmMain*>& loaded() {
  static QHash<const ConsoleContext*, frmMain*> windows;
  return windows;
}

}  // namespace

frmMain& MainWindow() {
  ConsoleContext& context = console();
  if (frmMain* window = loaded().value(&context)) return *window;
  auto* window = new frmMain;
  loaded().insert(&context, window);
  // The key is captured because another context may be current by then; take removes the entry
  // before the destructor runs.
  context.atEnd([key = &context] { delete loaded().take(key); });
  return *window;
}

bool isMainWindowLoaded() { return loaded().contains(&console()); }
