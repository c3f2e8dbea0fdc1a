// The report file a writer writes: text in the machine's ANSI code page,
// written line by line, each line ended by CR LF (a text holding CR LFs of
// its own becomes several lines).
//
// The file at the report's path is created, or emptied, when the report
// opens it. The lines go into a file beside it that takes the report's place
// only when the writer commits a finished report; a report that is
// cancelled or fails is discarded, which removes the report's file too, so
// no half-written file is ever left under the report's name.
#pragma once

#include <QString>

#include <memory>

class QSaveFile;

namespace reporter {

class ReportFile {
public:
  ReportFile();
  ~ReportFile();   // an open report that was not committed is discarded
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  // Creates or empties the file at path and opens the report; false when
  // either fails (nothing is written then).
  bool open(const QString& path);
  bool isOpen() const { return bool(file_); }
  // Appends text and CR LF; false once writing has failed.
  bool WriteLine(const QString& text);
  // The finished report takes its place; false (and nothing kept) when any
  // write failed, the disk being full for example.
  bool commit();
  // Drops what was written and deletes the report's file.
  void discard();
  // True once opening or a write has failed; why, in the system's words.
  bool failed() const { return failed_; }
  const QString& errorString() const { return error_; }

private:
  std::unique_ptr<QSaveFile> file_;
  QString path_;
  bool failed_ = false;
  QString error_;
};

}  // namespace reporter
