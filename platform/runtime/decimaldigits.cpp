/*
 * Turns a double into a string of significant digits and a point position, then rounds on that
 * text rather than in binary. Trimming after each change keeps zero as an empty string, which
 * isZero() relies on. NaN and infinity also become zero.
 */
#include "platform/runtime/decimaldigits_p.h"

#include <cmath>

namespace platform::runtime::detail {

DecimalDigits::DecimalDigits(double value) {
  if (!std::isfinite(value) || value == 0.0) return;
  negative_ = value < 0;
  // "d.dddddddddddddde+XX": 15 significant digits and the exponent.
  const QString sci = QString::number(std::fabs(value), 'e', 14);
  const qsizetype e = sci.indexOf(QLatin1Char('e'));
  digits_ = sci.left(e).remove(QLatin1Char('.'));
  // Scientific form has one digit before the point, hence the 1: 123.45 is 1.2345e+02, giving
  // 12345 and pointPos_ 3.
  pointPos_ = sci.mid(e + 1).toInt() + 1;
  trim();
}

void DecimalDigits::trim() {
  while (digits_.endsWith(QLatin1Char('0'))) digits_.chop(1);
  while (digits_.startsWith(QLatin1Char('0'))) {
    digits_.remove(0, 1);
    --pointPos_;
  }
  if (digits_.isEmpty()) {
    pointPos_ = 0;
    negative_ = false;
  }
}

void DecimalDigits::roundAt(int decimals, Ties ties) {
  const qsizetype keep = qsizetype(pointPos_) + decimals;
  if (keep >= digits_.size()) return;
  if (keep < 0) {   // the first dropped digit is an implicit zero
    digits_.clear();
    trim();
    return;
  }
  const QChar first = digits_.at(keep);
  const bool moreAfter = keep + 1 < digits_.size();   // trimmed: anything after is non-zero
  bool up = first > QLatin1Char('5') || (first == QLatin1Char('5') && moreAfter);
  if (first == QLatin1Char('5') && !moreAfter) {
    // A tie: 2.345 at 2 places becomes 2.34 with ToEven, 2.35 with AwayFromZero. With no digit
    // kept, the last one counts as even.
    const bool lastKeptOdd = keep > 0 && (digits_.at(keep - 1).unicode() - '0') % 2 == 1;
    up = ties == Ties::AwayFromZero || lastKeptOdd;
  }
  digits_.truncate(keep);
  if (up) {
    qsizetype i = digits_.size() - 1;
    while (i >= 0 && digits_.at(i) == QLatin1Char('9')) digits_[i--] = QLatin1Char('0');
    if (i >= 0) {
      digits_[i] = QChar(digits_.at(i).unicode() + 1);
    } else {
      // The carry ran through all nines: 9.99 at 1 place goes from 99 to 00 to 100, trimmed to 1
      // with pointPos_ 2.
      digits_.prepend(QLatin1Char('1'));
      ++pointPos_;
    }
  }
  trim();
}

QString DecimalDigits::integerDigits() const {
  if (pointPos_ <= 0) return {};
  return digits_.left(pointPos_).leftJustified(pointPos_, QLatin1Char('0'));
}

QString DecimalDigits::fractionDigits(int n) const {
  QString out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    // Negative for 0.05, whose pointPos_ is -1, so its leading zero comes out first.
    const qsizetype at = qsizetype(pointPos_) + i;
    out += at >= 0 && at < digits_.size() ? digits_.at(at) : QLatin1Char('0');
  }
  return out;
}

int DecimalDigits::fractionLength() const { return qMax(0, int(digits_.size()) - pointPos_); }

double DecimalDigits::toDouble() const {
  if (isZero()) return 0.0;
  const QString text = (negative_ ? QStringLiteral("-0.") : QStringLiteral("0.")) + digits_ +
                       QLatin1Char('e') + QString::number(pointPos_);
  return text.toDouble();
}

}  // namespace platform::runtime::detail
