#include "jsonline.h"

#include "platform/com/variant.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace corvana_call {

namespace {

using platform::com::Kind;

QJsonValue toJson(const QVariant& v) {
  switch (platform::com::kindOf(v)) {
    case Kind::Empty:
    case Kind::Null: return QJsonValue::Null;
    case Kind::Text: return v.toString();
    case Kind::Integer: return QJsonValue(v.toLongLong());
    case Kind::Boolean: return v.toBool();
    case Kind::Double: return v.toDouble();
    case Kind::Date: return v.toDateTime().toString(Qt::ISODateWithMs);
    case Kind::Bytes: return QString::fromLatin1(v.toByteArray().toHex());
    case Kind::List: {
      QJsonArray a;
      for (const QVariant& item : v.toList()) a.append(toJson(item));
      return a;
    }
    case Kind::Object: return QStringLiteral("[object]");
    default: return QString::fromLatin1(v.typeName());
  }
}

// One value as compact JSON text.
QString text(const QJsonValue& v) {
  const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

}  // namespace

QString jsonText(const QVariant& value) { return text(toJson(value)); }

QString jsonLine(const QVariant& result, const QVariantList& byRef, const std::optional<platform::com::Error>& error) {
  QStringList refs;
  for (const QVariant& v : byRef) refs << text(toJson(v));
  QString err = QStringLiteral("null");
  if (error)
    err = QStringLiteral("{\"number\": %1, \"description\": %2}").arg(error->number).arg(text(error->description));
  return QStringLiteral("{\"result\": %1, \"byref\": [%2], \"error\": %3}")
      .arg(text(toJson(error ? QVariant() : result)), refs.join(QStringLiteral(", ")), err);
}

}  // namespace corvana_call
