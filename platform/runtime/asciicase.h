// Case mapping of names, paths and DNs, which are plain ASCII nearly always:
// such a text is mapped without Qt's case tables, and comes back as it is
// (no copy) when it has no letter to change. A text with anything beyond
// ASCII goes whole to the Unicode mapping the caller names instead.
#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>

namespace platform::runtime {

enum class AsciiCase { Lower, Upper };

template <AsciiCase to, typename Unicode>
QString asciiCase(const QString& text, Unicode unicode) {
  constexpr char16_t first = to == AsciiCase::Lower ? u'A' : u'a';
  constexpr int shift = to == AsciiCase::Lower ? 'a' - 'A' : 'A' - 'a';
  const auto changes = [](char16_t c) { return c >= first && c <= char16_t(first + 25); };
  const QChar* in = text.constData();
  const qsizetype size = text.size();
  qsizetype i = 0;
  for (; i < size && !changes(in[i].unicode()); ++i)
    if (in[i].unicode() >= 0x80) return unicode(text);
  if (i == size) return text;
  for (qsizetype k = i; k < size; ++k)
    if (in[k].unicode() >= 0x80) return unicode(text);
  QString out = text;
  QChar* o = out.data();
  for (; i < size; ++i)
    if (changes(o[i].unicode())) o[i] = QChar(char16_t(o[i].unicode() + shift));
  return out;
}

// True when a.toUpper() == b.toUpper(), compared without Qt's case tables
// when both are ASCII.
inline bool sameUpper(QStringView a, QStringView b) {
  const qsizetype common = std::min(a.size(), b.size());
  for (qsizetype i = 0; i < common; ++i) {
    const char16_t x = a[i].unicode(), y = b[i].unicode();
    if (x >= 0x80 || y >= 0x80) return a.toString().toUpper() == b.toString().toUpper();
    const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 0x20) : c; };
    if (upper(x) != upper(y)) return false;
  }
  // The shorter text is ASCII to its end, so the longer one's rest is left over.
  return a.size() == b.size();
}

// text.toLower(), text.toUpper() and text.toCaseFolded() (the folding of
// ASCII is its lower case).
inline QString asciiLower(const QString& text) { return asciiCase<AsciiCase::Lower>(text, [](const QString& t) { return t.toLower(); }); }
inline QString asciiUpper(const QString& text) { return asciiCase<AsciiCase::Upper>(text, [](const QString& t) { return t.toUpper(); }); }
inline QString asciiFolded(const QString& text) {
  return asciiCase<AsciiCase::Lower>(text, [](const QString& t) { return t.toCaseFolded(); });
}

}  // namespace platform::runtime
