// The lines of a corvana-call script, read from a file or standard input.
// Before a read that would wait for a writer (a pipe with nothing in it yet),
// a callback runs: the program flushes what it has printed so far.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace corvana_call {

class ScriptReader {
public:
  // path "-" reads standard input.
  explicit ScriptReader(const QString& path);
  ~ScriptReader();
  ScriptReader(const ScriptReader&) = delete;
  ScriptReader& operator=(const ScriptReader&) = delete;

  bool isOpen() const { return fd_ >= 0; }
  // The next line without its line end ("\n" or "\r\n"); false at the end.
  bool next(QString& line, const std::function<void()>& beforeWaiting);

private:
  bool fill(const std::function<void()>& beforeWaiting);
  int fd_ = -1;
  bool owned_ = false;
  bool ended_ = false;
  QByteArray buffer_;
  qsizetype pos_ = 0;
};

}  // namespace corvana_call
