/*
 * Describes the control and its property page to the platform's class registration, and adds or
 * removes their entries. Both entry points build the description through registration(), so
 * removal names the same classes that registering wrote.
 */
#include "logreaders/logsift/registration.h"

#include "logreaders/logsift/logsift.h"
#include "platform/com/controlregistration.h"

namespace logsift {

namespace {

using namespace platform;

com::ControlRegistration registration(const QString& modulePath) {
  com::ControlRegistration r;
  r.control = com::registrationOf(&CLogsiftCtrl::staticMetaObject, com::ServerKind::InProcess, modulePath);
  r.control.description = QStringLiteral("JQTs Event Log Reader Control");
  r.control.typeLib = QString::fromLatin1(kTypeLibId);
  r.control.typeLibName = QStringLiteral("BrightmoorSoft");
  r.propertyPage = com::registrationOf(&CLogsiftPropPage::staticMetaObject, com::ServerKind::InProcess, modulePath);
  r.propertyPage.description = QStringLiteral("Logsift Property Page");
  r.entries = {{QStringLiteral("Control"), QString()}, {QStringLiteral("ToolboxBitmap32"), QStringLiteral("1")}};
  r.miscStatus = kControlMiscStatus;
  return r;
}

}  // namespace

HRESULT registerServer(const QString& modulePath) { return com::registerControl(registration(modulePath)); }

// The module path is the one part that differs from registering, and removal passes it empty.
HRESULT unregisterServer() { return com::unregisterControl(registration(QString())); }

}  // namespace logsift
