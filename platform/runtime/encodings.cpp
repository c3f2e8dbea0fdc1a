#include "platform/runtime/encodings.h"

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

bool isHigh(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool isLow(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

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

char16_t ansiChar(unsigned char byte) { return byte < 0x80 ? char16_t(byte) : current.load()->high[byte - 0x80]; }

char ansiByte(char32_t c) {
  if (c < 0x80) return char(c);
  const CodePage& page = *current.load();
  for (int i = 0; i < 128; ++i)
    if (page.high[size_t(i)] == c) return char(0x80 + i);
  return '?';
}

std::u16string ansiToUtf16(std::string_view bytes) {
  std::u16string out(bytes.size(), u'\0');
  for (size_t i = 0; i < bytes.size(); ++i) out[i] = ansiChar((unsigned char)bytes[i]);
  return out;
}

void appendUtf8(std::string& out, std::u16string_view text) {
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    // Runs of ASCII go out as they are.
    const size_t from = i;
    while (i < n && text[i] < 0x80) ++i;
    if (i > from) {
      const size_t at = out.size();
      out.resize(at + (i - from));
      for (size_t k = from; k < i; ++k) out[at + (k - from)] = char(text[k]);
      if (i == n) break;
    }
    char32_t c = text[i++];
    if (isHigh(char16_t(c)) && i < n && isLow(text[i])) c = 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
    else if (isHigh(char16_t(c)) || isLow(char16_t(c))) c = 0xFFFD;
    if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
    }
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace platform::runtime
