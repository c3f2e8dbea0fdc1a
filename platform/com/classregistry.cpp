/*
 * Writes, removes and reads the registry entries that tie ProgIDs to class identifiers and classes
 * to their servers, under HKEY_CLASSES_ROOT. registrationOf gathers a class's data from its Qt
 * meta-object, registerClass stores it and unregisterClass takes it out again. CLSIDFromProgID and
 * classServer are the two lookup steps that lead from a name to a server path. Identifiers pass
 * through canonicalClsid first, so keys and comparisons use one spelling.
 */
#include "platform/com/classregistry.h"

#include "platform/registry/regtools.h"
#include "platform/world/world.h"

#include <QMetaClassInfo>
#include <QMetaObject>
#include <QUuid>

namespace platform::com {

namespace reg = platform::registry;

namespace {

const reg::HKEY kRoot = reg::HKEY_CLASSES_ROOT;

QString classInfo(const QMetaObject* cls, const char* name) {
  const int i = cls->indexOfClassInfo(name);
  return i < 0 ? QString() : QString::fromUtf8(cls->classInfo(i).value());
}

// A ProgID is one registry key name: no path separators, 39 characters at most.
bool validProgId(const QString& progId) {
  // 39 characters pass and 40 do not. A leading brace is refused because CLSIDFromProgID reads
  // such text as a class identifier, so a ProgID of that form could never be looked up.
  return !progId.isEmpty() && progId.size() <= 39 && !progId.contains(QLatin1Char('\\')) &&
         !progId.startsWith(QLatin1Char('{'));
}

QString clsidKey(const QString& clsid) { return QStringLiteral("CLSID\\") + clsid; }

// Points progId at clsid (and, for a version-independent one, at curVer).
bool writeProgId(const QString& progId, const QString& description, const QString& clsid, const QString& curVer) {
  if (reg::writeString(kRoot, progId, QString(), description) != ERROR_SUCCESS) return false;
  if (reg::writeString(kRoot, progId + QStringLiteral("\\CLSID"), QString(), clsid) != ERROR_SUCCESS) return false;
  return curVer.isEmpty() || reg::writeString(kRoot, progId + QStringLiteral("\\CurVer"), QString(), curVer) == ERROR_SUCCESS;
}

// Removes progId when it still names clsid.
bool removeProgId(const QString& progId, const QString& clsid) {
  // An empty or invalid ProgID counts as already removed, which lets unregisterClass pass a
  // missing version-independent one.
  if (!validProgId(progId)) return true;
  QString current;
  if (reg::readString(kRoot, progId + QStringLiteral("\\CLSID"), QString(), current) != ERROR_SUCCESS) return true;
  // Another class may have taken the ProgID over; its entry is then left alone and the call still
  // succeeds.
  if (canonicalClsid(current) != clsid) return true;
  return reg::deleteTree(kRoot, progId) == ERROR_SUCCESS;
}

// A key that is not there is as good as deleted, so unregistering twice succeeds.
bool gone(Status s) { return s == ERROR_SUCCESS || s == ERROR_FILE_NOT_FOUND; }

}  // namespace

// Gives the braced, upper-case form, or an empty text for input without braces, malformed input
// and the all-zero identifier. Callers test for empty to detect failure.
QString canonicalClsid(const QString& clsid) {
  const QString t = clsid.trimmed();
  if (!t.startsWith(QLatin1Char('{'))) return QString();
  const QUuid id = QUuid::fromString(t);
  return id.isNull() ? QString() : id.toString(QUuid::WithBraces).toUpper();
}

ClassRegistration registrationOf(const QMetaObject* cls, ServerKind kind, const QString& serverPath) {
  ClassRegistration r;
  r.clsid = classInfo(cls, "CLSID");
  r.progId = classInfo(cls, "ProgID");
  r.versionIndependentProgId = classInfo(cls, "VersionIndependentProgID");
  r.description = classInfo(cls, "Description");
  if (r.description.isEmpty()) r.description = QString::fromLatin1(cls->className());
  r.kind = kind;
  r.serverPath = serverPath;
  r.typeLib = classInfo(cls, "TypeLib");
  // Without this class info the version keeps the value ClassRegistration starts with.
  if (const QString v = classInfo(cls, "TypeLibVersion"); !v.isEmpty()) r.typeLibVersion = v;
  r.typeLibName = classInfo(cls, "TypeLibName");
  return r;
}

HRESULT registerClass(const ClassRegistration& r) {
  const QString clsid = canonicalClsid(r.clsid);
  const bool hasVi = !r.versionIndependentProgId.isEmpty();
  if (clsid.isEmpty() || !validProgId(r.progId) || (hasVi && !validProgId(r.versionIndependentProgId)) ||
      r.serverPath.isEmpty())
    return SELFREG_E_CLASS;
  const QString key = clsidKey(clsid);
  const bool inproc = r.kind == ServerKind::InProcess;
  const QString serverKey = key + (inproc ? QStringLiteral("\\InprocServer32") : QStringLiteral("\\LocalServer32"));
  // This key is deleted below, since classServer tries InprocServer32 first and a leftover one
  // would hide a new local server.
  const QString otherKey = key + (inproc ? QStringLiteral("\\LocalServer32") : QStringLiteral("\\InprocServer32"));
  // The chain stops at the first failure and nothing already written is taken back, so after
  // SELFREG_E_CLASS some entries may remain.
  const bool ok =
      reg::writeString(kRoot, key, QString(), r.description) == ERROR_SUCCESS &&
      reg::writeString(kRoot, key + QStringLiteral("\\ProgID"), QString(), r.progId) == ERROR_SUCCESS &&
      (!hasVi || reg::writeString(kRoot, key + QStringLiteral("\\VersionIndependentProgID"), QString(),
                                  r.versionIndependentProgId) == ERROR_SUCCESS) &&
      reg::writeString(kRoot, serverKey, QString(), r.serverPath) == ERROR_SUCCESS &&
      (!inproc || reg::writeString(kRoot, serverKey, QStringLiteral("ThreadingModel"), r.threadingModel) == ERROR_SUCCESS) &&
      gone(reg::deleteTree(kRoot, otherKey)) &&
      writeProgId(r.progId, r.description, clsid, QString()) &&
      (!hasVi || writeProgId(r.versionIndependentProgId, r.description, clsid, r.progId));
  if (!ok) return SELFREG_E_CLASS;
  if (r.typeLib.isEmpty()) return S_OK;
  const QString libid = canonicalClsid(r.typeLib);
  // By now the class itself is registered; SELFREG_E_TYPELIB speaks only of the library.
  if (libid.isEmpty()) return SELFREG_E_TYPELIB;
  const QString libKey = QStringLiteral("TypeLib\\%1\\%2").arg(libid, r.typeLibVersion);
  const bool libOk =
      reg::writeString(kRoot, key + QStringLiteral("\\TypeLib"), QString(), libid) == ERROR_SUCCESS &&
      reg::writeString(kRoot, libKey, QString(), r.typeLibName) == ERROR_SUCCESS &&
      reg::writeString(kRoot, libKey + QStringLiteral("\\0\\linux64"), QString(), r.serverPath) == ERROR_SUCCESS;
  return libOk ? S_OK : SELFREG_E_TYPELIB;
}

HRESULT unregisterClass(const ClassRegistration& r) {
  const QString clsid = canonicalClsid(r.clsid);
  if (clsid.isEmpty()) return SELFREG_E_CLASS;
  const QString libid = canonicalClsid(r.typeLib);
  // The ProgIDs go first, and a failure there stops the chain before the class key is deleted.
  const bool ok = removeProgId(r.progId, clsid) && removeProgId(r.versionIndependentProgId, clsid) &&
                  gone(reg::deleteTree(kRoot, clsidKey(clsid))) &&
                  (libid.isEmpty() || gone(reg::deleteTree(kRoot, QStringLiteral("TypeLib\\") + libid)));
  return ok ? S_OK : SELFREG_E_CLASS;
}

HRESULT CLSIDFromProgID(const QString& progId, QString& clsid) {
  // Text in braces is only normalised, with no registry read, so it works even when no world is
  // open.
  if (progId.trimmed().startsWith(QLatin1Char('{'))) {
    clsid = canonicalClsid(progId);
    return clsid.isEmpty() ? CO_E_CLASSSTRING : S_OK;
  }
  if (!validProgId(progId)) return CO_E_CLASSSTRING;
  if (!world::isOpen()) return REGDB_E_CLASSNOTREG;
  QString value;
  if (reg::readString(kRoot, progId + QStringLiteral("\\CLSID"), QString(), value) != ERROR_SUCCESS)
    return CO_E_CLASSSTRING;
  clsid = canonicalClsid(value);
  return clsid.isEmpty() ? CO_E_CLASSSTRING : S_OK;
}

HRESULT classServer(const QString& clsid, ClassServer& out) {
  const QString id = canonicalClsid(clsid);
  if (id.isEmpty()) return CO_E_CLASSSTRING;
  if (!world::isOpen()) return REGDB_E_CLASSNOTREG;
  const QString key = clsidKey(id);
  QString path;
  // An in-process server wins when both kinds are present, and an empty path counts as no server.
  if (reg::readString(kRoot, key + QStringLiteral("\\InprocServer32"), QString(), path) == ERROR_SUCCESS && !path.isEmpty()) {
    out.kind = ServerKind::InProcess;
    out.path = path;
    // Cleared before the read, whose result is ignored, so a value left in out by an earlier call
    // does not pass for this class's.
    out.threadingModel.clear();
    reg::readString(kRoot, key + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel"), out.threadingModel);
    return S_OK;
  }
  if (reg::readString(kRoot, key + QStringLiteral("\\LocalServer32"), QString(), path) == ERROR_SUCCESS && !path.isEmpty()) {
    out.kind = ServerKind::Local;
    out.path = path;
    out.threadingModel.clear();
    return S_OK;
  }
  return REGDB_E_CLASSNOTREG;
}

}  // namespace platform::com
