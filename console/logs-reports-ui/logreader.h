// The log viewer's way to its unified reader object (ELWrapper2, ProgID
// "CVEVTFileWrapper2.ELWrapper2"): typed calls over the automation object.
// Every call may raise com::Error (the reader program gone, a member that
// fails); the callers say where they pass such errors over.
#pragma once

#include "platform/com/object.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// One record as ViewNextLogRecord hands it over.
struct ReaderRecord {
  QString DateTime, Source, TypeOfEvent, Category;
  qint32 EventID = 0;
  QString AccountInfo, Computer, Description;
};

class LogReader {
public:
  // A new reader object (CreateObject of the ProgID, or the factory that a
  // test or benchmark installed). Raises com::Error when it cannot be made.
  static LogReader create();
  using Factory = std::function<platform::com::Object()>;
  // Replaces how readers are made; an empty function restores CreateObject.
  static void setFactory(Factory factory);

  LogReader() = default;
  explicit LogReader(platform::com::Object object) : o_(std::move(object)) {}
  bool isNull() const { return o_.isNull(); }
  void release() { o_.release(); }

  bool OpenLog();
  bool CloseLog();
  bool ViewNextLogRecord(ReaderRecord& r);
  // What count ViewNextLogRecord calls in a row read, in one exchange with
  // the reader program: the records read, whether the log ended (a call
  // answered false) and the error of a read that failed after them.
  struct Records {
    std::vector<ReaderRecord> records;
    bool ended = false;
    std::optional<platform::com::Error> failure;
  };
  Records ViewNextLogRecords(int count);
  // The records at positions of the reading order, in one exchange with the
  // reader program: for each, CurrentRecordNumber set to it (unless the
  // reader already stands there, at next) and one ViewNextLogRecord, whose
  // fields are kept whatever it answers. Stops at the first step that fails
  // (failure); next ends after the last record read.
  Records ViewRecordsAt(const std::vector<qint32>& positions, qint32& next);
  bool SeekVista(qint32 position);

  qint32 TotalLogEntries() const;
  qint32 CurrentRecordNumber() const;
  void setCurrentRecordNumber(qint32 v);

  bool VistaDetected() const;
  bool RemoteMachineVista() const;
  bool IsEVTX() const;
  bool ReadingBackup() const;
  bool SeekMostRecent() const;
  qint32 LogType() const;
  QString ServerName() const;
  QString EVTFileName() const;
  bool RemoveCRLF() const;
  bool TransformAuditSuccessFailure() const;
  bool TransformUser() const;
  bool TransformKeywordOpcode() const;

  void setLogType(qint32 v);
  void setLookupDescription(bool v);
  void setElementArraySize(qint32 v);
  void setSeekMostRecent(bool v);
  void setRemoveCRLF(bool v);
  void setRecordAccountInfo(bool v);
  void setReadingBackup(bool v);
  void setServerName(const QString& v);
  void setEVTFileName(const QString& v);
  void setQueryString(const QString& v);
  void setTransformAuditSuccessFailure(bool v);
  void setTransformUser(bool v);
  void setTransformKeywordOpcode(bool v);

private:
  bool flag(const char* property) const;
  void setFlag(const char* property, bool v);
  platform::com::Object o_;
};
