/*
 * Converts attribute values between the form the directory stores and the form automation callers
 * see. syntaxOf finds an attribute's syntax by name; fromStored uses it for reading and toStored
 * for writing, and for an unknown attribute both go by the type of the value itself. 64-bit
 * numbers and DNs with bytes travel as wrapped objects, which objectOf unpacks again. The time and
 * SID helpers do the arithmetic for the binary and text forms.
 */
#include "platform/adsi/syntax_p.h"

#include "platform/adsi/node_p.h"
#include "platform/adsi/objects.h"
#include "platform/com/object.h"
#include "platform/com/variant.h"
#include "platform/security/sid.h"

#include <QHash>
#include <QTimeZone>

namespace platform::adsi {

namespace {

// Built once, on first use. The keys are lower-cased, so a lookup has to lower-case the name too,
// as syntaxOf does. An attribute missing here is treated as Unknown and its type is worked out
// from each value.
const QHash<QString, Syntax>& knownSyntaxes() {
  static const QHash<QString, Syntax> table = [] {
    QHash<QString, Syntax> t;
    for (const char* a : {"accountExpires", "pwdLastSet", "lastLogon", "lastLogoff", "lastLogonTimestamp", "badPasswordTime",
                          "lockoutTime", "uSNChanged", "uSNCreated", "maxPwdAge", "minPwdAge", "lockoutDuration",
                          "lockOutObservationWindow", "forceLogoff", "creationTime", "modifiedCount"})
      t.insert(QString::fromLatin1(a).toLower(), Syntax::LargeInteger);
    for (const char* a : {"whenCreated", "whenChanged", "dSCorePropagationData"})
      t.insert(QString::fromLatin1(a).toLower(), Syntax::Time);
    for (const char* a : {"objectGUID", "objectSid", "logonHours", "thumbnailPhoto", "jpegPhoto", "userCertificate",
                          "nTSecurityDescriptor", "msExchMailboxSecurityDescriptor", "sIDHistory", "msExchMailboxGuid",
                          "securityIdentifier"})
      t.insert(QString::fromLatin1(a).toLower(), Syntax::Octets);
    for (const char* a : {"wellKnownObjects", "otherWellKnownObjects"})
      t.insert(QString::fromLatin1(a).toLower(), Syntax::DnWithBinary);
    for (const char* a : {"isCriticalSystemObject", "showInAdvancedViewOnly", "printColor", "printDuplexSupported",
                          "printStaplingSupported", "printCollate", "printKeepPrintedJobs", "isDeleted",
                          "msExchHideFromAddressLists"})
      t.insert(QString::fromLatin1(a).toLower(), Syntax::Boolean);
    for (const char* a : {"userAccountControl", "groupType", "primaryGroupID", "badPwdCount", "logonCount",
                          "sAMAccountType", "instanceType", "systemFlags", "countryCode", "codePage", "trustType",
                          "trustAttributes", "trustDirection", "msDS-Behavior-Version", "ntMixedDomain", "versionNumber",
                          "printMaxResolutionSupported", "printRate", "priority", "lockoutThreshold", "minPwdLength", "pwdHistoryLength",
                          "pwdProperties", "maxStorage"})
      t.insert(QString::fromLatin1(a).toLower(), Syntax::Integer);
    for (const char* a : {"sAMAccountName", "description", "displayName", "cn", "name", "distinguishedName",
                          "homeDirectory", "homeDrive", "scriptPath", "profilePath", "userWorkstations", "mail",
                          "givenName", "sn", "title", "department", "company", "manager", "member", "memberOf",
                          "userPrincipalName", "telephoneNumber", "objectClass", "objectCategory", "uNCName", "keywords"})
      t.insert(QString::fromLatin1(a).toLower(), Syntax::String);
    return t;
  }();
  return table;
}

constexpr qint64 kFileTimeEpochOffset = 116444736000000000LL;   // 1601 to 1970 in 100 ns
// The largest 64-bit value stands for "no date": fromFileTime turns it into an invalid date and
// toFileTime writes it for one.
constexpr qint64 kNever = 0x7FFFFFFFFFFFFFFFLL;

QVariant dnWithBinary(const QString& text) {
  // "B:<count of hex digits>:<hex>:<DN>"
  const QStringList parts = text.split(QLatin1Char(':'));
  // Text that does not have this form is handed back unchanged as a string, so a reader may get
  // either an object or text.
  if (parts.size() < 4 || parts[0].compare(QLatin1String("B"), Qt::CaseInsensitive) != 0) return text;
  bool ok = false;
  const int digits = parts[1].toInt(&ok);
  // The count is of hex digits, not bytes, and must be even: "B:4:0A1F:CN=x" has 4 digits and
  // gives 2 bytes.
  if (!ok || digits != parts[2].size() || digits % 2) return text;
  // Takes everything after the third colon, so a DN that itself contains colons stays whole.
  const QString dn = text.section(QLatin1Char(':'), 3);
  return QVariant::fromValue(
      com::Object::wrap(new AdsDNWithBinary(QByteArray::fromHex(parts[2].toLatin1()), dn), true));
}

// Accepts both a com::Object and a plain QObject pointer. The result is null when the value holds
// neither, or an object of another class.
template <typename T>
T* objectOf(const QVariant& v) {
  if (v.metaType() == QMetaType::fromType<com::Object>()) return qobject_cast<T*>(v.value<com::Object>().qobject());
  if (v.metaType().flags() & QMetaType::PointerToQObject) return qobject_cast<T*>(v.value<QObject*>());
  return nullptr;
}

}  // namespace

// Looks only at the value's type, so a null QObject pointer counts as an object too.
bool isObjectValue(const QVariant& value) {
  return value.metaType() == QMetaType::fromType<com::Object>() || (value.metaType().flags() & QMetaType::PointerToQObject);
}

// Makes a new object with the same content, so that setting HighPart or BinaryValue on one
// holder's object does not change the other's. Values of other types are returned as they are.
QVariant renewedValue(const QVariant& value) {
  if (const AdsLargeInteger* li = objectOf<AdsLargeInteger>(value)) return largeInteger(li->value());
  if (const AdsDNWithBinary* d = objectOf<AdsDNWithBinary>(value))
    return QVariant::fromValue(com::Object::wrap(new AdsDNWithBinary(d->BinaryValue(), d->DNString()), true));
  return value;
}

Syntax syntaxOf(const QString& attribute) { return knownSyntaxes().value(lowerName(attribute), Syntax::Unknown); }

QDateTime parseGeneralizedTime(const QString& text) {
  QString t = text;
  if (t.endsWith(QLatin1Char('Z'))) t.chop(1);
  const qsizetype dot = t.indexOf(QLatin1Char('.'));
  // Fractions of a second are dropped: "20240131120000.0Z" is parsed as "20240131120000".
  if (dot >= 0) t.truncate(dot);
  QDateTime d = QDateTime::fromString(t, QStringLiteral("yyyyMMddHHmmss"));
  if (!d.isValid()) return {};
  // Sets the zone without moving the clock reading, because the parsed digits are already UTC.
  d.setTimeZone(QTimeZone::utc());
  return d;
}

QString generalizedTime(const QDateTime& utc) {
  return utc.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".0Z");
}

