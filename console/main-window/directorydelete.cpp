/*
 * Deletes a directory object by having its parent container remove the child, and turns a
 * com::Error on the way into false, so callers need no handler of their own.
 */
#include "console/main-window/directorydelete.h"

#include "platform/adsi/dn.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"

namespace com = platform::com;

bool deleteDirectoryObject(const QString& adsPath, QString objectClass, QString cn) {
  try {
    const com::Object object = com::GetObject(adsPath);
    if (objectClass.isEmpty()) objectClass = object.get("Class").toString();
    if (cn.isEmpty()) cn = object.call("Get", {QStringLiteral("cn")}).toString();
    // Without a cn the child's name would be a bare "CN=", so nothing is attempted.
    if (cn.isEmpty()) return false;
    const com::Object container = com::GetObject(object.get("Parent").toString());
    container.call("Delete", {objectClass, QStringLiteral("CN=") + platform::adsi::escapeDnValue(cn)});
    return true;
  } catch (const com::Error&) {
    return false;
  }
}
