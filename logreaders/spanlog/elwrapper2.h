// The Spanlog reader object: one interface over the classic log control
// (Logsift) and the channel reader (Quillon). It chooses the reader anew at
// every call, forwards property writes, and rewrites the records it hands on
// (audit texts, task texts, user texts, directory GUIDs and member SIDs).
// The console binds it by position: the 52 members keep the order of
// kELWrapper2Members.
#pragma once

#include "platform/com/object.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>

#include <vector>

// Flags are 16-bit automation booleans, -1 for true and 0 for false. A caller normally sets the
// server or file, the log type and the transforms, calls OpenLog, reads records until a read
// returns false, and then calls CloseLog. The object keeps the GUID cache and the copied channel
// settings between calls, so its methods depend on one another's order.
class ELWrapper2 : public QObject {
  Q_OBJECT
  Q_CLASSINFO("ProgID", "CVEVTFileWrapper2.ELWrapper2")
  Q_CLASSINFO("CLSID", "{D2A0391D-09CE-4B55-9145-9E4C698E759B}")
  Q_CLASSINFO("Description", "ELWrapper2")
  Q_CLASSINFO("TypeLib", "{E81FF79D-5A43-4ACF-85BC-FBE559616EF5}")
  Q_CLASSINFO("TypeLibName", "CVEVTFileWrapper2")
  Q_PROPERTY(qint16 VistaDetected READ VistaDetected WRITE setVistaDetected)
  Q_PROPERTY(qint16 RemoteMachineVista READ RemoteMachineVista WRITE setRemoteMachineVista)
  Q_PROPERTY(qint16 IsEVTX READ IsEVTX WRITE setIsEVTX)
  Q_PROPERTY(qint16 TransformKeywordOpcode READ TransformKeywordOpcode WRITE setTransformKeywordOpcode)
  Q_PROPERTY(qint16 TransformAuditSuccessFailure READ TransformAuditSuccessFailure WRITE setTransformAuditSuccessFailure)
  Q_PROPERTY(qint16 TransformUser READ TransformUser WRITE setTransformUser)
  Q_PROPERTY(qint32 CurrentRecordNumber READ CurrentRecordNumber WRITE setCurrentRecordNumber)
  Q_PROPERTY(qint16 EnableOrdinalSeek READ EnableOrdinalSeek WRITE setEnableOrdinalSeek)
  Q_PROPERTY(QString EVTFileName READ EVTFileName WRITE setEVTFileName)
  Q_PROPERTY(QString ErrorDescription READ ErrorDescription)
  Q_PROPERTY(qint32 LastError READ LastError)
  Q_PROPERTY(QString QueryString READ QueryString WRITE setQueryString)
  Q_PROPERTY(qint32 ElementArraySize READ ElementArraySize WRITE setElementArraySize)
  Q_PROPERTY(qint32 LogType READ LogType WRITE setLogType)
  Q_PROPERTY(qint16 LookupDescription READ LookupDescription WRITE setLookupDescription)
  Q_PROPERTY(qint32 OrdinalRecordNumber READ OrdinalRecordNumber WRITE setOrdinalRecordNumber)
  Q_PROPERTY(qint16 ReadingBackup READ ReadingBackup WRITE setReadingBackup)
  Q_PROPERTY(qint16 RecordAccountInfo READ RecordAccountInfo WRITE setRecordAccountInfo)
  Q_PROPERTY(qint16 RemoveCRLF READ RemoveCRLF WRITE setRemoveCRLF)
  Q_PROPERTY(qint16 SeekDisabled READ SeekDisabled WRITE setSeekDisabled)
  Q_PROPERTY(qint16 SeekMostRecent READ SeekMostRecent WRITE setSeekMostRecent)
  Q_PROPERTY(QString ServerName READ ServerName WRITE setServerName)
  Q_PROPERTY(qint32 TotalLogEntries READ TotalLogEntries)
  Q_PROPERTY(qint32 OldestVistaOrdinal READ OldestVistaOrdinal)

public:
  explicit ELWrapper2(QObject* parent = nullptr);
  ~ELWrapper2() override;

  qint16 VistaDetected() const { return vistaDetected_; }
  // Overrides what the constructor detected. The channel reader is created in the constructor
  // alone, so setting -1 later does not create one.
  void setVistaDetected(qint16 v) { vistaDetected_ = v; }
  qint16 RemoteMachineVista() const { return remoteMachineVista_; }
  // OpenLog works this out afresh and overwrites a value set before it; a value set afterwards can
  // move later calls to the other reader.
  void setRemoteMachineVista(qint16 v) { remoteMachineVista_ = v; }
  qint16 IsEVTX() const { return isEVTX_; }
  // setEVTFileName and OpenLog change this flag too, so a value meant to override them has to be
  // set after both.
  void setIsEVTX(qint16 v) { isEVTX_ = v; }
  qint16 TransformKeywordOpcode() const { return transformKeywordOpcode_; }
  // Works on records marked as EVTX, and on the Security channel only while the audit transform is
  // off, because that one takes precedence there.
  void setTransformKeywordOpcode(qint16 v) { transformKeywordOpcode_ = v; }
  qint16 TransformAuditSuccessFailure() const { return transformAuditSuccessFailure_; }
  // Affects the Security channel alone, where the level text is replaced by an audit result.
  void setTransformAuditSuccessFailure(qint16 v) { transformAuditSuccessFailure_ = v; }
  qint16 TransformUser() const { return transformUser_; }
  // Needs both an EVTX record and the Security channel; otherwise the account text stays as the
  // reader gave it.
  void setTransformUser(qint16 v) { transformUser_ = v; }

