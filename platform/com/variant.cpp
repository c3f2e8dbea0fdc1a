/*
 * Converts values between the types that automation calls use, reporting failure as an HRESULT
 * instead of throwing. The entry point is coerce: it picks a converter by the target type, and the
 * converter then branches on the kind of the source value. The output is written only when the
 * result is S_OK, so a caller's variable survives a failed conversion. No state is kept between
 * calls.
 */
#include "platform/com/variant.h"

#include "platform/com/object.h"
#include "platform/runtime/rounding.h"

#include <QDateTime>
#include <QLocale>

#include <limits>
#include <optional>

namespace platform::com {

namespace {

// The limits of an integer type. The maximum is unsigned so that the top of unsigned long fits
// where that type has 64 bits.
struct IntRange {
  qint64 min;
  quint64 max;
};

template <typename T>
constexpr IntRange rangeOf() {
  return {qint64(std::numeric_limits<T>::min()), quint64(std::numeric_limits<T>::max())};
}

std::optional<IntRange> integerRange(int typeId) {
  switch (typeId) {
    case QMetaType::Short: return rangeOf<qint16>();
    case QMetaType::UShort: return rangeOf<quint16>();
    case QMetaType::Int: return rangeOf<qint32>();
    case QMetaType::UInt: return rangeOf<quint32>();
    case QMetaType::Long: return rangeOf<long>();
    case QMetaType::ULong: return rangeOf<unsigned long>();
    case QMetaType::LongLong: return rangeOf<qint64>();
    // Capped at the qint64 maximum, because toInteger carries every whole number as a qint64.
    case QMetaType::ULongLong: return IntRange{0, quint64(std::numeric_limits<qint64>::max())};
    case QMetaType::UChar: return rangeOf<quint8>();
    case QMetaType::SChar: return rangeOf<qint8>();
    // No range means that the type is not an integer, and kindOf relies on this to recognise
    // integers.
    default: return std::nullopt;
  }
}

std::optional<double> numberFromText(const QString& text) {
  bool ok = false;
  // The C locale keeps the decimal point a point whatever the user's settings. Trimming lets " 42
  // " through.
  const double d = QLocale::c().toDouble(text.trimmed(), &ok);
  if (!ok) return std::nullopt;
  return d;
}

// Whole numbers from any numeric value: the integer, or the rounded number.
// A missing value means "not a number" (mismatch) unless overflow is set.
std::optional<qint64> wholeNumber(const QVariant& v, bool& overflow) {
  overflow = false;
  switch (kindOf(v)) {
    case Kind::Empty: return 0;
    // True is -1 in automation, not 1; realNumber keeps to the same rule.
    case Kind::Boolean: return v.toBool() ? -1 : 0;
    case Kind::Integer:
      // Has to come before toLongLong, which would turn such a value into a negative number.
      if (v.metaType().id() == QMetaType::ULongLong && v.toULongLong() > quint64(std::numeric_limits<qint64>::max())) {
        overflow = true;
        return std::nullopt;
      }
      return v.toLongLong();
    case Kind::Double:
    case Kind::Text: {
      const std::optional<double> d = kindOf(v) == Kind::Double ? std::optional<double>(v.toDouble()) : numberFromText(v.toString());
      if (!d) return std::nullopt;
      // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. No result here means that
      // the number does not fit a qint64, which is overflow and not a mismatch.
      const std::optional<qint64> r = runtime::roundToInteger<qint64>(*d);
      overflow = !r;
      return r;
    }
    default: return std::nullopt;
  }
}

std::optional<double> realNumber(const QVariant& v) {
  switch (kindOf(v)) {
    case Kind::Empty: return 0.0;
    case Kind::Boolean: return v.toBool() ? -1.0 : 0.0;
    case Kind::Integer:
    case Kind::Double: return v.toDouble();
    case Kind::Text: return numberFromText(v.toString());
    // Null, dates, lists and objects are not numbers. Callers turn the missing value into a type
    // mismatch.
    default: return std::nullopt;
  }
}

HRESULT toText(const QVariant& v, QVariant& out) {
  switch (kindOf(v)) {
    case Kind::Empty: out = QString(); return S_OK;
    case Kind::Text: out = v.toString(); return S_OK;
    case Kind::Integer: out = QString::number(v.toLongLong()); return S_OK;
    case Kind::Boolean: out = v.toBool() ? QStringLiteral("True") : QStringLiteral("False"); return S_OK;
    // Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 reads as 0.3.
    case Kind::Double: out = QString::number(v.toDouble(), 'g', 15); return S_OK;
    case Kind::Date: out = v.toDateTime().toString(Qt::ISODate); return S_OK;
    default: return DISP_E_TYPEMISMATCH;
  }
}

HRESULT toBoolean(const QVariant& v, QVariant& out) {
  // The two words are tried first and any other text must be a number: "TRUE" gives true, "0"
  // gives false and "yes" is a mismatch.
  if (kindOf(v) == Kind::Text) {
    const QString t = v.toString().trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) { out = true; return S_OK; }
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) { out = false; return S_OK; }
  }
  const std::optional<double> d = realNumber(v);
  if (!d) return DISP_E_TYPEMISMATCH;
  out = *d != 0.0;
  return S_OK;
}

