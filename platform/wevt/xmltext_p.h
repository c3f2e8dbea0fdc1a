// Private to the channel family: the text of event XML being written, in a
// buffer of its own that keeps its room from one event to the next; texts
// and values are appended a character or a piece at a time without a call
// into a string class for each, and escaped as they go.
#pragma once

#include "platform/private.h"

#include "platform/wevt/evtxtree.h"

#include <cstring>
#include <memory>
#include <string_view>

namespace platform::wevt::evtx {

class CORVANA_PLATFORM_INTERNAL_EXPORT XmlText {
public:
  XmlText() = default;
  XmlText(const XmlText&) = delete;
  XmlText& operator=(const XmlText&) = delete;

  std::u16string_view view() const { return {data_.get(), size_t(size_)}; }
  Size size() const { return size_; }
  void truncate(Size size) { size_ = size; }
  void clear() { size_ = 0; }

  void append(std::u16string_view s) { append(s.data(), Size(s.size())); }
  void append(const char16_t* s, Size n) {
    if (n == 0) return;   // s may be null then
    char16_t* p = room(n);
    std::memcpy(p, s, size_t(n) * 2);
    size_ += n;
  }
  void append(char16_t c) { *room(1) = c, ++size_; }
  void appendLatin1(const char* s, Size n);
  void appendLatin1(std::string_view s) { appendLatin1(s.data(), Size(s.size())); }
  // Appends s escaped: the five characters of markup outside attributes,
  // and in an attribute (quote not 0) the quotes of the same kind.
  void appendEscaped(std::u16string_view s, char16_t quote);
  // Appends the value's text (appendValueText), escaped as appendEscaped.
  void appendValue(const Value& v, char16_t quote);

private:
  // Room for n more characters at the end.
  char16_t* room(Size n) {
    if (size_ + n > capacity_) grow(n);
    return data_.get() + size_;
  }
  void grow(Size n);
  // Escapes what was appended from `from` on.
  void escapeFrom(Size from, char16_t quote);

  std::unique_ptr<char16_t[]> data_;   // not cleared: each character is written before it is read
  Size size_ = 0, capacity_ = 0;
};

}  // namespace platform::wevt::evtx
