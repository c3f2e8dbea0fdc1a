// ViewNextLogRecordXML and RenderEventData: events of the open result set as
// the fifteen fields of a channel record.
#include "logreaders/quillon/skeinview.h"

#include "logreaders/quillon/errortexts.h"
#include "platform/wevt/evtxvalue.h"

#include <QDateTime>
#include <QLocale>

namespace {

namespace wevt = platform::wevt;
using namespace quillon;

// Counts only the times and SIDs turned into text; plain strings do not use it up.
constexpr int kMaxConverted = 50;
// Seconds from the start of 1601, where file times begin, to the start of 1970, where Unix time
// begins.
constexpr quint64 kEpochDifference = 11644473600ULL;

// File times count units of 100 nanoseconds, so the division gives whole seconds and drops the
// rest. For example 116444736000000000 becomes 11644473600, and less the difference 0, the start
// of 1970 in UTC. The subtraction is signed, so earlier times turn negative instead of wrapping.
QDateTime localTimeOf(quint64 fileTime) {
  return QDateTime::fromSecsSinceEpoch(qint64(fileTime / 10000000) - qint64(kEpochDifference)).toLocalTime();
}

// "7_28_2007_22_42_0": month, day, year, hour, minute, second of the local time.
QString dateStamp(quint64 fileTime) {
  const QDateTime t = localTimeOf(fileTime);
  // The fixed locale keeps the stamp independent of the user's regional settings.
  return QLocale(QLocale::English, QLocale::UnitedStates).toString(t, QStringLiteral("M_d_yyyy_H_m_s"));
}

// A file time as the local date and time text of this computer.
QString localDateTimeText(quint64 fileTime) {
  const QDateTime t = localTimeOf(fileTime);
  return QLocale::system().toString(t.date(), QLocale::ShortFormat) + QLatin1Char(' ') + QLocale::system().toString(t.time(), QLocale::LongFormat);
}

}  // namespace