  Q_INVOKABLE bool SeekVista(qint32& Position);
  Q_INVOKABLE bool OpenLog();
  Q_INVOKABLE bool CloseLog();
  Q_INVOKABLE qint32 GetLogEntryTotal();
  Q_INVOKABLE qint32 GetOldestOrdinal();
  // Returns a 16-bit -1 or 0 inside the variant. The reference arguments are overwritten from the
  // reader's answer even when the result is 0.
  Q_INVOKABLE QVariant ViewNextLogRecordXML(QString& XMLText, QString& DateTime, QString& Source, qint32& Level, qint32& KeywordsHi,
                                            qint32& KeywordsLo, qint32& Opcode, QString& LevelText, QString& KeywordText, QString& OpcodeText,
                                            QString& Task, qint32& EventID, QString& AccountInfo, QString& Computer, QString& Description);
  // The common form for both readers. In channel mode TypeOfEvent receives the level text and
  // Category the task text, and the XML, numeric level, keywords and opcode are dropped.
  Q_INVOKABLE bool ViewNextLogRecord(QString& DateTime, QString& Source, QString& TypeOfEvent, QString& Category, qint32& EventID,
                                     QString& AccountInfo, QString& Computer, QString& Description);

  qint32 CurrentRecordNumber();
  void setCurrentRecordNumber(qint32 v);
  qint16 EnableOrdinalSeek() const;
  void setEnableOrdinalSeek(qint16 v);
  QString EVTFileName() const;
  void setEVTFileName(const QString& v);
  QString ErrorDescription() const;
  qint32 LastError() const;
  QString QueryString() const { return queryString_; }
  void setQueryString(const QString& v);
  qint32 ElementArraySize() const;
  void setElementArraySize(qint32 v);
  qint32 LogType() const;
  void setLogType(qint32 v);
  qint16 LookupDescription() const;
  void setLookupDescription(qint16 v);
  qint32 OrdinalRecordNumber() const;
  void setOrdinalRecordNumber(qint32 v);
  qint16 ReadingBackup() const;
  void setReadingBackup(qint16 v);
  qint16 RecordAccountInfo() const;
  void setRecordAccountInfo(qint16 v);
  qint16 RemoveCRLF() const;
  void setRemoveCRLF(qint16 v);
  qint16 SeekDisabled() const;
  void setSeekDisabled(qint16 v);
  qint16 SeekMostRecent() const;
  void setSeekMostRecent(qint16 v);
  QString ServerName() const;
  void setServerName(const QString& v);
  qint32 TotalLogEntries();
  // Returns the text unchanged when it holds no complete token, when the names cannot be fetched,
  // or when no log is open to give the cache room.
  Q_INVOKABLE QString FixGUIDs(const QString& DescriptionToFix, const QString& DCToQuery);
  qint32 OldestVistaOrdinal();

  // Record transforms (also used directly by tests).
  static QString UnscrambleText(const QString& stored);
  // The second pair comes before the first in this parameter list. All are strings, so the
  // compiler does not notice a swapped pair.
  static QString BuildUserFromElements(const QString& current, const QString& u3, const QString& u4, const QString& u1, const QString& u2,
                                       const QString& u5, qint32 eventId);
  static QDateTime ParseReaderDateTime(const QString& text);   // raises com::Error for another form
  // Returns the description unchanged unless the event number, both labels and the SID lookup all
  // fit.
  QString ResolveMemberSid(const QString& description, qint32 eventId, const QString& computer);
  // accountName is passed to the lookup and is changed only on success.
  bool SidStringToName(const QString& server, QString& accountName, const QString& sidText);

private:
  bool channelMode() const;
  void both(const char* property, const QVariant& value);
  bool initRenderContext();
  void emptyGuidCache(qsizetype room);
  // Reads again the channel reader's settings that every record's rewrite
  // looks at; only this object's own setters change them.
  void readChannelSettings();

  qint16 vistaDetected_ = 0, remoteMachineVista_ = 0, isEVTX_ = 0;
  qint16 transformKeywordOpcode_ = 0, transformAuditSuccessFailure_ = 0, transformUser_ = 0;
  // True from major version 5 upwards, so also on newer systems; it gates the GUID and member SID
  // rewrites.
  bool win2000_ = false;
  QString queryString_;
  // Last values read from the channel reader; they keep these defaults where that reader does not
  // exist.
  struct ChannelSettings {
    QString name;
    bool readingBackup = false, lookupDescription = false;
  } channelSettings_;
  // channel_ and dirbridge_ stay empty on systems too old for them, so their users test the object
  // or the version flag first.
  platform::com::Object classic_, channel_, lanbridge_, dirbridge_;
  std::vector<std::pair<QString, QString>> guidNames_;   // entries 1.. of the cache; index 0 unused
  // Index of the last entry in use, which is also their number; 0 means the cache is empty.
  qsizetype guidFill_ = 0;
};

// The members of _ELWrapper2 in interface order (a property's read before its write).
extern const char* const kELWrapper2Members[52];
