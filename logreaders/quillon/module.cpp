// The Quillon module: the Skeinview class factory, its dispatch table and its
// self-registration (application identifier, class, type library).
#include "logreaders/quillon/dispatchtable.h"
#include "logreaders/quillon/skeinview.h"
#include "platform/com/classregistry.h"
#include "platform/com/module.h"
#include "platform/registry/regtools.h"

#include <QObject>

namespace {

using namespace platform;
namespace reg = platform::registry;

// Names the key under AppID and is also the value that the DLL's entry and the class key point to
// it with, so all of them must use this one text.
constexpr const char* kAppId = "{31327310-F084-4021-9378-8B4FD1864C27}";

// The single description of the class for creating, registering and unregistering. Only
// registerServer supplies a real module path; the others pass an empty one.
com::ClassRegistration skeinviewClass(const QString& modulePath) {
  com::ClassRegistration r = com::registrationOf(&Skeinview::staticMetaObject, com::ServerKind::InProcess, modulePath);
  r.typeLib = QStringLiteral("{DB9BA5B2-0B1E-4D3B-81E9-053E9C072D84}");
  r.typeLibName = QStringLiteral("QuillonLib");
  return r;
}

}  // namespace

// The plugin object a host loads and drives through com::Module; it keeps no state of its own.
class QuillonModule : public QObject, public com::Module {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID CORVANA_COM_MODULE_IID)
  Q_INTERFACES(platform::com::Module)

public:
  QObject* createInstance(const QString& clsid) override {
    // The requested identifier is brought to canonical form before comparing; any other class
    // gives nullptr. The object has no parent, so no QObject parent will delete it.
    return com::canonicalClsid(clsid) == skeinviewClass(QString()).clsid ? new Skeinview : nullptr;
  }
  // The qualification is needed: the bare name would find this member and call it without end.
  std::vector<com::ClassDispatch> dispatchTables() const override { return quillon::dispatchTables(); }
  HRESULT registerServer(const QString& modulePath) override {
    const QString app = QStringLiteral("AppID\\") + QString::fromLatin1(kAppId);
    if (reg::writeString(reg::HKEY_CLASSES_ROOT, app, QString(), QStringLiteral("Quillon")) != ERROR_SUCCESS ||
        reg::writeString(reg::HKEY_CLASSES_ROOT, QStringLiteral("AppID\\Quillon.DLL"), QStringLiteral("AppID"), QString::fromLatin1(kAppId)) != ERROR_SUCCESS)
      return SELFREG_E_CLASS;
    // The steps run in order and each needs the one before: application keys, then the class, then
    // the values added below the class key.
    const com::ClassRegistration r = skeinviewClass(modulePath);
    if (const HRESULT hr = com::registerClass(r); hr != S_OK) return hr;
    const QString key = QStringLiteral("CLSID\\") + r.clsid;
    return reg::writeString(reg::HKEY_CLASSES_ROOT, key, QStringLiteral("AppID"), QString::fromLatin1(kAppId)) == ERROR_SUCCESS &&
                   reg::writeString(reg::HKEY_CLASSES_ROOT, key + QStringLiteral("\\Programmable"), QString(), QString()) == ERROR_SUCCESS
               ? S_OK
               : SELFREG_E_CLASS;
  }
  HRESULT unregisterServer() override {
    // If the class cannot be unregistered, the application keys stay, since the class still refers
    // to them.
    if (const HRESULT hr = com::unregisterClass(skeinviewClass(QString())); hr != S_OK) return hr;
    // The results of the deletions are not checked, so keys that are already gone do not make
    // unregistering fail.
    reg::deleteTree(reg::HKEY_CLASSES_ROOT, QStringLiteral("AppID\\Quillon.DLL"));
    reg::deleteTree(reg::HKEY_CLASSES_ROOT, QStringLiteral("AppID\\") + QString::fromLatin1(kAppId));
    return S_OK;
  }
};

#include "module.moc"
