/*
 * Keeps one table from window kind to opener function and routes requests to open a window through
 * it. Code that owns a window registers its opener first with setOpener; a command then fills an
 * ObjectWindowRequest and passes it to open, which looks up the kind and runs the opener on that
 * same request. Answers such as choice therefore come back to the caller in the struct it passed.
 * A kind without an opener ends in false, with a status bar note if the main window is loaded.
 */
#include "console/main-window/objectwindows.h"

#include "console/core/consolecontext.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"

#include <QHash>

namespace {

// A static inside the function is built on first use, so an opener can be registered at any point
// of start-up.
QHash<int, objectwindows::Opener>& openers() {
  static QHash<int, objectwindows::Opener> table;
  return table;
}

}  // namespace

// Both reporter kinds share one name, though each has its own opener. A value outside the
// enumeration gives an empty string.
QString objectWindowName(ObjectWindow kind) {
  switch (kind) {
    case ObjectWindow::User: return QStringLiteral("frmUser");
    case ObjectWindow::Group: return QStringLiteral("frmGroup");
    case ObjectWindow::MachineAccounts: return QStringLiteral("frmAddMachineAccounts");
    case ObjectWindow::Copy: return QStringLiteral("frmCopy");
    case ObjectWindow::AccountModals: return QStringLiteral("frmAccountModals");
    case ObjectWindow::UserTerminal: return QStringLiteral("frmUserTerminal");
    case ObjectWindow::ADUser: return QStringLiteral("frmADUser");
    case ObjectWindow::ADGroup: return QStringLiteral("frmADGroup");
    case ObjectWindow::ADComputer: return QStringLiteral("frmADComputer");
    case ObjectWindow::ADContact: return QStringLiteral("frmADContact");
    case ObjectWindow::ADShare: return QStringLiteral("frmADShare");
    case ObjectWindow::ADPrinter: return QStringLiteral("frmADPrinter");
    case ObjectWindow::ADObjectSelector: return QStringLiteral("frmADObjectSelector");
    case ObjectWindow::GPOLinks: return QStringLiteral("frmGPOLinks");
    case ObjectWindow::AuditPolicy: return QStringLiteral("frmAuditPolicy");
    case ObjectWindow::AppSettings: return QStringLiteral("frmAppSettings");
    case ObjectWindow::AddOnManager: return QStringLiteral("frmAddOnManager");
    case ObjectWindow::About: return QStringLiteral("frmStartup");
    case ObjectWindow::Reporter:
    case ObjectWindow::ReporterPreset: return QStringLiteral("frmReporter");
    case ObjectWindow::EventChooser: return QStringLiteral("frmEventChooser");
    case ObjectWindow::QueryTool: return QStringLiteral("frmQueryTool");
  }
  return QString();
}

namespace objectwindows {

// A second registration for a kind replaces the first, and an empty opener takes the kind out, so
// the table never holds a function that cannot be called.
void setOpener(ObjectWindow kind, Opener opener) {
  if (opener) openers().insert(int(kind), std::move(opener));
  else openers().remove(int(kind));
}

bool hasOpener(ObjectWindow kind) { return openers().contains(int(kind)); }

void resetOpeners() { openers().clear(); }

bool open(ObjectWindowRequest& request) {
  const auto found = openers().constFind(int(request.kind));
  if (found != openers().constEnd()) {
    const Opener opener = *found;  // a copy: the opener may register others while it runs
    return opener(request);
  }
  if (isMainWindowLoaded())
    MainWindow().SetStatusText(objectWindowName(request.kind) + QStringLiteral(" is not available in this version."), true);
  return false;
}

// The request is local, so whatever the opener writes into it is dropped and just the shown or not
// shown answer is returned.
bool openReporterPreset(const QString& itemKey, int category) {
  ObjectWindowRequest request;
  request.kind = ObjectWindow::ReporterPreset;
  request.modal = true;
  request.adsPath = itemKey;
  request.reportCategory = category;
  return open(request);
}

}  // namespace objectwindows
