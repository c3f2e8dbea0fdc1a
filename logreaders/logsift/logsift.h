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

#include <utility>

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

  QString ServerName() const { return props_.serverName; }
  void setServerName(const QString& v);
  qint32 LogType() const { return props_.logType; }
  void setLogType(qint32 v) { store(props_.logType, v); }
  qint16 RecordAccountInfo() const { return boolOut(props_.recordAccountInfo); }
  void setRecordAccountInfo(qint16 v) { store(props_.recordAccountInfo, v != 0); }
  qint16 LookupDescription() const { return boolOut(props_.lookupDescription); }
  void setLookupDescription(qint16 v) { store(props_.lookupDescription, v != 0); }
  qint32 CurrentRecordNumber() const;
  void setCurrentRecordNumber(qint32 v);
  qint32 TotalLogEntries() const { return totalLogEntries_; }
  void setTotalLogEntries(qint32);   // read-only: raises "set not supported"
  QString EVTFileName() const { return props_.evtFileName; }
  void setEVTFileName(const QString& v) { store(props_.evtFileName, v); }
  qint16 ReadingBackup() const { return boolOut(props_.readingBackup); }
  void setReadingBackup(qint16 v) { store(props_.readingBackup, v != 0); }
  qint16 RemoveCRLF() const { return boolOut(props_.removeCRLF); }
  void setRemoveCRLF(qint16 v) { store(props_.removeCRLF, v != 0); }
  qint16 SeekMostRecent() const { return boolOut(props_.seekMostRecent); }
  void setSeekMostRecent(qint16 v) { store(props_.seekMostRecent, v != 0); }
  qint16 SeekDisabled() const { return boolOut(props_.seekDisabled); }
  void setSeekDisabled(qint16);      // read-only
  qint32 LastError() const { return props_.lastError; }
  void setLastError(qint32);         // read-only
  qint16 EnableOrdinalSeek() const { return boolOut(props_.enableOrdinalSeek); }
  void setEnableOrdinalSeek(qint16 v);
  qint32 OrdinalRecordNumber() const { return props_.ordinalRecordNumber; }
  void setOrdinalRecordNumber(qint32 v) { store(props_.ordinalRecordNumber, v); }

  Q_INVOKABLE bool OpenLog();
  Q_INVOKABLE bool CloseLog();
  Q_INVOKABLE bool ViewNextLogRecord(QString& DateTime, QString& Source, QString& TypeOfEvent, QString& Category, qint32& EventID,
                                     QString& AccountInfo, QString& Computer, QString& Description);
  Q_INVOKABLE qint32 GetLogEntryTotal();
  Q_INVOKABLE qint32 GetOldestOrdinal();
  Q_INVOKABLE void AboutBox();

  // Persistence with the container: the thirteen persisted properties, in
  // their fixed order, in a little-endian stream of format version 1.0
  // (propertystream.cpp). Every property write marks the control modified.
  QByteArray saveProperties(bool clearModified = true);
  // Loads a stream that saveProperties wrote. A stream that is cut short, of
  // another major version or otherwise unsound is refused: false, and every
  // property keeps its value.
  bool loadProperties(const QByteArray& stream);
  // Every persisted property back to its default; the control is unmodified.
  void resetProperties();
  bool isModified() const { return modified_; }

  // Whether the local computer's message files may format the Security log of
  // server (same major version, and for 5.2 and later the same product).
  bool LocalMessageFilesServe(const QString& server);

  // Read by the message formatting of this control's records.
  bool localMessageFiles() const { return localMessageFiles_; }
  platform::registry::HKEY& registryRoot() { return registryRoot_; }
  // Set when the remote registry could not be reached: the records of this
  // opening then go without its texts instead of asking it again for each.
  bool& registryUnreachable() { return registryUnreachable_; }
  bool removeCRLF() const { return props_.removeCRLF; }

private:
  static qint16 boolOut(bool v) { return v ? -1 : 0; }
  // Positions count as the log's 32-bit record numbers do: past the largest comes the smallest.
  static qint32 wrapped(qint64 v) { return qint32(quint32(quint64(v))); }
  template <typename T, typename V>
  void store(T& field, V&& v) {
    field = std::forward<V>(v);
    modified_ = true;
  }
  bool fillBuffer();
  void discardReadState();
  void fillFields(const char* record, qsizetype size, QString& DateTime, QString& Source, QString& TypeOfEvent, QString& Category,
                  qint32& EventID, QString& AccountInfo, QString& Computer, QString& Description);
  QString accountOf(const QByteArray& sid, const QString& computer) const;

  // The persisted properties with their defaults (readPosition is the stored
  // value behind CurrentRecordNumber).
  struct Properties {
    QString serverName, evtFileName;
    bool readingBackup = false, seekMostRecent = false, seekDisabled = false, recordAccountInfo = true;
    bool lookupDescription = true, removeCRLF = true, enableOrdinalSeek = false;
    qint32 logType = 1, readPosition = 1, ordinalRecordNumber = 1, lastError = 0;
  };
  Properties props_;
  bool modified_ = false;

  platform::eventlog::EventLog logHandle_;
  qint32 totalLogEntries_ = 0;
  quint32 readBase_ = 0;
  bool seekPending_ = false;
  bool localMessageFiles_ = false;
  platform::registry::HKEY registryRoot_ = platform::registry::HKEY(0);
  bool registryUnreachable_ = false;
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
