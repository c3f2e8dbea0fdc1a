// Escaping of values placed into LDAP filters (RFC 4515) and DNs (RFC 4514).
#include "platform/ado/ado.h"

namespace platform::ado {

QString EscapeFilterValue(const QString& value) {
  QString out;
  out.reserve(value.size());
  for (const QChar c : value) {
    switch (c.unicode()) {
      case '*': out += QLatin1String("\\2a"); break;
      case '(': out += QLatin1String("\\28"); break;
      case ')': out += QLatin1String("\\29"); break;
      case '\\': out += QLatin1String("\\5c"); break;
      case 0: out += QLatin1String("\\00"); break;
      default: out += c;
    }
  }
  return out;
}

QString EscapeDnValue(const QString& value) {
  QString out;
  out.reserve(value.size() + 4);
  for (qsizetype i = 0; i < value.size(); ++i) {
    const QChar c = value[i];
    const bool edgeBlank = c == QLatin1Char(' ') && (i == 0 || i == value.size() - 1);
    if (c.unicode() == 0) {
      out += QLatin1String("\\00");
    } else if (QStringView(u",+\"\\<>;=").contains(c) || edgeBlank || (i == 0 && c == QLatin1Char('#'))) {
      out += QLatin1Char('\\');
      out += c;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace platform::ado