QDateTime fromFileTime(qint64 fileTime) {
  // Zero and negative values also mean no date here, not a moment in or before 1601.
  if (fileTime <= 0 || fileTime == kNever) return {};
  // 10000 units of 100 ns make a millisecond: 116444736010000000 less the offset is 10000000,
  // which gives 1000 ms, one second into 1970. Anything finer than a millisecond is lost.
  return QDateTime::fromMSecsSinceEpoch((fileTime - kFileTimeEpochOffset) / 10000, QTimeZone::utc());
}

qint64 toFileTime(const QDateTime& utc) {
  if (!utc.isValid()) return kNever;
  return utc.toMSecsSinceEpoch() * 10000 + kFileTimeEpochOffset;
}

// Builds the binary SID: revision 1, the sub-authority count, six authority bytes, then four bytes
// for each sub-authority. S-1-5-32-544 takes 8 + 4 * 2 = 16 bytes. Text that does not parse gives
// an empty array.
QByteArray sidBytes(const QString& text) {
  const auto sid = security::Sid::parse(text);
  if (!sid) return {};
  QByteArray b;
  b.reserve(8 + 4 * sid->subAuthorityCount());
  b.append(char(1)).append(char(sid->subAuthorityCount()));
  // The authority goes highest byte first, so 5 becomes 00 00 00 00 00 05.
  for (int i = 5; i >= 0; --i) b.append(char((sid->authority() >> (8 * i)) & 0xFF));
  // Sub-authorities go lowest byte first, the opposite of the authority: 544 (0x220) becomes 20 02
  // 00 00.
  for (int i = 0; i < sid->subAuthorityCount(); ++i)
    for (int k = 0; k < 4; ++k) b.append(char((sid->subAuthority(i) >> (8 * k)) & 0xFF));
  return b;
}

