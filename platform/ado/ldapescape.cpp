// Escaping of values placed into LDAP filters (RFC 4515).
#include "platform/ado/ado.h"

namespace platform::ado {

// Looks at each character once, so "a*(b)" becomes "a\2a\28b\29". Apply it once to each value: a
// second pass would turn "\2a" into "\5c2a", which reads back as the text "\2a".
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

}  // namespace platform::ado
