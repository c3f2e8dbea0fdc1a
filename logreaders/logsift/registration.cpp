#include "logreaders/logsift/registration.h"

#include "logreaders/logsift/logsift.h"
#include "platform/com/classregistry.h"
#include "platform/registry/regtools.h"

namespace logsift {

namespace {

using namespace platform;
namespace reg = platform::registry;

com::ClassRegistration controlClass(const QString& modulePath) {
  com::ClassRegistration r = com::registrationOf(&CLogsiftCtrl::staticMetaObject, com::ServerKind::InProcess, modulePath);
  r.description = QStringLiteral("JQTs Event Log Reader Control");
  r.typeLib = QString::fromLatin1(kTypeLibId);
  r.typeLibVersion = QStringLiteral("1.0");
  r.typeLibName = QStringLiteral("BrightmoorSoft");
  return r;
}

com::ClassRegistration propertyPageClass(const QString& modulePath) {
  com::ClassRegistration r = com::registrationOf(&CLogsiftPropPage::staticMetaObject, com::ServerKind::InProcess, modulePath);
  r.description = QStringLiteral("Logsift Property Page");
  return r;
}

bool writeControlEntries() {
  const QString key = QStringLiteral("CLSID\\") + QString::fromLatin1(kControlClsid);
  return reg::writeString(reg::HKEY_CLASSES_ROOT, key + QStringLiteral("\\Version"), QString(), QStringLiteral("1.0")) == ERROR_SUCCESS &&
         reg::writeString(reg::HKEY_CLASSES_ROOT, key + QStringLiteral("\\Control"), QString(), QString()) == ERROR_SUCCESS &&
         reg::writeString(reg::HKEY_CLASSES_ROOT, key + QStringLiteral("\\ToolboxBitmap32"), QString(), QStringLiteral("1")) == ERROR_SUCCESS &&
         reg::writeString(reg::HKEY_CLASSES_ROOT, key + QStringLiteral("\\MiscStatus"), QString(), QStringLiteral("0")) == ERROR_SUCCESS &&
         reg::writeString(reg::HKEY_CLASSES_ROOT, key + QStringLiteral("\\MiscStatus\\1"), QString(), QString::number(kControlMiscStatus)) == ERROR_SUCCESS;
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

}  // namespace logsift
