/*
 * Serves a list of class factories: finds the one for a CLSID, collects their dispatch tables and
 * registers or removes them in list order. The free functions do the work for any server's list,
 * and FactoryModule applies them to its own as an in-process server.
 */
#include "platform/com/factory.h"

namespace platform::com {

QObject* createInstance(std::span<const ClassFactory> classes, const QString& clsid) {
  const QString wanted = canonicalClsid(clsid);
  // Both sides are canonicalised, so spelling differences do not matter. A malformed CLSID becomes
  // empty, and the isEmpty() test keeps such a request from matching a class whose own CLSID is
  // malformed.
  for (const ClassFactory& f : classes)
    if (!wanted.isEmpty() && canonicalClsid(registrationOf(f.metaObject, ServerKind::InProcess, QString()).clsid) == wanted)
      return f.create();
  return nullptr;
}

std::vector<ClassDispatch> dispatchTablesOf(std::span<const ClassFactory> classes) {
  std::vector<ClassDispatch> tables;
  // An empty table is left out because, once declared, it would end dispatchTable()'s search
  // before a base's table is reached.
  for (const ClassFactory& f : classes)
    if (!f.dispatch.empty()) tables.push_back({f.metaObject, f.dispatch});
  return tables;
}

HRESULT registerClasses(std::span<const ClassFactory> classes, ServerKind kind, const QString& serverPath) {
  for (const ClassFactory& f : classes)
    if (const HRESULT hr = registerClass(registrationOf(f.metaObject, kind, serverPath)); hr != S_OK) return hr;
  return S_OK;
}

HRESULT unregisterClasses(std::span<const ClassFactory> classes, ServerKind kind) {
  for (const ClassFactory& f : classes)
    if (const HRESULT hr = unregisterClass(registrationOf(f.metaObject, kind, QString())); hr != S_OK) return hr;
  return S_OK;
}

// The com:: is needed: inside the class the plain name finds only this one-argument member.
QObject* FactoryModule::createInstance(const QString& clsid) { return com::createInstance(classes_, clsid); }

std::vector<ClassDispatch> FactoryModule::dispatchTables() const { return dispatchTablesOf(classes_); }

HRESULT FactoryModule::registerServer(const QString& modulePath) {
  return registerClasses(classes_, ServerKind::InProcess, modulePath);
}

HRESULT FactoryModule::unregisterServer() { return unregisterClasses(classes_, ServerKind::InProcess); }

}  // namespace platform::com
