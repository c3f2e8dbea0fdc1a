/*
 * Wraps the Get, GetEx, Put, PutEx and SetInfo calls on a directory object for the sheets. Reads
 * turn a com::Error into an empty answer and queued writes turn it into false, so one missing
 * attribute does not stop a sheet from loading or saving. WriteText and WriteValues build on these
 * and probe with a read before a clear is queued.
 */
#include "console/ad-editors/attributes.h"

#include "platform/adsi/adsi.h"
#include "platform/com/error.h"

#include <algorithm>

namespace adeditors {

namespace adsi = platform::adsi;
namespace com = platform::com;

QVariant GetValue(const Object& object, const QString& attribute) {
  try {
    return object.call("Get", {attribute});
  } catch (const com::Error&) {
    return {};
  }
}

std::optional<QString> GetText(const Object& object, const QString& attribute) {
  const QVariant v = GetValue(object, attribute);
  // A list is refused because toString on it gives an empty text, which would pass for a blank
  // value.
  if (!v.isValid() || v.typeId() == QMetaType::QVariantList) return std::nullopt;
  return v.toString();
}

std::optional<QStringList> GetTexts(const Object& object, const QString& attribute) {
  try {
    QStringList out;
    for (const QVariant& v : object.call("GetEx", {attribute}).toList()) out << v.toString();
    return out;
  } catch (const com::Error&) {
    return std::nullopt;
  }
}

bool Put(const Object& object, const QString& attribute, const QVariant& value) {
  try {
    object.call("Put", {attribute, value});
    return true;
  } catch (const com::Error&) {
    return false;
  }
}

bool PutEx(const Object& object, qint32 control, const QString& attribute, const QVariant& value) {
  try {
    object.call("PutEx", {control, attribute, value});
    return true;
  } catch (const com::Error&) {
    return false;
  }
}

void ClearAttributeIfSet(const Object& object, const QString& attribute) {
  if (GetValue(object, attribute).isValid()) PutEx(object, adsi::ADS_PROPERTY_CLEAR, attribute, 1);
}

void ClearValuesIfSet(const Object& object, const QString& attribute) {
  // The test is whether GetEx answered, not whether the list has entries, so an empty answer still
  // queues the clear.
  if (GetTexts(object, attribute)) PutEx(object, adsi::ADS_PROPERTY_CLEAR, attribute, 1);
}

void WriteText(const Object& object, const QString& attribute, const QString& text) {
  if (text.isEmpty()) ClearAttributeIfSet(object, attribute);
  else Put(object, attribute, text);
}

void WriteValues(const Object& object, const QString& attribute, const QStringList& values) {
  // The clear alone serves an empty list, for which neither branch below runs.
  ClearValuesIfSet(object, attribute);
  if (values.size() == 1) {
    Put(object, attribute, values.first());
  } else if (values.size() > 1) {
    // The directory keeps no order among the values: the last is handed first.
    QVariantList reversed;
    // Values a, b, c are handed over as c, b, a.
    for (auto it = values.crbegin(); it != values.crend(); ++it) reversed << *it;
    PutEx(object, adsi::ADS_PROPERTY_UPDATE, attribute, reversed);
  }
}

// Nothing is caught here, unlike above: the caller has to handle com::Error.
void SetInfo(const Object& object) { object.call("SetInfo"); }

}  // namespace adeditors
