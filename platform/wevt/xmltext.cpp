#include "platform/wevt/xmltext_p.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform::wevt::evtx {

namespace {

// The five characters of markup; a quote only where it is the attribute's quote.
bool markup(char16_t c, char16_t quote) {
  if (c > '>') return false;   // most characters: all five come before it
  switch (c) {
    case '&': case '<': case '>': return true;
    case '"': case '\'': return c == quote;
    default: return false;
  }
}

// Where the first of the four characters is in [i, end) of p, or end;
// eight characters a step where the processor compares them at once.
Size find(const char16_t* p, Size i, Size end, char16_t a, char16_t b, char16_t c, char16_t d) {
#ifdef __SSE2__
  const __m128i va = _mm_set1_epi16(short(a)), vb = _mm_set1_epi16(short(b)), vc = _mm_set1_epi16(short(c)), vd = _mm_set1_epi16(short(d));
  for (; i + 8 <= end; i += 8) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(x, va), _mm_cmpeq_epi16(x, vb)), _mm_or_si128(_mm_cmpeq_epi16(x, vc), _mm_cmpeq_epi16(x, vd)));
    if (_mm_movemask_epi8(hit)) break;
  }
#endif
  while (i < end && p[i] != a && p[i] != b && p[i] != c && p[i] != d) ++i;
  return i;
}

}  // namespace

void XmlText::grow(Size n) {
  const Size want = std::max({size_ + n, 2 * capacity_, Size(256)});
  auto bigger = std::make_unique_for_overwrite<char16_t[]>(size_t(want));
  if (size_) std::memcpy(bigger.get(), data_.get(), size_t(size_) * 2);
  data_ = std::move(bigger);
  capacity_ = want;
}

void XmlText::appendLatin1(const char* s, Size n) {
  char16_t* p = room(n);
  for (Size i = 0; i < n; ++i) p[i] = std::uint8_t(s[i]);
  size_ += n;
}

void XmlText::appendEscaped(std::u16string_view s, char16_t quote) {
  const Size from = size_;
  append(s);
  escapeFrom(from, quote);
}

void XmlText::escapeFrom(Size from, char16_t quote) {
  const char16_t q = quote == 0 ? u'&' : quote;
  const Size i = find(data_.get(), from, size_, u'&', u'<', u'>', q);
  if (i == size_) return;   // most texts have no markup
  const std::u16string rest(data_.get() + i, size_t(size_ - i));
  size_ = i;
  for (const char16_t c : rest) {
    if (!markup(c, quote)) {
      append(c);
      continue;
    }
    switch (c) {
      case '&': append(u"&amp;", 5); break;
      case '<': append(u"&lt;", 4); break;
      case '>': append(u"&gt;", 4); break;
      case '"': append(u"&quot;", 6); break;
      default: append(u"&apos;", 6); break;
    }
  }
}

void XmlText::appendValue(const Value& v, char16_t quote) {
  const Size from = size_;
  if (v.type == EvtVarTypeString) {
    // A string's text ends at its first zero character.
    const Size chars = Size(v.bytes.size() / 2);
    if (chars == 0) return;
    char16_t* p = room(chars);
    std::memcpy(p, v.bytes.data(), size_t(chars) * 2);
    size_ += find(p, 0, chars, 0, 0, 0, 0);
    escapeFrom(from, quote);
    return;
  }
  char text[64];
  if (const char* end = asciiValueText(text, v)) return appendLatin1(text, end - text);
  std::u16string s;
  appendValueText(s, v);
  appendEscaped(s, quote);
}

}  // namespace platform::wevt::evtx
