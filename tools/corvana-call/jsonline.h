// One call's outcome as one line of JSON:
//   {"result": VALUE, "byref": [VALUES], "error": null | {"number": N, "description": TEXT}}
// N is the error number as a signed 32-bit integer (0x80020006 -> -2147352570).
#pragma once

#include "platform/com/error.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace corvana_call {

QString jsonLine(const QVariant& result, const QVariantList& byRef, const std::optional<platform::com::Error>& error);
// One automation value as compact JSON text (byte arrays as lowercase hex, dates in ISO form).
QString jsonText(const QVariant& value);

}  // namespace corvana_call
