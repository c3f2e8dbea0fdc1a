#include "netcontrol/registration.h"

#include "platform/com/controlregistration.h"

namespace lanbridge {

namespace {

using namespace platform;

com::ClassRegistration classOf(const char* clsid, const char* progId, const char* description, const QString& modulePath) {
  com::ClassRegistration r;
  r.clsid = QString::fromLatin1(clsid);
  r.progId = QString::fromLatin1(progId);
  r.description = QString::fromLatin1(description);
  r.serverPath = modulePath;
  return r;
}

com::ControlRegistration registration(const QString& modulePath) {
  com::ControlRegistration r;
  r.control = classOf(kControlClsid, kControlProgId, "Lanbridge Control", modulePath);
  r.control.typeLib = QString::fromLatin1(kTypeLibId);
  r.control.typeLibName = QStringLiteral("LANBRIDGELib");
  r.propertyPage = classOf(kPropPageClsid, kPropPageProgId, "Lanbridge Property Page", modulePath);
  r.miscStatus = kControlMiscStatus;
  return r;
}

}  // namespace

HRESULT registerServer(const QString& modulePath) { return com::registerControl(registration(modulePath)); }

HRESULT unregisterServer() { return com::unregisterControl(registration(QString())); }

}  // namespace lanbridge
