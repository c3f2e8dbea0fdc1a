// A new directory object of the creating sheets, and the rename of an
// existing one: the name goes into the relative name "CN=" + name with the
// characters a distinguished name reserves escaped, so any typed name names
// exactly one object.
#pragma once

#include "platform/com/object.h"

#include <QString>

namespace adeditors {

// The relative name of a typed name.
QString RelativeName(const QString& name);

// A new, not yet written child of class cls of the container at
// containerPath; a null object when the container cannot be bound or
// refuses the name.
platform::com::Object CreateInContainer(const QString& containerPath, const QString& cls, const QString& name);

// The first commit of a new object: true when it now exists; else the
// object is dropped and false.
bool CommitNewObject(platform::com::Object& object);

}  // namespace adeditors
