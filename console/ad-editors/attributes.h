// The directory sheets' reads and queued writes of attributes. Every failure
// is swallowed: a read that fails answers "no value", a write that fails is
// skipped, and only the sheet's commit reports.
#pragma once

#include "platform/com/object.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace adeditors {

using platform::com::Object;

// The attribute's one value (Get) as text; nothing when it has none, cannot
// be read, or holds several values.
std::optional<QString> GetText(const Object& object, const QString& attribute);
// Its values (GetEx) as texts, in the order the directory gives them;
// nothing when it has none or cannot be read.
std::optional<QStringList> GetTexts(const Object& object, const QString& attribute);
// The one value as read (Get); an invalid variant when it cannot be read.
QVariant GetValue(const Object& object, const QString& attribute);

// Queue a write in the object's property cache; false when it was refused.
bool Put(const Object& object, const QString& attribute, const QVariant& value);
bool PutEx(const Object& object, qint32 control, const QString& attribute, const QVariant& value);

// Queues a clear of a single-valued attribute only when Get finds a value.
void ClearAttributeIfSet(const Object& object, const QString& attribute);
// The same for a multi-valued attribute, probed with GetEx.
void ClearValuesIfSet(const Object& object, const QString& attribute);
// A filled text is put as it is; an empty one clears the attribute when set.
void WriteText(const Object& object, const QString& attribute, const QString& text);
// A list of values: cleared when set, then put whole (none: the attribute
// ends without values).
void WriteValues(const Object& object, const QString& attribute, const QStringList& values);

// Commits the queued writes (SetInfo); raises com::Error when the directory refuses.
void SetInfo(const Object& object);

}  // namespace adeditors
