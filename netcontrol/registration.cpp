#include "netcontrol/registration.h"

#include "platform/com/classregistry.h"
#include "platform/registry/regtools.h"

namespace lanbridge {

namespace {

using namespace platform;
namespace reg = platform::registry;

com::ClassRegistration classOf(const char* clsid, const char* progId, const char* description, const QString& modulePath) {
  com::ClassRegistration r;
  r.clsid = QString::fromLatin1(clsid);
  r.progId = QString::fromLatin1(progId);
  r.description = QString::fromLatin1(description);
  r.serverPath = modulePath;
  return r;
}

com::ClassRegistration controlClass(const QString& modulePath) {
  com::ClassRegistration r = classOf(kControlClsid, kControlProgId, "Lanbridge Control", modulePath);
  r.typeLib = QString::fromLatin1(kTypeLibId);
  r.typeLibVersion = QStringLiteral("1.0");
  r.typeLibName = QStringLiteral("LANBRIDGELib");
  return r;
}

com::ClassRegistration propertyPageClass(const QString& modulePath) {
  return classOf(kPropPageClsid, kPropPageProgId, "Lanbridge Property Page", modulePath);
}

// The control's own entries beside the common ones: its version and its
// miscellaneous status (for every aspect, and the content aspect 1).
bool writeControlEntries() {
  const QString key = QStringLiteral("CLSID\\") + QString::fromLatin1(kControlClsid);
  const QString status = QString::number(kControlMiscStatus);
  return reg::writeString(reg::HKEY_CLASSES_ROOT, key + QStringLiteral("\\Version"), QString(), QStringLiteral("1.0")) == ERROR_SUCCESS &&
         reg::writeString(reg::HKEY_CLASSES_ROOT, key + QStringLiteral("\\MiscStatus"), QString(), QStringLiteral("0")) == ERROR_SUCCESS &&
         reg::writeString(reg::HKEY_CLASSES_ROOT, key + QStringLiteral("\\MiscStatus\\1"), QString(), status) == ERROR_SUCCESS;
}

}  // namespace

HRESULT registerServer(const QString& modulePath) {
  if (const HRESULT hr = com::registerClass(controlClass(modulePath)); hr != S_OK) return hr;
  if (!writeControlEntries()) return SELFREG_E_CLASS;
  return com::registerClass(propertyPageClass(modulePath));
}

HRESULT unregisterServer() {
  if (const HRESULT hr = com::unregisterClass(controlClass(QString())); hr != S_OK) return hr;
  return com::unregisterClass(propertyPageClass(QString()));
}

}  // namespace lanbridge
