#include "platform/wevt/xmltext_p.h"

#include <algorithm>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform::wevt {

namespace {

// The five characters of markup; a quote only where it is the attribute's quote.
bool markup(char16_t c, QChar quote) {
  if (c > '>') return false;   // most characters: all five come before it
  switch (c) {
    case '&': case '<': case '>': return true;
    case '"': case '\'': return c == quote.unicode();
    default: return false;
  }
}

// Where the first of the four characters is in [i, end) of p, or end;
// eight characters a step where the processor compares them at once.
qsizetype find(const char16_t* p, qsizetype i, qsizetype end, char16_t a, char16_t b, char16_t c, char16_t d) {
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

XmlText::XmlText(QString& out) : out_(out), size_(out.size()) {}

void XmlText::done() {
  if (open_) out_.resize(size_);
  open_ = false;
  capacity_ = 0;
}

void XmlText::grow(qsizetype n) {
  if (!open_) size_ = out_.size();   // written to directly since
  const qsizetype want = std::max({size_ + n, 2 * capacity_, out_.capacity(), size_ + 256});
  out_.resize(want);   // the room past size_ is not cleared: it is written before it is read
  data_ = reinterpret_cast<char16_t*>(out_.data());
  capacity_ = want;
  open_ = true;
}

void XmlText::appendLatin1(const char* s, qsizetype n) {
  char16_t* p = room(n);
  for (qsizetype i = 0; i < n; ++i) p[i] = quint8(s[i]);
  size_ += n;
}

void XmlText::appendEscaped(QStringView s, QChar quote) {
  const qsizetype from = size();
  append(s);
  escapeFrom(from, quote);
}

void XmlText::escapeFrom(qsizetype from, QChar quote) {
  if (!open_) return;   // nothing was appended
  const char16_t q = quote.isNull() ? u'&' : quote.unicode();
  const qsizetype i = find(data_, from, size_, u'&', u'<', u'>', q);
  if (i == size_) return;   // most texts have no markup
  const QString rest = QString::fromUtf16(data_ + i, size_ - i);
  size_ = i;
  for (const QChar c : rest) {
    if (!markup(c.unicode(), quote)) {
      append(c);
      continue;
    }
    switch (c.unicode()) {
      case '&': append(u"&amp;", 5); break;
      case '<': append(u"&lt;", 4); break;
      case '>': append(u"&gt;", 4); break;
      case '"': append(u"&quot;", 6); break;
      default: append(u"&apos;", 6); break;
    }
  }
}

void XmlText::appendValue(const Value& v, QChar quote) {
  const qsizetype from = size();
  if (v.type == EvtVarTypeString) {
    // A string's text ends at its first zero character.
    const qsizetype chars = v.bytes.size() / 2;
    if (chars == 0) return;
    char16_t* p = room(chars);
    std::memcpy(p, v.bytes.constData(), size_t(chars) * 2);
    size_ += find(p, 0, chars, 0, 0, 0, 0);
    escapeFrom(from, quote);
    return;
  }
  char text[64];
  if (const char* end = asciiValueText(text, v)) return appendLatin1(text, end - text);
  appendEscaped(valueText(v), quote);
}

}  // namespace platform::wevt
