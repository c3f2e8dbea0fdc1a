// One call's outcome as one line of JSON:
//   {"result": VALUE, "byref": [VALUES], "error": null | {"number": N, "description": TEXT}}
// N is the error number as a signed 32-bit integer (0x80020006 -> -2147352570).
// Values are written as compact JSON straight into the output bytes (UTF-8).
#pragma once

#include "platform/com/error.h"

#include <QByteArray>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace corvana_call {

// Appends the line of one call, with its newline, to out.
void appendJsonLine(QByteArray& out, const QVariant& result, const QVariantList& byRef,
                    const std::optional<platform::com::Error>& error);
// Appends one automation value as compact JSON (byte arrays as lowercase hex,
// dates in ISO form, lists as arrays).
void appendJson(QByteArray& out, const QVariant& value);
// Appends text as a JSON string.
void appendJsonString(QByteArray& out, QStringView text);

}  // namespace corvana_call
