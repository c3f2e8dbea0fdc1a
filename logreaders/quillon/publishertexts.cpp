// Publisher metadata handles and the publisher's names of levels, opcodes,
// tasks and keywords, remembered per open log in fixed tables.
#include "logreaders/quillon/skeinview.h"

namespace {

namespace wevt = platform::wevt;

// Bounds the publisher table and each of the four text tables separately.
constexpr size_t kTableSize = 1000;
constexpr qsizetype kProviderLength = 253;
constexpr qsizetype kTextRoom = 511;   // a 512-character buffer with its end

// Turns a failed open into an empty handle, which callers test as a bool.
wevt::EVT_HANDLE openPublisher(const wevt::EVT_HANDLE& session, const QString& provider, const QString& file) {
  wevt::EVT_HANDLE h;
  if (wevt::EvtOpenPublisherMetadata(session, provider, file, 0x400, h) != platform::ERROR_SUCCESS) return {};
  return h;
}

}  // namespace

// Searches by exact name and opens the publisher on first use. A failed open is remembered too,
// but its entry is not valid, so the next record of that provider tries again.
wevt::EVT_HANDLE Skeinview::GetPublisherMetadata(const QString& provider) {
  for (auto& [name, handle] : publishers_) {
    if (name != provider) continue;
    if (wevt::isValid(handle)) return handle;
    // Kept because the text tables use the handle as part of their key, and the next line
    // overwrites it.
    const wevt::EVT_HANDLE old = handle;
    handle = openPublisher(session_, provider, evtFileName_);
    // Texts looked up through the old handle stay reachable through the new one.
    if (handle && old)
      for (PublisherTexts* table : {&levelTexts_, &opcodeTexts_, &taskTexts_, &keywordTexts_})
        for (PublisherText& e : *table)
          if (e.publisher == old) e.publisher = handle;
    return handle;
  }
  // Names already in the table were found above, so a full table turns away only new ones. Their
  // records then get the fallback texts for missing metadata.
  if (publishers_.size() >= kTableSize) return {};
  // A name too long for the table is served without being remembered.
  if (provider.size() > kProviderLength) return openPublisher(session_, provider, evtFileName_);
  const wevt::EVT_HANDLE handle = openPublisher(session_, provider, evtFileName_);
  publishers_.push_back({provider, handle});
  return handle;
}

// Looks for the pair of publisher and value, and formats the text from the event only on the first
// miss; later events with the same pair reuse it. A failed lookup is stored as an empty text and
// so is not repeated.
std::optional<QString> Skeinview::lookupPublisherText(PublisherTexts& table, quint64 value, quint32 kind, const wevt::EVT_HANDLE& event,
                                                      const wevt::EVT_HANDLE& publisher) {
  for (const PublisherText& e : table)
    if (e.publisher == publisher && e.value == value) return e.text;
  // No value means "not looked up", unlike an empty text, which means "looked up without result".
  // For a task the first shows the number, the second "None".
  if (table.size() >= kTableSize) return std::nullopt;
  QString text;
  if (wevt::EvtFormatMessage(publisher, event, 0, nullptr, kind, text) != platform::ERROR_SUCCESS) text.clear();
  // Keywords come as names separated by zero characters: the first one is shown.
  const qsizetype end = text.indexOf(QChar(0));
  if (end >= 0) text.truncate(end);
  // A text of 511 characters is kept; a longer one is dropped whole, not cut.
  if (text.size() > kTextRoom) text.clear();
  table.push_back({publisher, value, text});
  return text;
}

std::optional<QString> Skeinview::LookupLevelText(quint8 level, const wevt::EVT_HANDLE& event, const wevt::EVT_HANDLE& publisher) {
  return lookupPublisherText(levelTexts_, level, wevt::EvtFormatMessageLevel, event, publisher);
}

std::optional<QString> Skeinview::LookupOpcodeText(quint8 opcode, const wevt::EVT_HANDLE& event, const wevt::EVT_HANDLE& publisher) {
  return lookupPublisherText(opcodeTexts_, opcode, wevt::EvtFormatMessageOpcode, event, publisher);
}

std::optional<QString> Skeinview::LookupTaskText(quint16 task, const wevt::EVT_HANDLE& event, const wevt::EVT_HANDLE& publisher) {
  return lookupPublisherText(taskTexts_, task, wevt::EvtFormatMessageTask, event, publisher);
}

std::optional<QString> Skeinview::LookupKeywordText(quint32 low, quint32 high, const wevt::EVT_HANDLE& event,
                                                    const wevt::EVT_HANDLE& publisher) {
  // The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
  // High 0x80200000 and low 0 give 0x8020000000000000.
  return lookupPublisherText(keywordTexts_, (quint64(high) << 32) | low, wevt::EvtFormatMessageKeyword, event, publisher);
}

// Handles and texts go together: the texts are keyed by handle and mean nothing without it.
void Skeinview::closePublishers() {
  for (auto& entry : publishers_) wevt::EvtClose(entry.second);
  publishers_.clear();
  for (PublisherTexts* table : {&levelTexts_, &opcodeTexts_, &taskTexts_, &keywordTexts_}) table->clear();
}
