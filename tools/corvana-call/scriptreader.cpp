/*
 * Splits a file or standard input into lines through one byte buffer: next() takes lines from pos_
 * on and calls fill() when no newline is left there.
 */
#include "tools/corvana-call/scriptreader.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace corvana_call {

ScriptReader::ScriptReader(const QString& path) {
  if (path == QLatin1String("-")) {
    fd_ = STDIN_FILENO;
    return;
  }
  fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
  owned_ = fd_ >= 0;
}

ScriptReader::~ScriptReader() {
  if (owned_) ::close(fd_);
}

bool ScriptReader::fill(const std::function<void()>& beforeWaiting) {
  if (ended_) return false;
  pollfd p{fd_, POLLIN, 0};
  // The zero timeout only asks: 0 means that a read would block now, so the callback runs first.
  if (::poll(&p, 1, 0) == 0) beforeWaiting();
  buffer_.remove(0, pos_);
  pos_ = 0;
  constexpr qsizetype kChunk = 64 * 1024;
  const qsizetype had = buffer_.size();
  buffer_.resize(had + kChunk);
  ssize_t n;
  do n = ::read(fd_, buffer_.data() + had, size_t(kChunk));
  while (n < 0 && errno == EINTR);
  buffer_.resize(had + std::max<qsizetype>(n, 0));
  if (n <= 0) ended_ = true;
  return n > 0;
}

bool ScriptReader::next(QString& line, const std::function<void()>& beforeWaiting) {
  for (;;) {
    const qsizetype end = buffer_.indexOf('\n', pos_);
    // A last line without a newline still counts: of "a\nb", b is returned once fill() reports the
    // end, and the next call gives false.
    if (end >= 0 || (!fill(beforeWaiting) && pos_ < buffer_.size())) {
      const qsizetype stop = end >= 0 ? end : buffer_.size();
      qsizetype len = stop - pos_;
      if (end >= 0 && len > 0 && buffer_[stop - 1] == '\r') --len;
      line = QString::fromUtf8(buffer_.constData() + pos_, len);
      pos_ = end >= 0 ? end + 1 : buffer_.size();
      return true;
    }
    if (ended_ && pos_ >= buffer_.size()) return false;
  }
}

}  // namespace corvana_call
