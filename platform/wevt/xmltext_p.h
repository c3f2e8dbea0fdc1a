// Private to the channel family: appends event XML's text to a QString
// through its own pointer, a character or a piece at a time without a call
// into QString for each, and escapes texts and values as it goes. The string
// holds spare room while the appender lives and its true size once it is
// gone (or after done()).
#pragma once

#include "platform/private.h"

#include "platform/wevt/evtxvalue.h"

#include <QString>

#include <cstring>

namespace platform::wevt {

class CORVANA_PLATFORM_INTERNAL_EXPORT XmlText {
public:
  explicit XmlText(QString& out);
  ~XmlText() { done(); }
  XmlText(const XmlText&) = delete;
  XmlText& operator=(const XmlText&) = delete;

  // Gives the string its true size, to be written to directly; appending
  // here again goes on after what it then holds.
  void done();
  qsizetype size() const { return open_ ? size_ : out_.size(); }
  void truncate(qsizetype size) {
    if (open_) size_ = size;
    else out_.truncate(size);
  }

  void append(QStringView s) { append(s.utf16(), s.size()); }
  void append(QLatin1StringView s) { appendLatin1(s.data(), s.size()); }
  void append(const char16_t* s, qsizetype n) {
    if (n == 0) return;   // s may be null then
    char16_t* p = room(n);
    std::memcpy(p, s, size_t(n) * 2);
    size_ += n;
  }
  void append(QChar c) { *room(1) = c.unicode(), ++size_; }
  void appendLatin1(const char* s, qsizetype n);
  // Appends s escaped: the five characters of markup outside attributes,
  // and in an attribute (quote not null) the quotes of the same kind.
  void appendEscaped(QStringView s, QChar quote);
  // Appends the value's text (appendValueText), escaped as appendEscaped.
  void appendValue(const Value& v, QChar quote);

private:
  // Room for n more characters at the end.
  char16_t* room(qsizetype n) {
    if (size_ + n > capacity_ || !open_) grow(n);
    return data_ + size_;
  }
  void grow(qsizetype n);
  // Escapes what was appended from `from` on.
  void escapeFrom(qsizetype from, QChar quote);

  QString& out_;
  char16_t* data_ = nullptr;
  qsizetype size_ = 0, capacity_ = 0;
  bool open_ = false;
};

}  // namespace platform::wevt
