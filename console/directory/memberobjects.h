// Walking the members of a directory collection (a group's Members, a user's
// Groups, a container's children) for the member lists, and reading their
// properties with every failure turned into an empty answer.
#pragma once

#include "console/directory/listitems.h"

#include "platform/com/object.h"

#include <QString>

#include <functional>
#include <optional>

namespace memberobjects {

struct Member {
  QString path;                               // its ADsPath
  std::optional<platform::com::Object> object;   // none: it could not be bound
};

// Calls visit for each member, in the collection's order: with the bound
// object, or with its path alone when it cannot be bound. A collection that
// cannot be walked at all visits nothing.
void forEach(const platform::com::Object& collection, const std::function<void(const Member&)>& visit);

// A property (Name, Class, ADsPath, Parent...) or, failing that, an
// attribute read with Get, as text; "" when neither can be read.
QString text(const platform::com::Object& object, const QString& name);
// An attribute read with Get as a number; 0 when it cannot be read.
qint32 number(const platform::com::Object& object, const QString& name);

// The item of a member that cannot be read: Key its path, Text its name as
// the path gives it, SmallIcon image, SubItems(3) "Unknown".
listitems::Item unreadableItem(const QString& path, const QVariant& image);

}  // namespace memberobjects
