// The Quillon channel reader: one Skeinview object reads the events of a
// channel of this or another computer, or of a saved log file, and hands them
// out one at a time with their rendered fields and texts. Every member
// succeeds; a failure is a False result and a fixed text in ErrorDescription.
// Booleans are the interface's 16-bit Booleans: a write stores True only for -1.
#pragma once

#include "logreaders/accountnames/accountnames.h"
#include "logreaders/classicmessages/classicmessages.h"
#include "platform/registry/registry.h"
#include "platform/wevt/wevt.h"

#include <QObject>
#include <QPair>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The usual order of calls is: set the properties, OpenLog, InitRC, then ViewNextLogRecordXML
// until it returns False, then CloseLog. Most setters only store their value. A log that has been
// opened stays open, even after its last event, until CloseLog, and a second OpenLog before that
// returns False.
class Skeinview : public QObject {
  Q_OBJECT
  Q_CLASSINFO("ProgID", "Quillon.Skeinview.1")
  Q_CLASSINFO("VersionIndependentProgID", "Quillon.Skeinview")
  Q_CLASSINFO("CLSID", "{E77DCFF4-9C75-4014-815D-62844A213A4D}")
  Q_CLASSINFO("Description", "Skeinview Class")
  Q_PROPERTY(QString ServerName READ ServerName WRITE setServerName)
  Q_PROPERTY(QString EVTFileName READ EVTFileName WRITE setEVTFileName)
  Q_PROPERTY(QString ChannelName READ ChannelName WRITE setChannelName)
  Q_PROPERTY(QString QueryString READ QueryString WRITE setQueryString)
  Q_PROPERTY(qint16 ReadingBackup READ ReadingBackup WRITE setReadingBackup)
  Q_PROPERTY(qint16 SeekMostRecent READ SeekMostRecent WRITE setSeekMostRecent)
  Q_PROPERTY(QString ErrorDescription READ ErrorDescription)
  Q_PROPERTY(qint32 QueryTimeout READ QueryTimeout WRITE setQueryTimeout)
  Q_PROPERTY(qint32 ElementArraySize READ ElementArraySize WRITE setElementArraySize)
  Q_PROPERTY(qint16 RemoveCRLF READ RemoveCRLF WRITE setRemoveCRLF)
  Q_PROPERTY(qint16 RecordAccountInfo READ RecordAccountInfo WRITE setRecordAccountInfo)
  Q_PROPERTY(qint32 CurrentRecordNumber READ CurrentRecordNumber WRITE setCurrentRecordNumber)
  Q_PROPERTY(qint32 CurrentRecordNumberHi READ CurrentRecordNumberHi WRITE setCurrentRecordNumberHi)
  Q_PROPERTY(qint32 TotalLogEntries READ TotalLogEntries)
  Q_PROPERTY(qint32 TotalLogEntriesHi READ TotalLogEntriesHi)
  Q_PROPERTY(qint32 OldestOrdinal READ OldestOrdinal)
  Q_PROPERTY(qint32 OldestOrdinalHi READ OldestOrdinalHi)
  Q_PROPERTY(qint16 LookupDescription READ LookupDescription WRITE setLookupDescription)

public:
  explicit Skeinview(QObject* parent = nullptr);
  // Defined out of line because classicHost_ is a unique_ptr to a class only declared here; a
  // destructor generated in this header could not delete the incomplete type.
  ~Skeinview() override;