// Takes the next event from the held batch, fetching a new batch when that one is used up, and
// renders it through the context InitRC built. The ten paths given to InitRC must stand in the
// order read here: time, provider, level, keywords, task, event ID, SID, computer, opcode, record
// number. A false return can come after some outputs were already written.
bool Skeinview::ViewNextLogRecordXML(QString& XMLText, QString& DateTime, QString& Source, qint32& Level, qint32& KeywordsHi,
                                     qint32& KeywordsLo, qint32& Opcode, QString& LevelText, QString& KeywordText, QString& OpcodeText,
                                     QString& Task, qint32& EventID, QString& AccountInfo, QString& Computer, QString& Description) {
  if (!wevt::isValid(renderContext_)) {
    errorDescription_ = kNoContext;
    return false;
  }
  if (!batchHeld_ || batchIndex_ >= batch_.size()) {
    // A batch shorter than requested was the last one. With a size of 10 and 4 events received,
    // the fifth call ends here without asking EvtNext again. The lower bound of 0 keeps a negative
    // size from becoming a huge size_t.
    if (batchHeld_ && batch_.size() < size_t(qMax(elementArraySize_, 0))) {
      errorDescription_ = kNoMore;
      discardBatch();
      return false;
    }
    discardBatch();
    // At least one event is requested, even when the configured size is zero or negative.
    if (wevt::EvtNext(resultSet_, quint32(qMax(elementArraySize_, 1)), batch_) != platform::ERROR_SUCCESS) {
      errorDescription_ = kNoMore;
      discardBatch();
      return false;
    }
    batchHeld_ = true;
  }
  const wevt::EVT_HANDLE event = batch_[batchIndex_];
  std::vector<wevt::Value> v;
  // Fields 0 to 9 are indexed below without further checks, so fewer than ten values count as a
  // failure.
  if (wevt::EvtRender(renderContext_, event, v) != platform::ERROR_SUCCESS || v.size() < 10) {
    errorDescription_ = kNoFields;
    discardBatch();
    return false;
  }
  DateTime = dateStamp(v[0].integer());
  Level = qint32(v[2].integer() & 0xFF);
  const quint64 keywords = v[3].integer();
  // The halves are signed because the interface has no unsigned type here: keywords
  // 0x8020000000000000 give KeywordsHi -2145386496 and KeywordsLo 0. The casts to quint32 before
  // the keyword lookup restore the bits.
  KeywordsHi = qint32(keywords >> 32);
  KeywordsLo = qint32(keywords & 0xFFFFFFFFu);
  const quint16 eventId = quint16(v[5].integer());
  EventID = eventId;
  const QString computer = v[7].string();
  AccountInfo = v[6].isNull() ? QStringLiteral("None") : ResolveAccountName(v[6].bytes, computer);
  Computer = computer;
  Opcode = qint32(v[8].integer() & 0xFF);
  // A 32-bit number replaces only the low half: 0x100000005 followed by 7 becomes 0x100000007. A
  // 64-bit number replaces the whole, and other types leave the last number standing.
  if (v[9].type == wevt::EvtVarTypeUInt32) currentRecordNumber_ = (currentRecordNumber_ & 0xFFFFFFFF00000000ULL) | v[9].integer();
  else if (v[9].type == wevt::EvtVarTypeUInt64) currentRecordNumber_ = v[9].integer();
  if (v[1].type != wevt::EvtVarTypeString) {
    errorDescription_ = kNoProvider;
    discardBatch();
    return false;
  }
  const QString provider = v[1].string();
  const quint16 task = quint16(v[4].integer());

  // Publisher texts.
  const wevt::EVT_HANDLE publisher = GetPublisherMetadata(provider);
  const bool hasPublisher = bool(publisher);
  std::optional<QString> taskText;
  if (task != 0) {
    // Saved classic files take the category text from the source's message files, not from
    // publisher metadata.
    if (classicFile_) taskText = classic_->format(provider, {}, task, classicmessages::Kind::Category);
    else if (hasPublisher) taskText = LookupTaskText(task, event, publisher);
  }
  const auto named = [](const std::optional<QString>& t) { return t && !t->isEmpty() ? *t : QStringLiteral("None"); };
  // Task 0 is "None". A text that was found is shown, with "None" for an empty one if there is a
  // publisher. Without a text the number itself is shown, so task 12 becomes "12".
  if (task == 0) Task = QStringLiteral("None");
  else if (taskText) Task = hasPublisher ? named(taskText) : *taskText;
  else Task = QString::number(task);
  if (hasPublisher) {
    KeywordText = named(LookupKeywordText(quint32(KeywordsLo), quint32(KeywordsHi), event, publisher));
    LevelText = named(LookupLevelText(quint8(Level), event, publisher));
    OpcodeText = named(LookupOpcodeText(quint8(Opcode), event, publisher));
  } else {
    errorDescription_ = kNoMetadata;
    KeywordText = QStringLiteral("None");
    LevelText = Level == 2 ? QStringLiteral("Error") : Level == 3 ? QStringLiteral("Warning") : QStringLiteral("Information");
    OpcodeText = QStringLiteral("None");
  }

  // The prefix is 18 characters long, so "Microsoft-Windows-Kernel-General" becomes
  // "Kernel-General". Only the output is shortened; the lookups need the full provider name.
  const qsizetype marker = provider.indexOf(QLatin1String("Microsoft-Windows-"));
  Source = marker >= 0 ? provider.mid(marker + 18) : provider;

  // Description.
  enum class Fragment { None, Plain, Heading } wanted = Fragment::None;
  // With lookup switched off the bare XML fragment is the description; the heading marks the cases
  // where a lookup was wanted but gave nothing. The fragment itself has to wait until the XML is
  // rendered below.
  if (!lookupDescription_) wanted = Fragment::Plain;
  else if (!hasPublisher && !classicFile_) {
    errorDescription_ = kNoFormat;
    wanted = Fragment::Heading;
  } else {
    wevt::EVT_HANDLE userContext;
    std::vector<wevt::Value> user;
    if (wevt::EvtCreateRenderContext({}, wevt::EvtRenderContextUser, userContext) == platform::ERROR_SUCCESS)
      wevt::EvtRender(userContext, event, user);
    QStringList insertions;
    int converted = 0;
    for (wevt::Value& u : user) {
      if (converted >= kMaxConverted) break;
      if (u.type == wevt::EvtVarTypeFileTime) {
        // Replaced in place before formatting, so that the message shows local time, and account
        // names for SIDs.
        u = wevt::Value::ofString(localDateTimeText(u.integer()));
        ++converted;
      } else if (u.type == wevt::EvtVarTypeSid) {
        u = wevt::Value::ofString(ResolveAccountName(u.bytes, computer));
        ++converted;
      } else if (classicFile_ && u.type == wevt::EvtVarTypeString) {
        insertions << u.string();
      }
    }
    if (classicFile_) {
      const std::optional<QString> d = classic_->format(provider, insertions, eventId, classicmessages::Kind::Description);
      if (d) Description = *d;
      else wanted = Fragment::Heading;
    } else {
      QString message;
      if (wevt::EvtFormatMessage(publisher, event, 0, user.empty() ? nullptr : &user, wevt::EvtFormatMessageEvent, message) != platform::ERROR_SUCCESS) {
        errorDescription_ = kNoFormat;
        wanted = Fragment::Heading;
      } else if (!message.isEmpty()) {
        Description = removeCRLF_ ? withoutLineBreaks(message) : message;
      }
    }
  }

  const platform::Status xs = wevt::EvtRenderXml(event, XMLText);
  // Failing to render the XML does not fail the record: a description already formatted is kept,
  // while one that was to be cut from the XML becomes empty.
  if (xs != platform::ERROR_SUCCESS) {
    XMLText = QString();
    if (wanted != Fragment::None) Description = QString();
  } else if (wanted != Fragment::None) {
    Description = fragment(XMLText, wanted == Fragment::Heading);
  }
  // Advanced only on success; RenderEventData relies on the current record lying at batchIndex_ -
  // 1.
  ++batchIndex_;
  return true;
}