QVariant largeInteger(qint64 value) {
  return QVariant::fromValue(com::Object::wrap(new AdsLargeInteger(value), true));
}

// Reads a whole number from an AdsLargeInteger, decimal text or one of the listed numeric types; a
// Boolean or a date is refused. When text does not parse, out is still overwritten, so callers
// must check the result first.
bool largeIntegerValue(const QVariant& value, qint64& out) {
  if (const AdsLargeInteger* li = objectOf<AdsLargeInteger>(value)) {
    out = li->value();
    return true;
  }
  const int type = value.metaType().id();
  if (type == QMetaType::QString) {
    bool ok = false;
    out = value.toString().trimmed().toLongLong(&ok);
    return ok;
  }
  if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::Short ||
      type == QMetaType::Double) {
    out = value.toLongLong();
    return true;
  }
  return false;
}

// The value handed out depends on the syntax first; only an Unknown attribute reaches the type
// checks after the switch.
QVariant fromStored(Syntax syntax, const QVariant& stored) {
  const int type = stored.metaType().id();
  switch (syntax) {
    case Syntax::Boolean:
      if (type == QMetaType::QString) return stored.toString().compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
      return stored.toLongLong() != 0;
    case Syntax::LargeInteger:
      return largeInteger(stored.toLongLong());
    case Syntax::Time:
      return parseGeneralizedTime(stored.toString());
    case Syntax::Octets:
      return type == QMetaType::QByteArray ? stored : stored.toString().toUtf8();
    case Syntax::DnWithBinary:
      return dnWithBinary(stored.toString());
    case Syntax::Integer:
      // Keeps the low 32 bits, so a stored 2147483650 reads as -2147483646, the signed form of the
      // same bits.
      return qint32(stored.toLongLong());
    case Syntax::String:
      return stored.toString();
    case Syntax::Unknown:
      break;
  }
  if (type == QMetaType::LongLong) {
    const qint64 v = stored.toLongLong();
    // Only numbers outside the 32-bit range become objects: 2147483647 stays a plain integer,
    // 2147483648 is wrapped.
    return v >= INT32_MIN && v <= INT32_MAX ? QVariant(qint32(v)) : largeInteger(v);
  }
  if (type == QMetaType::QString) {
    const QString t = stored.toString();
    // Without a known syntax, only the exact upper-case words count as Boolean; "True" stays text,
    // though Syntax::Boolean would accept it.
    if (t == QLatin1String("TRUE") || t == QLatin1String("FALSE")) return t == QLatin1String("TRUE");
    return t;
  }
  return stored;
}

