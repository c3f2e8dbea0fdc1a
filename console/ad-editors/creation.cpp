/*
 * Makes a new directory object in two steps, Create in the container and then the first SetInfo,
 * with each failure turned into a null object or false.
 */
#include "console/ad-editors/creation.h"

#include "platform/adsi/adsi.h"
#include "platform/adsi/dn.h"
#include "platform/com/error.h"

namespace adeditors {

// The prefix is added after escaping, so a comma in "Smith, Ann" stays part of the name.
QString RelativeName(const QString& name) { return QStringLiteral("CN=") + platform::adsi::escapeDnValue(name); }

platform::com::Object CreateInContainer(const QString& containerPath, const QString& cls, const QString& name) {
  try {
    const platform::com::Object container = platform::adsi::GetObject(containerPath);
    return container.call("Create", {cls, RelativeName(name)}).value<platform::com::Object>();
  } catch (const platform::com::Error&) {
    return {};
  }
}

bool CommitNewObject(platform::com::Object& object) {
  try {
    object.call("SetInfo");
    return true;
  } catch (const platform::com::Error&) {
    // The parameter is the caller's own handle, so the refused object is dropped there too.
    object.release();
    return false;
  }
}

}  // namespace adeditors
