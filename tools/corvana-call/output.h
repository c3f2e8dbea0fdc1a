// Standard output of corvana-call: the lines of every call gather in one
// buffer that is written out when it fills, at the end, and before the
// program waits on anything (the next line of a script from a pipe, a window),
// so that a program reading the other end of a pipe gets each line in time.
#pragma once

#include <QByteArray>

namespace corvana_call {

class Output {
public:
  ~Output() { flush(); }
  // The buffer to append whole lines to; call lineDone() after each.
  QByteArray& buffer() { return buffer_; }
  void lineDone() {
    if (buffer_.size() >= kFlushAt) flush();
  }
  void flush();

private:
  static constexpr qsizetype kFlushAt = 64 * 1024;
  QByteArray buffer_;
};

// The process's standard output.
Output& out();

}  // namespace corvana_call