HRESULT toInteger(const QVariant& v, QMetaType type, const IntRange& range, QVariant& out) {
  bool overflow = false;
  const std::optional<qint64> n = wholeNumber(v, overflow);
  if (!n) return overflow ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
  // A negative number is compared only with the minimum, since the cast to unsigned would make it
  // huge. For a qint16, 40000 exceeds 32767 and overflows, while -32768 still fits.
  if (*n < range.min || (*n >= 0 && quint64(*n) > range.max)) return DISP_E_OVERFLOW;
  QVariant result(*n);
  // The value is known to fit by now, so this changes the type without changing the number.
  result.convert(type);
  out = result;
  return S_OK;
}

HRESULT toDate(const QVariant& v, QVariant& out) {
  QDateTime d;
  if (kindOf(v) == Kind::Date) d = v.toDateTime();
  else if (kindOf(v) == Kind::Text) d = QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
  // Covers unreadable text and unsuitable kinds alike, since d stays invalid in both cases. An
  // empty value is therefore refused and does not become a default date.
  if (!d.isValid()) return DISP_E_TYPEMISMATCH;
  out = d;
  return S_OK;
}

// Produces a pointer of exactly the requested type. Empty and null values become a null pointer of
// that type.
HRESULT toObjectPointer(const QVariant& v, QMetaType type, QVariant& out) {
  QObject* target = nullptr;
  if (kindOf(v) == Kind::Object) {
    target = v.metaType() == QMetaType::fromType<Object>() ? v.value<Object>().qobject() : v.value<QObject*>();
    const QMetaObject* wanted = type.metaObject();
    // An Object may have no QObject in this process, as when a local server holds it, and then
    // there is nothing to point to. The class check is skipped when the pointer type carries no
    // meta-object.
    if (!target || (wanted && !target->metaObject()->inherits(wanted))) return DISP_E_TYPEMISMATCH;
  } else if (kindOf(v) != Kind::Empty && kindOf(v) != Kind::Null) {
    return DISP_E_TYPEMISMATCH;
  }
  out = QVariant(type, &target);
  return S_OK;
}

}  // namespace

Kind kindOf(QMetaType type) {
  const int id = type.id();
  // Asked first so that the list of integer types stands in one place only.
  if (integerRange(id)) return Kind::Integer;
  switch (id) {
    case QMetaType::UnknownType: return Kind::Empty;
    case QMetaType::Nullptr: return Kind::Null;
    case QMetaType::QString: return Kind::Text;
    case QMetaType::Bool: return Kind::Boolean;
    case QMetaType::Double:
    case QMetaType::Float: return Kind::Double;
    case QMetaType::QDateTime: return Kind::Date;
    case QMetaType::QByteArray: return Kind::Bytes;
    case QMetaType::QVariantList: return Kind::List;
    case QMetaType::QVariant: return Kind::Variant;
    default: break;
  }
  // These types have no constants to switch on. The flag matches a pointer to any class derived
  // from QObject.
  if (type == QMetaType::fromType<Object>() || (type.flags() & QMetaType::PointerToQObject)) return Kind::Object;
  return Kind::Other;
}

Kind kindOf(const QVariant& value) { return kindOf(value.metaType()); }

QVariant null() { return QVariant::fromValue(nullptr); }

bool isNull(const QVariant& value) { return kindOf(value) == Kind::Null; }

HRESULT coerce(const QVariant& value, QMetaType type, QVariant& out) {
  // A text, number or Boolean that already has the type stays as it is.
  switch (type.id()) {
    // Besides saving work, this returns the value exactly as it was, without trimming, rounding or
    // reformatting.
    case QMetaType::QString: case QMetaType::Int: case QMetaType::Short: case QMetaType::Bool: case QMetaType::LongLong: case QMetaType::Double:
      if (value.metaType() == type) {
        out = value;
        return S_OK;
      }
      break;
    default: break;
  }
  // Integers leave here because they need the range of the exact type, which the kind alone does
  // not give. That is why the switch below has no Integer case.
  if (const std::optional<IntRange> range = integerRange(type.id())) return toInteger(value, type, *range, out);
  const Kind from = kindOf(value);
  switch (kindOf(type)) {
    // A QVariant parameter takes anything as it is, null included.
    case Kind::Variant: out = value; return S_OK;
    case Kind::Text: return toText(value, out);
    case Kind::Boolean: return toBoolean(value, out);
    case Kind::Double: {
      const std::optional<double> d = realNumber(value);
      if (!d) return DISP_E_TYPEMISMATCH;
      out = QVariant(*d);
      // A float target is also of kind Double, so the result still has to be brought to the
      // requested type.
      out.convert(type);
      return S_OK;
    }
    case Kind::Date: return toDate(value, out);
    case Kind::Bytes:
      // An empty value passes and becomes an empty byte array; null does not. Lists follow the
      // same rule.
      if (from != Kind::Bytes && from != Kind::Empty) return DISP_E_TYPEMISMATCH;
      out = value.toByteArray();
      return S_OK;
    case Kind::List:
      if (from != Kind::List && from != Kind::Empty) return DISP_E_TYPEMISMATCH;
      out = value.toList();
      return S_OK;
    case Kind::Object:
      if (type == QMetaType::fromType<Object>()) {
        if (from == Kind::Object) { out = value; return S_OK; }
        // Both become an Object that holds nothing, so a caller can pass no object without an
        // error.
        if (from == Kind::Empty || from == Kind::Null) { out = QVariant::fromValue(Object()); return S_OK; }
        return DISP_E_TYPEMISMATCH;
      }
      return toObjectPointer(value, type, out);
    default:
      // For types outside the automation kinds there is no conversion, only an exact match.
      if (value.metaType() == type) { out = value; return S_OK; }
      return DISP_E_TYPEMISMATCH;
  }
}

}  // namespace platform::com
