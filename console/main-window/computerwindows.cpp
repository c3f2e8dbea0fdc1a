/*
 * Keeps a table from operation code to opener function and dispatches each window request through
 * it. Windows register with setOpener, and open looks the code up, passes the request on and
 * returns the opener's answer. The table is shared by the whole process and has no lock, so calls
 * must not overlap between threads.
 */
#include "console/main-window/computerwindows.h"

#include "console/core/consolecontext.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"

#include <QHash>

namespace {

// Built on first use, so an opener can be registered even during static initialisation.
QHash<int, computerwindows::Opener>& openers() {
  static QHash<int, computerwindows::Opener> table;
  return table;
}

}  // namespace

namespace computerwindows {

// A second opener for the same code replaces the first, and an empty function removes the entry,
// so open never meets an opener it cannot call.
void setOpener(qint16 code, Opener opener) {
  if (opener) openers().insert(code, std::move(opener));
  else openers().remove(code);
}

bool hasOpener(qint16 code) { return openers().contains(code); }

void resetOpeners() { openers().clear(); }

bool open(ComputerWindowRequest& request) {
  const auto found = openers().constFind(request.code);
  if (found != openers().constEnd()) {
    const Opener opener = *found;  // a copy: the opener may register others while it runs
    return opener(request);
  }
  if (isMainWindowLoaded())
    MainWindow().SetStatusText(QStringLiteral("Operation ") + QString::number(request.code) +
                                             QStringLiteral(" is not available in this version."),
                                         true);
  return true;
}

}  // namespace computerwindows
