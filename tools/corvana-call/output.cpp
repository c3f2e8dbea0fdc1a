#include "tools/corvana-call/output.h"

#include <cerrno>

#include <unistd.h>

namespace corvana_call {

void Output::flush() {
  const char* data = buffer_.constData();
  qsizetype left = buffer_.size();
  while (left > 0) {
    const ssize_t n = ::write(STDOUT_FILENO, data, size_t(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;   // the reader went away: what is left cannot be delivered
    data += n;
    left -= n;
  }
  buffer_.truncate(0);   // its storage is kept for the next lines
}

Output& out() {
  static Output output;
  return output;
}

}  // namespace corvana_call
