/*
 * Turns the text of an ADsPath into an AdsPath and back. parseAdsPath splits the text at its first
 * colon and hands the rest to the parser of the provider, which fills the result piece by piece
 * and answers an HRESULT. Inside an AdsPath names are held plain, without the path's own escapes;
 * the writing functions put those escapes back, so a '/' within a name survives the round trip. No
 * state is kept between calls.
 */
#include "platform/adsi/adspath.h"

#include "platform/adsi/dn.h"

#include <algorithm>

namespace platform::adsi {

namespace {

constexpr qsizetype kMaxPath = 32767;

// The index of the first unescaped '/' in text from `from`, or -1.
qsizetype unescapedSlash(QStringView text, qsizetype from) {
  // The character after a backslash is stepped over, whatever it is: in "CN=a\/b/x" the slash at 5
  // is passed and 7 is the answer. A backslash at the very end just ends the loop.
  for (qsizetype i = from; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('\\')) ++i;
    else if (text[i] == QLatin1Char('/')) return i;
  }
  return -1;
}

// Accepts a host with an optional port from 1 to 65535. "DC1:389" passes; "DC1:" and "DC1:0" fail,
// as does ":389", whose host is empty.
bool validServer(const QString& server) {
  const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
  const QString host = colon < 0 ? server : server.left(colon);
  if (colon >= 0) {
    bool ok = false;
    const uint port = server.mid(colon + 1).toUInt(&ok);
    if (!ok || port == 0 || port > 65535) return false;
  }
  if (host.isEmpty() || host.size() > 255) return false;
  for (QChar c : host)
    if (c.isSpace() || c == QLatin1Char('\\') || c == QLatin1Char('=') || c == QLatin1Char(',')) return false;
  return true;
}

// The parts of the path are read in place; only the server and the DN are copied out.
HRESULT parseLdap(QStringView rest, AdsPath& out) {
  if (rest.isEmpty()) {
    out.namespaceOnly = true;
    return S_OK;
  }
  if (!rest.startsWith(QLatin1String("//"))) return E_ADS_BAD_PATHNAME;
  const QStringView body = rest.mid(2);
  QStringView dnText = body;
  const qsizetype slash = unescapedSlash(body, 0);
  const QStringView first = slash < 0 ? body : body.left(slash);
  // "LDAP://server/DN": a first part without '=' names the server.
  if (!first.contains(QLatin1Char('=')) && !first.isEmpty() && first.compare(QLatin1String("RootDSE"), Qt::CaseInsensitive) != 0) {
    out.server = first.toString();
    if (!validServer(out.server)) return E_ADS_BAD_PATHNAME;
    dnText = slash < 0 ? QStringView() : body.mid(slash + 1);
    if (slash >= 0 && dnText.isEmpty()) return E_ADS_BAD_PATHNAME;
  } else if (first.isEmpty() && slash >= 0) {
    return E_ADS_BAD_PATHNAME;
  }
  if (dnText.compare(QLatin1String("RootDSE"), Qt::CaseInsensitive) == 0) {
    out.rootDse = true;
    return S_OK;
  }
  // Besides refusing "CN=a/CN=b", this makes the plain search below correct: in "\\/" the
  // backslash belongs to the pair before it, and such a path has already failed here.
  if (unescapedSlash(dnText, 0) >= 0) return E_ADS_BAD_PATHNAME;
  // "\/" stands for "/": the text between two of them is copied whole.
  QString unescaped;
  unescaped.reserve(dnText.size());
  // Each round resumes at the slash itself, so "CN=a\/b" is copied as "CN=a" and then "/b". Other
  // escapes, such as "\,", stay in the text for canonicalDn.
  qsizetype from = 0;
  for (qsizetype at; (at = dnText.indexOf(QLatin1String("\\/"), from)) >= 0; from = at + 1)
    unescaped += dnText.mid(from, at - from);
  unescaped += dnText.mid(from);
  if (!canonicalDn(unescaped, out.dn)) return E_ADS_BAD_PATHNAME;
  return S_OK;
}

// One pass gathers characters into element until a separator closes it.
// "//CORP/PC1/Spooler,service" gives the elements CORP, PC1 and Spooler, and the comma turns what
// follows into the class.
HRESULT parseWinNT(const QString& rest, AdsPath& out) {
  if (rest.isEmpty()) {
    out.namespaceOnly = true;
    return S_OK;
  }
  if (!rest.startsWith(QLatin1String("//"))) return E_ADS_BAD_PATHNAME;
  QString element;
  bool inClass = false;
  const QString body = rest.mid(2);
  for (qsizetype i = 0; i < body.size(); ++i) {
    const QChar c = body[i];
    // Before any other character, or at the end of the text, a backslash is an ordinary character
    // and is kept.
    if (c == QLatin1Char('\\') && i + 1 < body.size() &&
        (body[i + 1] == QLatin1Char('/') || body[i + 1] == QLatin1Char(',') || body[i + 1] == QLatin1Char('\\'))) {
      element += body[++i];
    } else if (c == QLatin1Char('/') && !inClass) {
      if (element.isEmpty()) return E_ADS_BAD_PATHNAME;
      out.elements << element;
      element.clear();
    } else if (c == QLatin1Char(',') && !inClass) {
      if (element.isEmpty()) return E_ADS_BAD_PATHNAME;
      out.elements << element;
      element.clear();
      inClass = true;
    } else if (inClass && (c == QLatin1Char('/') || c == QLatin1Char(','))) {
      return E_ADS_BAD_PATHNAME;
    } else {
      element += c;
    }
  }
  if (element.isEmpty()) return E_ADS_BAD_PATHNAME;
  if (inClass) out.className = element;
  else out.elements << element;
  return S_OK;
}

// Escapes exactly the three characters parseWinNT unescapes, so an element "a/b" is written "a\/b"
// and read back as one element.
QString escapeWinNTElement(const QString& e) {
  QString out;
  for (QChar c : e) {
    if (c == QLatin1Char('/') || c == QLatin1Char(',') || c == QLatin1Char('\\')) out += QLatin1Char('\\');
    out += c;
  }
  return out;
}

}  // namespace

