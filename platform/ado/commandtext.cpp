/*
 * Splits a directory query and a sort list into their parts. The query is cut from left to right:
 * baseEnd and filterEnd find where the base and the filter stop, and what remains is split into
 * attributes and an optional scope. The base goes to parseBase last, so an error of form is
 * reported before a bad path. Both parsers empty their output first, but a failure can leave it
 * partly filled.
 */
#include "platform/ado/commandtext_p.h"

#include "platform/adsi/adspath.h"

namespace platform::ado {

namespace {

HRESULT malformed(QString* error, const QString& why) {
  if (error) *error = QStringLiteral("The command text is malformed: %1").arg(why);
  return DB_E_ERRORSINCOMMAND;
}

// The end of the base: the first ">" that no "\" escapes; -1 when none.
qsizetype baseEnd(const QString& t) {
  // Starts at 1 because the caller has checked that t[0] is "<".
  for (qsizetype i = 1; i < t.size(); ++i) {
    if (t[i] == QLatin1Char('\\')) ++i;
    else if (t[i] == QLatin1Char('>')) return i;
  }
  return -1;
}

// The end of the filter: the first ";" outside its parentheses; -1 when none.
qsizetype filterEnd(const QString& t, qsizetype from) {
  int depth = 0;
  for (qsizetype i = from; i < t.size(); ++i) {
    // In "(cn=a;b);cn", read from 0, the ";" at 5 has depth 1 and is passed over; the one at 8
    // ends the filter. A surplus ")" makes the depth negative, which still lets the next ";" end
    // it.
    const QChar c = t[i];
    if (c == QLatin1Char('\\')) ++i;
    else if (c == QLatin1Char('(')) ++depth;
    else if (c == QLatin1Char(')')) --depth;
    else if (c == QLatin1Char(';') && depth <= 0) return i;
  }
  return -1;
}

// The search base: an "LDAP://" path of a directory object.
HRESULT parseBase(const QString& path, CommandText& out, QString* error) {
  adsi::AdsPath p;
  if (adsi::parseAdsPath(path, p) != S_OK || p.provider != adsi::Provider::LDAP || p.namespaceOnly || p.rootDse) {
    if (error) *error = QStringLiteral("An invalid directory pathname was passed: %1").arg(path);
    return E_ADS_BAD_PATHNAME;
  }
  // Keeps only what precedes the first ":", so "dc1:389" gives "dc1".
  out.server = p.server.section(QLatin1Char(':'), 0, 0);
  out.dn = p.dn;
  return S_OK;
}

}  // namespace

HRESULT parseCommandText(const QString& text, CommandText& out, QString* error) {
  out = CommandText();
  const QString t = text.trimmed();
  if (!t.startsWith(QLatin1Char('<'))) return malformed(error, QStringLiteral("the search base must come first, in angle brackets"));
  const qsizetype close = baseEnd(t);
  if (close < 0) return malformed(error, QStringLiteral("'>' is missing after the search base"));
  if (close + 1 >= t.size() || t[close + 1] != QLatin1Char(';'))
    return malformed(error, QStringLiteral("';' must follow the search base"));
  qsizetype fEnd = filterEnd(t, close + 2);
  // An unbalanced filter is the filter's fault, not the command's.
  if (fEnd < 0) fEnd = t.indexOf(QLatin1Char(';'), close + 2);
  if (fEnd < 0) return malformed(error, QStringLiteral("the attribute list is missing"));
  // Taken untrimmed, and may be empty.
  out.filter = t.mid(close + 2, fEnd - close - 2);
  // split gives at least one element, so tail[0] exists. A trailing ";" gives an empty second
  // element, which is refused as an unknown scope.
  const QStringList tail = t.mid(fEnd + 1).split(QLatin1Char(';'));
  if (tail.size() > 2) return malformed(error, QStringLiteral("too many parts"));
  for (const QString& a : tail[0].split(QLatin1Char(','))) {
    const QString name = a.trimmed();
    if (!name.isEmpty()) out.attributes << name;
  }
  if (out.attributes.isEmpty()) return malformed(error, QStringLiteral("no attributes are named"));
  if (tail.size() == 2) {
    const QString scope = tail[1].trimmed();
    if (scope.compare(QLatin1String("base"), Qt::CaseInsensitive) == 0) out.scope = Scope::Base;
    else if (scope.compare(QLatin1String("onelevel"), Qt::CaseInsensitive) == 0) out.scope = Scope::OneLevel;
    else if (scope.compare(QLatin1String("subtree"), Qt::CaseInsensitive) == 0) out.scope = Scope::Subtree;
    else return malformed(error, QStringLiteral("unknown scope '%1'").arg(scope));
  }
  return parseBase(t.mid(1, close - 1).trimmed(), out, error);
}

bool parseSortOn(const QString& text, std::vector<SortKey>& out) {
  out.clear();
  // Empty text gives no keys and succeeds, but a part of blanks alone fails below.
  for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    // simplified reduces runs of blanks to one, so "sn   DESC" gives exactly two words.
    const QStringList words = part.simplified().split(QLatin1Char(' '));
    if (words.isEmpty() || words[0].isEmpty() || words.size() > 2) return false;
    SortKey k{words[0], false};
    if (words.size() == 2) {
      if (words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0) k.descending = true;
      else if (words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) != 0) return false;
    }
    out.push_back(k);
  }
  return true;
}

}  // namespace platform::ado
