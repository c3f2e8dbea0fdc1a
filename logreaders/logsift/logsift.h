// The Logsift control: reads one classic event log (a live log of this or
// another computer, or a saved .evt file) and hands out its records one at a
// time with texts for the event type, category, account and description.
// Callers bind it late, by DISPID (dispatchtable.cpp) or by name: the names,
// parameter order and types are a fixed contract. Booleans are the
// interface's 16-bit Booleans (-1 and 0); any nonzero value written is true.
#pragma once

#include "platform/eventlog/eventlog.h"
#include "platform/registry/registry.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QWidget>

class CLogsiftCtrl : public QObject {
  Q_OBJECT
  Q_CLASSINFO("ProgID", "BrightmoorSoft.LogsiftCtrl.1")
  Q_CLASSINFO("CLSID", "{C80CBA63-1C7E-46C4-8BC2-C8DFE1A03FC7}")
  Q_PROPERTY(QString ServerName READ ServerName WRITE setServerName)
  Q_PROPERTY(qint32 LogType READ LogType WRITE setLogType)
  Q_PROPERTY(qint16 RecordAccountInfo READ RecordAccountInfo WRITE setRecordAccountInfo)
  Q_PROPERTY(qint16 LookupDescription READ LookupDescription WRITE setLookupDescription)
  Q_PROPERTY(qint32 CurrentRecordNumber READ CurrentRecordNumber WRITE setCurrentRecordNumber)
  Q_PROPERTY(qint32 TotalLogEntries READ TotalLogEntries WRITE setTotalLogEntries)
  Q_PROPERTY(QString EVTFileName READ EVTFileName WRITE setEVTFileName)
  Q_PROPERTY(qint16 ReadingBackup READ ReadingBackup WRITE setReadingBackup)
  Q_PROPERTY(qint16 RemoveCRLF READ RemoveCRLF WRITE setRemoveCRLF)
  Q_PROPERTY(qint16 SeekMostRecent READ SeekMostRecent WRITE setSeekMostRecent)
  Q_PROPERTY(qint16 SeekDisabled READ SeekDisabled WRITE setSeekDisabled)
  Q_PROPERTY(qint32 LastError READ LastError WRITE setLastError)
  Q_PROPERTY(qint16 EnableOrdinalSeek READ EnableOrdinalSeek WRITE setEnableOrdinalSeek)
  Q_PROPERTY(qint32 OrdinalRecordNumber READ OrdinalRecordNumber WRITE setOrdinalRecordNumber)

public:
  explicit CLogsiftCtrl(QObject* parent = nullptr);
  ~CLogsiftCtrl() override;

  QString ServerName() const { return serverName_; }
  void setServerName(const QString& v);
  qint32 LogType() const { return logType_; }
  void setLogType(qint32 v) { logType_ = v; }
  qint16 RecordAccountInfo() const { return boolOut(recordAccountInfo_); }
  void setRecordAccountInfo(qint16 v) { recordAccountInfo_ = v != 0; }
  qint16 LookupDescription() const { return boolOut(lookupDescription_); }
  void setLookupDescription(qint16 v) { lookupDescription_ = v != 0; }
  qint32 CurrentRecordNumber() const;
  void setCurrentRecordNumber(qint32 v);
  qint32 TotalLogEntries() const { return totalLogEntries_; }
  void setTotalLogEntries(qint32);   // read-only: raises "set not supported"
  QString EVTFileName() const { return evtFileName_; }
  void setEVTFileName(const QString& v) { evtFileName_ = v; }
  qint16 ReadingBackup() const { return boolOut(readingBackup_); }
  void setReadingBackup(qint16 v) { readingBackup_ = v != 0; }
  qint16 RemoveCRLF() const { return boolOut(removeCRLF_); }
  void setRemoveCRLF(qint16 v) { removeCRLF_ = v != 0; }
  qint16 SeekMostRecent() const { return boolOut(seekMostRecent_); }
  void setSeekMostRecent(qint16 v) { seekMostRecent_ = v != 0; }
  qint16 SeekDisabled() const { return boolOut(seekDisabled_); }
  void setSeekDisabled(qint16);      // read-only
  qint32 LastError() const { return lastError_; }
  void setLastError(qint32);         // read-only
  qint16 EnableOrdinalSeek() const { return boolOut(enableOrdinalSeek_); }
  void setEnableOrdinalSeek(qint16 v);
  qint32 OrdinalRecordNumber() const { return ordinalRecordNumber_; }
  void setOrdinalRecordNumber(qint32 v) { ordinalRecordNumber_ = v; }

  Q_INVOKABLE bool OpenLog();
  Q_INVOKABLE bool CloseLog();
  Q_INVOKABLE bool ViewNextLogRecord(QString& DateTime, QString& Source, QString& TypeOfEvent, QString& Category, qint32& EventID,
                                     QString& AccountInfo, QString& Computer, QString& Description);
  Q_INVOKABLE qint32 GetLogEntryTotal();
  Q_INVOKABLE qint32 GetOldestOrdinal();
  Q_INVOKABLE void AboutBox();

  // Whether the local computer's message files may format the Security log of
  // server (same major version, and for 5.2 and later the same product).
  bool LocalMessageFilesServe(const QString& server);

  // Read by the message formatting of this control's records.
  bool localMessageFiles() const { return localMessageFiles_; }
  platform::registry::HKEY& registryRoot() { return registryRoot_; }
  bool removeCRLF() const { return removeCRLF_; }

private:
  static qint16 boolOut(bool v) { return v ? -1 : 0; }
  bool fillBuffer();
  void discardReadState();
  void fillFields(const char* record, qsizetype size, QString& DateTime, QString& Source, QString& TypeOfEvent, QString& Category,
                  qint32& EventID, QString& AccountInfo, QString& Computer, QString& Description);
  QString accountOf(const QByteArray& sid, const QString& computer) const;

  QString serverName_, evtFileName_;
  bool readingBackup_ = false, seekMostRecent_ = false, seekDisabled_ = false, recordAccountInfo_ = true;
  bool lookupDescription_ = true, removeCRLF_ = true, enableOrdinalSeek_ = false;
  qint32 logType_ = 1, readPosition_ = 1, ordinalRecordNumber_ = 1, lastError_ = 0;

  platform::eventlog::EventLog logHandle_;
  qint32 totalLogEntries_ = 0;
  quint32 readBase_ = 0;
  bool seekPending_ = false;
  bool localMessageFiles_ = false;
  platform::registry::HKEY registryRoot_ = platform::registry::HKEY(0);
  // Read state: the records of the last read, the next unread one, and the
  // position it stands for.
  QByteArray readBuffer_;
  quint32 bytesRead_ = 0, nextRecordOffset_ = 0;
  qint32 bufferPosition_ = 1;
};

// The control's property page: one line of text, nothing to set.
class CLogsiftPropPage : public QWidget {
  Q_OBJECT
  Q_CLASSINFO("ProgID", "BrightmoorSoft.LogsiftPropPage.1")
  Q_CLASSINFO("CLSID", "{C80CBA64-1C7E-46C4-8BC2-C8DFE1A03FC7}")
public:
  explicit CLogsiftPropPage(QWidget* parent = nullptr);
};
