// Distinguished names in their text form (RFC 4514): parsing into relative
// names, the canonical text the directory keeps, and escaping of values that
// go into a DN. Nothing here touches the world.
#pragma once

#include "platform/export.h"

#include <QList>
#include <QString>

namespace platform::adsi {

// One attribute-value pair of a relative name ("CN=Smith, John"), the value
// unescaped.
struct CORVANA_PLATFORM_EXPORT Ava {
  QString type;
  QString value;
  bool hex = false;   // value is "#" and the BER bytes in hex, as written
};
using Rdn = QList<Ava>;   // several pairs for a multi-valued name ("CN=a+UID=b")

// Parses a DN: relative names separated by ',' (or ';'), pairs by '+', values
// as strings with '\' escapes (a special character or two hex digits) or as
// "#" and hex pairs. Blanks around ',', '+' and '=' are allowed. The empty
// text is the empty DN. False for anything malformed (no '=', a bad type, a
// bad escape, an unbalanced quote, hex that is not UTF-8).
CORVANA_PLATFORM_EXPORT bool parseDn(const QString& text, QList<Rdn>& out);
// Only the first relative name of a DN, as parseDn would give it; what follows
// its separator is not looked at. False for the empty DN and a malformed first
// relative name.
CORVANA_PLATFORM_EXPORT bool parseFirstRdn(const QString& text, Rdn& out);
// The type and value of the first relative name of text, as views of it,
// when that name is in canonical form (see canonicalDn), as most DNs the
// directory keeps are; its value then needs no unescaping, and parseFirstRdn
// gives the same. False otherwise: parseFirstRdn reads the others.
CORVANA_PLATFORM_EXPORT bool canonicalFirstRdn(QStringView text, QStringView& type, QStringView& value);

// The DN in the directory's own spelling: types as given, values escaped as
// escapeDnValue does, no blanks around the separators.
CORVANA_PLATFORM_EXPORT QString formatDn(const QList<Rdn>& dn);
CORVANA_PLATFORM_EXPORT QString formatRdn(const Rdn& rdn);

// A value escaped for a DN: '\' before , + " \ < > ; = and before a leading
// '#' or blank or a trailing blank; NUL as "\00".
CORVANA_PLATFORM_EXPORT QString escapeDnValue(const QString& value);

// The DN of a DNS domain name: "corp.example.test" -> "DC=corp,DC=example,DC=test".
CORVANA_PLATFORM_EXPORT QString dnOfDnsName(const QString& dns);

// The canonical form of a DN text, or an empty text (and false) when it is
// malformed.
CORVANA_PLATFORM_EXPORT bool canonicalDn(const QString& text, QString& out);

}  // namespace platform::adsi
