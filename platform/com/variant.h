// Automation values. A value is a QVariant holding one of: nothing (Empty, an
// invalid QVariant), Null, QString, qint32, qint16, bool, double, QDateTime,
// QByteArray, QVariantList (an array of values), or an object reference
// (com::Object). Arguments are coerced to a member's parameter types the way
// late-bound automation coerces them.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QMetaType>
#include <QVariant>

namespace platform::com {

enum class Kind { Empty, Null, Text, Integer, Boolean, Double, Date, Bytes, List, Object, Variant, Other };

// The kind of a value, and the kind of values a parameter type takes
// (Variant for QVariant parameters, which take any value).
CORVANA_PLATFORM_EXPORT Kind kindOf(const QVariant& value);
CORVANA_PLATFORM_EXPORT Kind kindOf(QMetaType type);

// The Null value (an invalid QVariant is Empty).
CORVANA_PLATFORM_EXPORT QVariant null();
CORVANA_PLATFORM_EXPORT bool isNull(const QVariant& value);

// value as type: S_OK and out set; DISP_E_TYPEMISMATCH when value cannot be
// read as that type (Null, text that is no number, an object where text is
// wanted); DISP_E_OVERFLOW when a number does not fit. Empty gives the type's
// zero value. Numbers become integers with banker's rounding; True is -1.
CORVANA_PLATFORM_EXPORT HRESULT coerce(const QVariant& value, QMetaType type, QVariant& out);

}  // namespace platform::com
