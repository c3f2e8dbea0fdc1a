// After an account's security name changes, the directory may rename the
// account's entry along with it: the entry is found again in its container
// by the new name.
#pragma once

#include <QString>

namespace renamedentry {

// The ADsPath of the entry of that objectCategory ("group", "person") whose
// sAMAccountName is name, directly inside the container at parentPath; ""
// when there is none or the search cannot run.
QString find(const QString& parentPath, const QString& category, const QString& name);

}  // namespace renamedentry
