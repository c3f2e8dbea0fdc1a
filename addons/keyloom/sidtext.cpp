/*
 * Turns SID text into the 32-bit numbers of a SidNumbers. readSidText cuts the text at its dashes
 * and passes each piece through leadingNumber, whose double is then rounded to an integer and
 * range-checked. A piece without a number counts as 0, while one out of range rejects the whole
 * text.
 */
#include "addons/keyloom/sidtext.h"

#include "platform/runtime/rounding.h"

#include <QStringList>

#include <cmath>

namespace keyloom {

namespace {

bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r'; }

// The characters of text without its blanks, which never end a number.
QString withoutBlanks(const QString& text) {
  QString out;
  out.reserve(text.size());
  for (QChar c : text)
    if (!isBlank(c)) out += c;
  return out;
}

// Adds up in a double, so a long digit string grows past the 32-bit range, where readSidText
// refuses it, instead of wrapping round to a smaller value.
double radixNumber(const QString& digits, int radix) {
  double value = 0;
  for (QChar c : digits) {
    bool ok = false;
    const int d = QString(c).toInt(&ok, radix);
    if (!ok || c.unicode() >= 128) break;
    value = value * radix + d;
  }
  return value;
}

}  // namespace

double leadingNumber(const QString& text) {
  const QString s = withoutBlanks(text);
  if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) return radixNumber(s.mid(2), 16);
  if (s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) return radixNumber(s.mid(2), 8);
  qsizetype i = 0;
  const auto digitsFrom = [&](qsizetype& at) {
    const qsizetype start = at;
    while (at < s.size() && s.at(at).isDigit() && s.at(at).unicode() < 128) ++at;
    return at - start;
  };
  QString number;
  if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-')) number += s.at(i++);
  qsizetype start = i;
  qsizetype whole = digitsFrom(i);
  number += s.mid(start, i - start);
  qsizetype fraction = 0;
  if (i < s.size() && s.at(i) == u'.') {
    start = ++i;
    fraction = digitsFrom(i);
    number += u'.' + s.mid(start, i - start);
  }
  if (whole + fraction == 0) return 0;
  if (i < s.size() && QStringLiteral("eEdD").contains(s.at(i))) {
    qsizetype at = i + 1;
    QString exponent = QStringLiteral("e");
    if (at < s.size() && (s.at(at) == u'+' || s.at(at) == u'-')) exponent += s.at(at++);
    start = at;
    if (digitsFrom(at) > 0) number += exponent + s.mid(start, at - start);
  }
  bool ok = false;
  const double value = number.toDouble(&ok);
  return ok && std::isfinite(value) ? value : 0;
}

std::optional<SidNumbers> readSidText(const QString& sidText) {
  // "S-1-5-21-7" leaves "5-21-7": authority 5, then the sub-authorities 21 and 7.
  const QStringList pieces = sidText.mid(4).split(u'-');
  SidNumbers sid;
  QStringList subs = pieces;
  if (pieces.size() > 1) {
    const auto authority = platform::runtime::roundToInteger<qint32>(leadingNumber(subs.takeFirst()));
    if (!authority) return std::nullopt;
    sid.authority = *authority;
  }
  if (subs.size() > qsizetype(sid.subs.size())) return std::nullopt;
  for (const QString& piece : subs) {
    const auto value = platform::runtime::roundToInteger<qint64>(leadingNumber(piece));
    if (!value || *value >= (qint64(1) << 32) || *value < -(qint64(1) << 31)) return std::nullopt;
    // Values from 2147483648 up turn negative with the same bits: 4294967295 is stored as -1.
    sid.subs[size_t(sid.count++)] = qint32(quint32(*value));
  }
  return sid;
}

}  // namespace keyloom
