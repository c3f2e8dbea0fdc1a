/*
 * Writes the report through a QSaveFile and remembers the first failure, after which lines are
 * refused and a commit removes the report.
 */
#include "reporter/reportfile.h"

#include "platform/runtime/codepage.h"

#include <QFile>
#include <QSaveFile>

namespace reporter {

ReportFile::ReportFile() = default;

ReportFile::~ReportFile() {
  if (isOpen()) discard();
}

bool ReportFile::open(const QString& path) {
  if (isOpen()) discard();
  failed_ = false;
  error_.clear();
  QFile target(path);
  // Opening the target itself proves the path writable and empties any earlier report.
  if (path.isEmpty() || !target.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    failed_ = true;
    error_ = target.errorString();
    return false;
  }
  target.close();
  auto file = std::make_unique<QSaveFile>(path);
  // Without the fallback, open() fails where no file can be made beside the target, instead of
  // writing straight into it.
  file->setDirectWriteFallback(false);
  if (!file->open(QIODevice::WriteOnly)) {
    failed_ = true;
    error_ = file->errorString();
    QFile::remove(path);
    return false;
  }
  path_ = path;
  file_ = std::move(file);
  return true;
}

bool ReportFile::WriteLine(const QString& text) {
  if (!file_ || failed_) return false;
  const QByteArray bytes = platform::runtime::toAnsi(text) + "\r\n";
  if (file_->write(bytes) != bytes.size()) {
    failed_ = true;
    error_ = file_->errorString();
  }
  return !failed_;
}

bool ReportFile::commit() {
  if (!file_) return false;
  // After a failed write commit() is skipped, and the reset below drops the unfinished file.
  const bool kept = !failed_ && file_->commit();
  if (!kept && !failed_) {
    failed_ = true;
    error_ = file_->errorString();
  }
  file_.reset();
  if (!kept) QFile::remove(path_);
  return kept;
}

void ReportFile::discard() {
  if (file_) file_->cancelWriting();
  file_.reset();
  QFile::remove(path_);
}

}  // namespace reporter
