// Private to platform/adsi: the syntaxes of directory attributes and the
// conversion of values between the world's columns (text, integer, blob) and
// the automation model the objects hand out.
#pragma once

#include "platform/private.h"
#include "platform/status.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace platform::adsi {

enum class Syntax { Unknown, String, Integer, Boolean, LargeInteger, Time, Octets, DnWithBinary };

// The syntax of a known attribute; Unknown for the others (their values keep
// the kind they are stored with).
CORVANA_PLATFORM_INTERNAL_EXPORT Syntax syntaxOf(const QString& attribute);

// A stored value as the automation model shows it.
CORVANA_PLATFORM_INTERNAL_EXPORT QVariant fromStored(Syntax syntax, const QVariant& stored);
// An automation value as the world stores it; E_ADS_CANT_CONVERT_DATATYPE
// when it cannot be.
CORVANA_PLATFORM_INTERNAL_EXPORT HRESULT toStored(Syntax syntax, const QVariant& value, QVariant& stored);

// Generalized time text ("20070314120000.0Z") and back.
CORVANA_PLATFORM_INTERNAL_EXPORT QDateTime parseGeneralizedTime(const QString& text);
CORVANA_PLATFORM_INTERNAL_EXPORT QString generalizedTime(const QDateTime& utc);
// 100-ns intervals since 1601 (the directory's large-integer times) and back;
// 0 and the largest value mean "never" (an invalid date).
CORVANA_PLATFORM_INTERNAL_EXPORT QDateTime fromFileTime(qint64 fileTime);
CORVANA_PLATFORM_INTERNAL_EXPORT qint64 toFileTime(const QDateTime& utc);

// A SID's text ("S-1-5-21-...") in its binary form; empty for a malformed text.
CORVANA_PLATFORM_INTERNAL_EXPORT QByteArray sidBytes(const QString& text);

// A large-integer or DN-with-binary object value.
CORVANA_PLATFORM_INTERNAL_EXPORT QVariant largeInteger(qint64 value);
CORVANA_PLATFORM_INTERNAL_EXPORT bool largeIntegerValue(const QVariant& value, qint64& out);
// The same value, a directory object among them (a large integer, a DN with
// bytes) made anew: whoever was given the first one may have changed it.
CORVANA_PLATFORM_INTERNAL_EXPORT QVariant renewedValue(const QVariant& value);
// True for a value that renewedValue makes anew (an object reference).
CORVANA_PLATFORM_INTERNAL_EXPORT bool isObjectValue(const QVariant& value);

}  // namespace platform::adsi