HRESULT parseAdsPath(const QString& path, AdsPath& out) {
  out = AdsPath();
  if (path.size() > kMaxPath) return E_ADS_BAD_PATHNAME;
  const qsizetype colon = path.indexOf(QLatin1Char(':'));
  if (colon <= 0) return MK_E_SYNTAX;
  const QStringView provider = QStringView(path).left(colon);
  const QStringView rest = QStringView(path).mid(colon + 1);
  // A provider that matches neither name keeps this answer.
  HRESULT hr = MK_E_SYNTAX;
  if (provider == QLatin1String("LDAP")) {
    out.provider = Provider::LDAP;
    hr = parseLdap(rest, out);
  } else if (provider == QLatin1String("WinNT")) {
    out.provider = Provider::WinNT;
    hr = parseWinNT(rest.toString(), out);
  }
  // The parsers write to out before they have seen the whole text, so a failure must wipe what
  // they left.
  if (hr != S_OK) out = AdsPath();
  return hr;
}

QString ldapPath(const QString& server, const QString& dn) {
  // Made in one piece: its length first, then its characters in place.
  const QChar* d = dn.constData();
  const qsizetype slashes = std::count(d, d + dn.size(), QLatin1Char('/'));
  const qsizetype head = 7 + server.size() + (!server.isEmpty() && !dn.isEmpty() ? 1 : 0);
  // The characters start out undefined, so the code below must write exactly as many as were
  // counted; a change to one side needs the same change to the other.
  QString out(head + dn.size() + slashes, Qt::Uninitialized);
  QChar* o = out.data();
  for (const char c : {'L', 'D', 'A', 'P', ':', '/', '/'}) *o++ = QLatin1Char(c);
  o = std::copy(server.constData(), server.constData() + server.size(), o);
  if (head > 7 + server.size()) *o++ = QLatin1Char('/');
  if (!slashes) {
    std::copy(d, d + dn.size(), o);
    return out;
  }
  for (qsizetype i = 0; i < dn.size(); ++i) {
    if (d[i] == QLatin1Char('/')) *o++ = QLatin1Char('\\');
    *o++ = d[i];
  }
  return out;
}

QString winntPath(const QStringList& elements, const QString& className) {
  QStringList escaped;
  for (const QString& e : elements) escaped << escapeWinNTElement(e);
  QString out = QStringLiteral("WinNT://") + escaped.join(QLatin1Char('/'));
  if (!className.isEmpty()) out += QLatin1Char(',') + escapeWinNTElement(className);
  return out;
}

// A root entry is written by passing "RootDSE" in place of the DN, so p.dn is ignored when rootDse
// is set.
QString formatAdsPath(const AdsPath& p) {
  if (p.provider == Provider::WinNT)
    return p.namespaceOnly ? QStringLiteral("WinNT:") : winntPath(p.elements, p.className);
  if (p.namespaceOnly) return QStringLiteral("LDAP:");
  return ldapPath(p.server, p.rootDse ? QStringLiteral("RootDSE") : p.dn);
}

}  // namespace platform::adsi