// Reads one value, named by its path, from the record that ViewNextLogRecordXML returned last. The
// context is made for this call alone, so the one from InitRC is not touched.
bool Skeinview::RenderEventData(const QString& ElementName, qint32& ElementHi, qint32& ElementLo, QString& ElementString) {
  wevt::EVT_HANDLE context;
  if (wevt::EvtCreateRenderContext({ElementName}, wevt::EvtRenderContextValues, context) != platform::ERROR_SUCCESS) {
    errorDescription_ = kNoContext;
    return false;
  }
  // Index 0 means that no record of this batch has been given out. An index equal to the batch
  // size is valid, since the last event then lies one below it. OpenLog, a successful Seek and a
  // failed read discard the batch, and this check then refuses.
  if (!batchHeld_ || batchIndex_ == 0 || batchIndex_ > batch_.size()) {
    errorDescription_ = kNoFields;
    return false;
  }
  std::vector<wevt::Value> v;
  if (wevt::EvtRender(context, batch_[batchIndex_ - 1], v) != platform::ERROR_SUCCESS || v.empty()) {
    errorDescription_ = kNoFields;
    return false;
  }
  const wevt::Value& value = v.front();
  switch (value.type) {
    // An absent value returns false with cleared outputs, but sets no error text.
    case wevt::EvtVarTypeNull: ElementHi = ElementLo = 0; ElementString = QString(); return false;
    case wevt::EvtVarTypeString: ElementHi = ElementLo = 0; ElementString = value.string(); return true;
    case wevt::EvtVarTypeUInt32: case wevt::EvtVarTypeBoolean: ElementHi = 0; ElementLo = qint32(value.integer()); ElementString = QString(); return true;
    case wevt::EvtVarTypeUInt64: ElementHi = qint32(value.integer() >> 32); ElementLo = qint32(value.integer() & 0xFFFFFFFFu); return true;
    case wevt::EvtVarTypeFileTime: ElementHi = ElementLo = 0; ElementString = localDateTimeText(value.integer()); return true;
    // Resolved against the configured server, whereas ViewNextLogRecordXML uses the computer named
    // in the record.
    case wevt::EvtVarTypeSid: ElementHi = ElementLo = 0; ElementString = ResolveAccountName(value.bytes, serverName_); return true;
    default: return false;
  }
}
