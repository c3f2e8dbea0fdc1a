// A SID typed as text, read the lenient way the account-name lookup reads
// it: the first four characters are passed over, the rest is split at every
// "-", and each piece is read as the leading number it holds.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace keyloom {

// The arguments GetNameFromSid takes: the authority, the number of
// sub-authorities and eight slots, each sub-authority as the signed 32-bit
// value with the same bits.
struct SidNumbers {
  qint32 authority = 0;
  qint32 count = 0;
  std::array<qint32, 8> subs{};
};

// The numbers of sidText; no value when they cannot be passed on: more than
// eight sub-authorities, an authority above 2147483647 or a sub-authority
// of 4294967296 or more.
std::optional<SidNumbers> readSidText(const QString& sidText);

// The leading number of text: blanks are passed over, the number ends at
// the first character that cannot belong to it, no number reads as 0.
// "&H" and "&O" introduce hexadecimal and octal digits.
double leadingNumber(const QString& text);

}  // namespace keyloom