  QString ServerName() const { return serverName_; }
  // Not a plain store like its neighbours: leading backslashes are dropped, so "\\VISTA1" reads
  // back as "VISTA1".
  void setServerName(const QString& v);
  QString EVTFileName() const { return evtFileName_; }
  void setEVTFileName(const QString& v) { evtFileName_ = v; }
  QString ChannelName() const { return channelName_; }
  void setChannelName(const QString& v) { channelName_ = v; }
  QString QueryString() const { return queryString_; }
  void setQueryString(const QString& v) { queryString_ = v; }
  qint16 ReadingBackup() const { return out(readingBackup_); }
  void setReadingBackup(qint16 v) { readingBackup_ = v == -1; }
  qint16 SeekMostRecent() const { return out(seekMostRecent_); }
  void setSeekMostRecent(qint16 v) { seekMostRecent_ = v == -1; }
  QString ErrorDescription() const { return errorDescription_; }
  qint32 QueryTimeout() const { return queryTimeout_; }
  void setQueryTimeout(qint32 v) { queryTimeout_ = v; }
  qint32 ElementArraySize() const { return elementArraySize_; }
  void setElementArraySize(qint32 v) { elementArraySize_ = v; }
  qint16 RemoveCRLF() const { return out(removeCRLF_); }
  void setRemoveCRLF(qint16 v) { removeCRLF_ = v == -1; }
  qint16 RecordAccountInfo() const { return out(recordAccountInfo_); }
  void setRecordAccountInfo(qint16 v) { recordAccountInfo_ = v == -1; }
  // The 64-bit record number leaves as two signed halves. Record 0x100000005 gives 5 here and 1 in
  // CurrentRecordNumberHi. A low half from 0x80000000 upwards comes out negative, so a caller has
  // to take it as unsigned before joining the halves.
  qint32 CurrentRecordNumber() const { return qint32(currentRecordNumber_ & 0xFFFFFFFFu); }
  // Accepts a write and drops it, so the reading position stays where it is; Seek is the member
  // that moves it.
  void setCurrentRecordNumber(qint32) {}
  qint32 CurrentRecordNumberHi() const { return qint32(currentRecordNumber_ >> 32); }
  void setCurrentRecordNumberHi(qint32) {}
  // Calls logInfo on each read, so the low and high halves come from two separate calls.
  qint32 TotalLogEntries() const { return qint32(logInfo(platform::wevt::EvtLogNumberOfLogRecords) & 0xFFFFFFFFu); }
  qint32 TotalLogEntriesHi() const { return qint32(logInfo(platform::wevt::EvtLogNumberOfLogRecords) >> 32); }
  qint32 OldestOrdinal() const { return qint32(logInfo(platform::wevt::EvtLogOldestRecordNumber) & 0xFFFFFFFFu); }
  qint32 OldestOrdinalHi() const { return qint32(logInfo(platform::wevt::EvtLogOldestRecordNumber) >> 32); }
  qint16 LookupDescription() const { return out(lookupDescription_); }
  void setLookupDescription(qint16 v) { lookupDescription_ = v == -1; }

  Q_INVOKABLE bool OpenLog();
  Q_INVOKABLE bool CloseLog();
  // Needs the context made by InitRC; without it the result is False with error 1000, and no event
  // is used up. The end of the log is also a False result, with error 1005. A True result can
  // still leave a warning in ErrorDescription, such as 1004 when the description could not be
  // formatted.
  Q_INVOKABLE bool ViewNextLogRecordXML(QString& XMLText, QString& DateTime, QString& Source, qint32& Level, qint32& KeywordsHi,
                                        qint32& KeywordsLo, qint32& Opcode, QString& LevelText, QString& KeywordText, QString& OpcodeText,
                                        QString& Task, qint32& EventID, QString& AccountInfo, QString& Computer, QString& Description);
  // Returns 0 on failure, for an unknown server as well as an unknown channel; other values are
  // numbers for GetChannelConfigProperty and CloseChannelConfigHandle.
  Q_INVOKABLE qint32 GetChannelConfigHandle(const QString& ServerName, const QString& ChannelName);
  Q_INVOKABLE void CloseChannelConfigHandle(qint32 HandleToClose);
  Q_INVOKABLE qint32 GetLogFileHandle(const QString& ServerName, const QString& ChannelName);
  // The type of the value picks the outputs: 32 bits go to IntLo alone, 64 bits to both integers,
  // a string to StringVal. A Boolean, a missing value or a closed handle gives False and leaves
  // the outputs as they were. A 64-bit size of 134217728 gives IntHi 0 and IntLo 134217728.
  Q_INVOKABLE bool GetChannelConfigProperty(qint32 Handle, qint32 PropID, qint32& IntHi, qint32& IntLo, QString& StringVal);
  Q_INVOKABLE bool GetLogProperty(qint32 Handle, qint32 PropID, qint32& IntHi, qint32& IntLo, QString& StringVal);
  // Reads one more element of the current event by its path. When the event lacks that element,
  // the result is False and ElementString is emptied.
  Q_INVOKABLE bool RenderEventData(const QString& ElementName, qint32& ElementHi, qint32& ElementLo, QString& ElementString);
  // True does not prove that the computer exists: a name that cannot be found also gives True, and
  // an older system such as 5.1 gives False.
  Q_INVOKABLE bool IsVista(const QString& ServerName);
  // Call it after each opening and before the first event is read. The ten parameters are the
  // paths of the system fields to render.
  Q_INVOKABLE bool InitRC(const QString& Param1, const QString& Param2, const QString& Param3, const QString& Param4, const QString& Param5,
                          const QString& Param6, const QString& Param7, const QString& Param8, const QString& Param9, const QString& Param10);
  Q_INVOKABLE bool ReQuery();
  // Offset counts from the first event in reading order, not from the current one: with 25 events
  // read newest first, Seek(24) makes record 1 the next.
  Q_INVOKABLE bool Seek(qint32 Offset);

