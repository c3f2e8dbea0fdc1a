// Late-bound calls on a QObject: members by name (case-insensitive, as
// automation names are) or by DISPID through the class's dispatch table.
// Methods are Q_INVOKABLE (or public slots) with any number of parameters;
// non-const reference parameters are by-reference and are written back into
// the caller's argument list. A method may raise com::Error; it passes through.
#pragma once

#include "platform/export.h"
#include "platform/com/member.h"

#include <QVariant>
#include <QVariantList>

class QObject;

namespace platform::com {

// Calls member with args. A property named with no arguments is read.
// DISP_E_UNKNOWNNAME (no such name), DISP_E_MEMBERNOTFOUND (no such DISPID,
// or a property given arguments), DISP_E_BADPARAMCOUNT, DISP_E_TYPEMISMATCH
// or DISP_E_OVERFLOW (an argument that does not fit its parameter; the method
// is not called).
CORVANA_PLATFORM_EXPORT QVariant invoke(QObject* object, const Member& member, QVariantList& args);
// Reads a property; a method without parameters is called instead.
CORVANA_PLATFORM_EXPORT QVariant getProperty(QObject* object, const Member& property);
// Writes a property, coercing value to its type.
CORVANA_PLATFORM_EXPORT void putProperty(QObject* object, const Member& property, const QVariant& value);

}  // namespace platform::com
