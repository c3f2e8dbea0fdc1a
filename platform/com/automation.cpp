/*
 * Creates automation objects from the class registry and binds paths through a provider table
 * shared by the whole process. A ProgID is first turned into a class identifier; classServer then
 * tells whether the class lives in a module, loaded and asked for an instance here, or in a local
 * server. GetObject uses the table instead, so a provider has to be registered before its scheme
 * is used.
 */
#include "platform/com/automation.h"

#include "platform/com/classregistry.h"
#include "platform/com/localserver/client_p.h"
#include "platform/com/loader.h"

#include <QHash>
#include <QMutex>

namespace platform::com {

namespace {

Object createInProcess(const QString& clsid, const QString& path) {
  const LoadedModule m = loadModule(path);
  if (!m.module) throw Error::with(m.number, describe(m.number) + QStringLiteral(": ") + m.error, path);
  QObject* object = m.module->createInstance(clsid);
  if (!object)
    throw Error::with(CO_E_SERVER_EXEC_FAILURE, QStringLiteral("%1 does not serve the class %2").arg(path, clsid), path);
  return Object::wrap(object, true);
}

struct Providers {
  QMutex lock;
  QHash<QString, GetObjectProvider> byScheme;   // upper-case scheme
};

Providers& providers() {
  static Providers p;
  return p;
}

}  // namespace

Object CreateObject(const QString& progId) {
  QString clsid;
  if (const HRESULT hr = CLSIDFromProgID(progId, clsid); hr != S_OK)
    throw Error::with(hr, describe(hr) + QStringLiteral(": ") + progId);
  return CreateObjectByClsid(clsid);
}

Object CreateObjectByClsid(const QString& clsid) {
  ClassServer server;
  if (const HRESULT hr = classServer(clsid, server); hr != S_OK)
    throw Error::with(hr, describe(hr) + QStringLiteral(": ") + clsid);
  const QString id = canonicalClsid(clsid);
  return server.kind == ServerKind::InProcess ? createInProcess(id, server.path) : createInLocalServer(id, server.path);
}

void registerGetObjectProvider(const QString& scheme, GetObjectProvider provider) {
  Providers& p = providers();
  QMutexLocker guard(&p.lock);
  p.byScheme.insert(scheme.toUpper(), std::move(provider));
}

Object GetObject(const QString& path) {
  const qsizetype colon = path.indexOf(QLatin1Char(':'));
  GetObjectProvider provider;
  // A path starting with a colon has no scheme and is refused. The provider is copied under the
  // lock and called after its release, so it may itself call GetObject without deadlock.
  if (colon > 0) {
    Providers& p = providers();
    QMutexLocker guard(&p.lock);
    provider = p.byScheme.value(path.left(colon).toUpper());
  }
  if (!provider) throw Error::with(MK_E_SYNTAX, QStringLiteral("Invalid syntax: %1").arg(path));
  return provider(path);
}

}  // namespace platform::com
