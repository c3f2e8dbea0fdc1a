#include "platform/runtime/codepage.h"

#include <QList>

#include <array>
#include <atomic>

namespace platform::runtime {
namespace {

// Bytes 0x80 to 0xFF of a code page; bytes below 0x80 are ASCII in all of them.
struct CodePage {
  int id;
  std::array<char16_t, 128> high;
};

// Windows-1252. The five bytes the code page leaves undefined (0x81, 0x8D,
// 0x8F, 0x90, 0x9D) map to the control characters of the same value, as
// Windows maps them; 0xA0 to 0xFF are Latin-1.
constexpr CodePage windows1252 = {1252, [] {
  std::array<char16_t, 128> t{};
  constexpr char16_t specials[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  for (int i = 0; i < 32; ++i) t[i] = specials[i];
  for (int i = 32; i < 128; ++i) t[i] = char16_t(0x80 + i);
  return t;
}()};

constexpr const CodePage* tables[] = {&windows1252};

std::atomic<const CodePage*> current{&windows1252};

char encode(char32_t c, const CodePage& page) {
  if (c < 0x80) return char(c);
  for (int i = 0; i < 128; ++i)
    if (page.high[i] == c) return char(0x80 + i);
  return '?';
}

}  // namespace

int ansiCodePage() { return current.load()->id; }

bool setAnsiCodePage(int codePage) {
  for (const CodePage* page : tables) {
    if (page->id == codePage) {
      current = page;
      return true;
    }
  }
  return false;
}

QByteArray toAnsi(const QString& text) {
  const CodePage& page = *current.load();
  QByteArray out;
  out.reserve(text.size());
  // One '?' per character: a surrogate pair is one character, not two.
  for (const char32_t c : text.toUcs4()) out += encode(c, page);
  return out;
}

QString fromAnsi(const QByteArray& bytes) {
  const CodePage& page = *current.load();
  QString out;
  out.reserve(bytes.size());
  for (const char b : bytes) {
    const auto u = uchar(b);
    out += QChar(u < 0x80 ? char16_t(u) : page.high[u - 0x80]);
  }
  return out;
}

QString roundTripAnsi(const QString& text) { return fromAnsi(toAnsi(text)); }

}  // namespace platform::runtime