// The reverse of fromStored. stored is assigned only when the result is S_OK. Empty and Null are
// refused for every syntax, so they cannot be used to clear a property.
HRESULT toStored(Syntax syntax, const QVariant& value, QVariant& stored) {
  const com::Kind kind = com::kindOf(value);
  if (kind == com::Kind::Empty || kind == com::Kind::Null) return E_ADS_CANT_CONVERT_DATATYPE;
  switch (syntax) {
    case Syntax::Boolean: {
      QVariant b;
      if (com::coerce(value, QMetaType::fromType<bool>(), b) != S_OK) return E_ADS_CANT_CONVERT_DATATYPE;
      stored = b.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
      return S_OK;
    }
    case Syntax::Integer: {
      QVariant n;
      if (com::coerce(value, QMetaType::fromType<qint32>(), n) != S_OK) {
        // The unsigned spelling of a 32-bit value (groupType 2147483650) is the same bits.
        qint64 wide = 0;
        if (!largeIntegerValue(value, wide) || wide < INT32_MIN || wide > qint64(UINT32_MAX)) return E_ADS_CANT_CONVERT_DATATYPE;
        // Going through quint32 keeps the bits: 2147483650 becomes -2147483646, and -1 stays -1.
        n = qint32(quint32(wide));
      }
      stored = qint64(n.toInt());
      return S_OK;
    }
    case Syntax::LargeInteger: {
      qint64 v = 0;
      // A date becomes a count of 100 ns units since 1601; numbers and decimal text are taken as
      // that count already.
      if (kind == com::Kind::Date) v = toFileTime(value.toDateTime());
      else if (!largeIntegerValue(value, v)) return E_ADS_CANT_CONVERT_DATATYPE;
      stored = v;
      return S_OK;
    }
    case Syntax::Time: {
      // Text is parsed and written out again, so what is stored has one format and always ends in
      // ".0Z".
      QDateTime d = kind == com::Kind::Date ? value.toDateTime() : parseGeneralizedTime(value.toString());
      if (!d.isValid()) return E_ADS_CANT_CONVERT_DATATYPE;
      stored = generalizedTime(d);
      return S_OK;
    }
    case Syntax::Octets:
      if (kind != com::Kind::Bytes) return E_ADS_CANT_CONVERT_DATATYPE;
      stored = value.toByteArray();
      return S_OK;
    case Syntax::DnWithBinary:
      if (const AdsDNWithBinary* d = objectOf<AdsDNWithBinary>(value)) {
        const QByteArray hex = d->BinaryValue().toHex().toUpper();
        // hex.size() is the digit count dnWithBinary checks, twice the number of bytes. The hex
        // and the DN go in through one arg call, so a "%3" inside the DN is not mistaken for a
        // placeholder.
        stored = QStringLiteral("B:%1:%2:%3").arg(hex.size()).arg(QString::fromLatin1(hex), d->DNString());
        return S_OK;
      }
      if (kind != com::Kind::Text) return E_ADS_CANT_CONVERT_DATATYPE;
      stored = value.toString();
      return S_OK;
    case Syntax::String: {
      // Refused before coerce is asked, so these kinds are never turned into text.
      if (kind == com::Kind::Object || kind == com::Kind::List || kind == com::Kind::Bytes) return E_ADS_CANT_CONVERT_DATATYPE;
      QVariant t;
      if (com::coerce(value, QMetaType::fromType<QString>(), t) != S_OK) return E_ADS_CANT_CONVERT_DATATYPE;
      stored = t.toString();
      return S_OK;
    }
    case Syntax::Unknown:
      break;
  }
  qint64 wide = 0;
  switch (kind) {
    case com::Kind::Text: stored = value.toString(); return S_OK;
    case com::Kind::Integer: stored = qint64(value.toLongLong()); return S_OK;
    case com::Kind::Boolean: stored = value.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); return S_OK;
    // Kept as a double, which fromStored returns unchanged for an unknown attribute.
    case com::Kind::Double: stored = value.toDouble(); return S_OK;
    case com::Kind::Date: stored = generalizedTime(value.toDateTime()); return S_OK;
    case com::Kind::Bytes: stored = value.toByteArray(); return S_OK;
    case com::Kind::Object:
      if (largeIntegerValue(value, wide)) {
        stored = wide;
        return S_OK;
      }
      // An object that is not a large integer can only be a DN with bytes; that branch refuses
      // other objects and returns in each case, so the call goes one level deep.
      return toStored(Syntax::DnWithBinary, value, stored);
    default: return E_ADS_CANT_CONVERT_DATATYPE;
  }
}

}  // namespace platform::adsi
