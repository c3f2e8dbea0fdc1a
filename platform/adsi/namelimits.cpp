#include "platform/adsi/namelimits_p.h"

namespace platform::adsi {

namespace {

// The longest value of a naming attribute, 0 for an attribute without limits.
qsizetype limitOf(const QString& attribute) {
  if (attribute.compare(QLatin1String("cn"), Qt::CaseInsensitive) == 0 || attribute.compare(QLatin1String("name"), Qt::CaseInsensitive) == 0)
    return 64;
  if (attribute.compare(QLatin1String("sAMAccountName"), Qt::CaseInsensitive) == 0) return 256;
  return 0;
}

}  // namespace

HRESULT checkNameLimits(const QString& attribute, const Values& values) {
  const qsizetype limit = limitOf(attribute);
  if (limit == 0) return S_OK;
  for (const QVariant& v : values) {
    const QString text = v.toString();
    // Characters, not UTF-16 units: a character outside the basic plane counts once.
    if (text.contains(QChar(0)) || text.toUcs4().size() > limit) return HRESULT_CONSTRAINT_VIOLATION;
  }
  return S_OK;
}

}  // namespace platform::adsi