  // The account of a SID as this reader shows it (cached for the object's life).
  QString ResolveAccountName(const QByteArray& sid, const QString& computer);

private:
  // True leaves as -1, the same value the setters accept, so a property read and written back
  // keeps its state.
  static qint16 out(bool v) { return v ? -1 : 0; }
  // Being const, it cannot set errorDescription_, so reading a total leaves the last error text
  // alone.
  quint64 logInfo(quint32 property) const;
  void discardBatch();
  void resetTables();
  QString fragment(const QString& xml, bool heading) const;
  static QString withoutLineBreaks(QString s);
  bool handleProperty(platform::Status read, const platform::wevt::Value& v, qint32& hi, qint32& lo, QString& text) const;
  platform::wevt::EVT_HANDLE* keptHandle(qint32 handle);
  // The body is not in this header, so the template can only be instantiated in the source file
  // that defines it.
  template <typename Open>
  qint32 openKept(const QString& server, int sessionCapacity, Open open);
  qint32 keepHandle(const platform::wevt::EVT_HANDLE& h);
  platform::wevt::EVT_HANDLE sessionFor(const QString& server, int capacity);

  QString serverName_, evtFileName_, channelName_, queryString_, errorDescription_;
  // By default events come newest first, line breaks stay in the texts, and accounts and
  // descriptions are looked up.
  bool readingBackup_ = false, seekMostRecent_ = true, removeCRLF_ = false, recordAccountInfo_ = true, lookupDescription_ = true;
  qint32 queryTimeout_ = -1, elementArraySize_ = 50;
  quint64 currentRecordNumber_ = 0;
  platform::wevt::EVT_HANDLE session_, resultSet_, renderContext_;
  std::vector<platform::wevt::EVT_HANDLE> batch_;
  // A position within batch_, so both must change together; an old index applied to a new batch
  // would skip events.
  size_t batchIndex_ = 0;
  bool batchHeld_ = false;
  bool classicFile_ = false;
  // Holds at most 1000 providers per open log. The 1001st gets warning 1003 and the fallback
  // texts, while the earlier ones keep their publishers.
  std::vector<QPair<QString, platform::wevt::EVT_HANDLE>> publishers_;

  // Publisher texts of the open log, one entry per (publisher, value); a
  // failed format stays as an empty text. Filled in publishertexts.cpp.
  struct PublisherText {
    // Part of the key because two publishers may name the same value differently.
    platform::wevt::EVT_HANDLE publisher;
    // Wide enough for a keyword mask of two 32-bit halves; levels, opcodes and tasks are widened
    // to it.
    quint64 value;
    QString text;
  };
  using PublisherTexts = std::vector<PublisherText>;
  platform::wevt::EVT_HANDLE GetPublisherMetadata(const QString& provider);
  // Two cases must stay apart in the level text: a publisher without a name for level 2 gives
  // "None", a source without any publisher gives "Error".
  std::optional<QString> LookupLevelText(quint8 level, const platform::wevt::EVT_HANDLE& event, const platform::wevt::EVT_HANDLE& publisher);
  std::optional<QString> LookupOpcodeText(quint8 opcode, const platform::wevt::EVT_HANDLE& event, const platform::wevt::EVT_HANDLE& publisher);
  // Without a publisher the task is shown as its number, such as "12544", and task 0 as "None".
  std::optional<QString> LookupTaskText(quint16 task, const platform::wevt::EVT_HANDLE& event, const platform::wevt::EVT_HANDLE& publisher);
  // Takes the low half first, whereas ViewNextLogRecordXML hands out KeywordsHi before KeywordsLo;
  // both are 32-bit integers, so swapped arguments would compile.
  std::optional<QString> LookupKeywordText(quint32 low, quint32 high, const platform::wevt::EVT_HANDLE& event,
                                           const platform::wevt::EVT_HANDLE& publisher);
  std::optional<QString> lookupPublisherText(PublisherTexts& table, quint64 value, quint32 kind, const platform::wevt::EVT_HANDLE& event,
                                             const platform::wevt::EVT_HANDLE& publisher);
  void closePublishers();
  // One table per kind, because an entry does not record its kind: level 4 and opcode 4 of one
  // publisher would collide in a shared table.
  PublisherTexts levelTexts_, opcodeTexts_, taskTexts_, keywordTexts_;
  logreaders::AccountNames accounts_;
  std::vector<QPair<QString, platform::wevt::EVT_HANDLE>> serverSessions_;
  // Erasing an entry would renumber the handles after it, so the slot of a closed handle has to
  // stay. Counting from 1 leaves 0 free to mean failure.
  std::vector<platform::wevt::EVT_HANDLE> handles_;   // handle numbers given out: index + 1

  // Classic message files of ServerName for saved classic logs.
  class ClassicHost;
  friend class ClassicHost;
  std::unique_ptr<ClassicHost> classicHost_;
  // Declared after classicHost_ and therefore destroyed before it; keep this order as long as the
  // formatter uses the host.
  std::unique_ptr<classicmessages::Formatter> classic_;
  platform::registry::HKEY registry_ = platform::registry::HKEY_NULL;
  bool classicPathOn_ = true;
};
