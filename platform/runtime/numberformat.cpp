// Numbers as the current locale writes and reads them.
#include "platform/runtime/locale.h"

#include "platform/runtime/decimaldigits_p.h"

#include <QRegularExpression>

namespace platform::runtime {
namespace {

using detail::DecimalDigits;

QString grouped(const QString& digits, QChar separator) {
  QString out = digits;
  // Works from the right, so an insertion leaves the places still to come unmoved: "1234567" is
  // split at 4, then at 1. Three digits or fewer stay as they are.
  for (qsizetype at = out.size() - 3; at > 0; at -= 3) out.insert(at, separator);
  return out;
}

bool isDigitPlace(QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('#'); }

}  // namespace

QString numberText(double value) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value)) return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
  const DecimalDigits d(value);
  if (d.isZero()) return QStringLiteral("0");
  const QString sign = d.negative() ? QStringLiteral("-") : QString();
  const QChar point = decimalSeparator();
  // Plain form from 1E-4 up to 15 integer digits, scientific beyond.
  if (d.pointPos() > 15 || d.pointPos() < -3) {
    // pointPos() counts from the first digit to the point: 1.5E+20 has 21 and so exponent 20,
    // while 0.00001 has -4 and becomes 1E-05.
    const int exponent = d.pointPos() - 1;
    QString mantissa = d.digits().left(1);
    if (d.digits().size() > 1) mantissa += point + d.digits().mid(1);
    return sign + mantissa + QStringLiteral("E") + (exponent < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QString::number(std::abs(exponent)).rightJustified(2, QLatin1Char('0'));
  }
  QString text = d.integerDigits();
  if (text.isEmpty()) text = QStringLiteral("0");
  if (d.fractionLength() > 0) text += point + d.fractionDigits(d.fractionLength());
  return sign + text;
}

QString formatPicture(double value, const QString& picture) {
  // Split into literal prefix, digit body and literal suffix.
  qsizetype first = 0;
  while (first < picture.size() && !isDigitPlace(picture.at(first)) && picture.at(first) != QLatin1Char('.'))
    ++first;
  qsizetype last = first;
  // The body ends at the first other character; digit places after that belong to the suffix and
  // are copied.
  for (qsizetype i = first; i < picture.size(); ++i) {
    const QChar c = picture.at(i);
    if (isDigitPlace(c) || c == QLatin1Char('.') || c == QLatin1Char(',')) last = i + 1;
    else break;
  }
  const QString prefix = picture.left(first);
  const QString body = picture.mid(first, last - first);
  const QString suffix = picture.mid(last);
  const qsizetype point = body.indexOf(QLatin1Char('.'));
  const QString intPart = point < 0 ? body : body.left(point);
  const QString fracPart = point < 0 ? QString() : body.mid(point + 1);
  const int minInt = int(intPart.count(QLatin1Char('0')));
  const int minFrac = int(fracPart.count(QLatin1Char('0')));
  const int maxFrac = minFrac + int(fracPart.count(QLatin1Char('#')));

  DecimalDigits d(value);
  // Rounding comes before the digits are split, so a carry reaches the integer part: 99.999 by
  // "##0.00" gives 100.00.
  d.roundAt(maxFrac, DecimalDigits::Ties::AwayFromZero);
  // With no '0' in the picture nothing is padded, and a value below 1 leaves the integer part
  // empty.
  QString integer = d.integerDigits().rightJustified(minInt, QLatin1Char('0'));
  // Grouping follows the padding, so filled-in zeros are grouped too: 7 by "0,000" gives "0,007".
  if (intPart.contains(QLatin1Char(','))) integer = grouped(integer, groupSeparator());
  QString fraction = d.fractionDigits(maxFrac);
  while (fraction.size() > minFrac && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);

  QString text = integer;
  // Depends on the picture alone, so "0.##" of 3.0 keeps its point: "3.".
  if (point >= 0) text += decimalSeparator() + fraction;
  return (d.negative() ? QStringLiteral("-") : QString()) + prefix + text + suffix;
}

QString formatFixed(double value, int decimals, bool grouped) {
  QString picture = grouped ? QStringLiteral("#,##0") : QStringLiteral("0");
  if (decimals > 0) picture += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
  return formatPicture(value, picture);
}

bool parseNumber(const QString& text, double& out) {
  QString plain = text.trimmed();
  // Must come before the decimal separator is replaced: in de-DE the group separator is '.', so
  // "1.234,5" becomes "1234,5" and then "1234.5".
  plain.remove(groupSeparator());
  if (groupSeparator() == QChar(0x00A0)) plain.remove(QLatin1Char(' '));
  plain.replace(decimalSeparator(), QLatin1Char('.'));
  // Needs a digit on at least one side of the point: "5." and ".5" match, "-" and "." do not.
  static const QRegularExpression number(
      QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
  if (!number.match(plain).hasMatch()) return false;
  bool ok = false;
  const double value = plain.toDouble(&ok);
  // An overflow such as "1e999" fails here, before out is written.
  if (!ok || !std::isfinite(value)) return false;
  out = value;
  return true;
}

}  // namespace platform::runtime
