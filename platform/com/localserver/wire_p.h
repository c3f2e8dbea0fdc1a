// The byte form of automation values between a client and its local server.
// Each value is a tag and its data; reading checks every tag, count and
// length, so a malformed message is refused rather than trusted.
#pragma once

#include "platform/private.h"

#include <QDataStream>
#include <QVariant>
#include <QVariantList>

namespace platform::com::wire {

// Writes value; false for a value that cannot cross processes (an object
// reference, an unsupported type).
CORVANA_PLATFORM_INTERNAL_EXPORT bool write(QDataStream& out, const QVariant& value);
CORVANA_PLATFORM_INTERNAL_EXPORT bool writeList(QDataStream& out, const QVariantList& values);
// Reads one value; false on malformed data.
CORVANA_PLATFORM_INTERNAL_EXPORT bool read(QDataStream& in, QVariant& value);
CORVANA_PLATFORM_INTERNAL_EXPORT bool readList(QDataStream& in, QVariantList& values);

}  // namespace platform::com::wire
