#include "platform/eventlog/evtrecord.h"

#include "platform/eventlog/le_p.h"

#include <cstring>

namespace platform::eventlog {

namespace {

// The zero-terminated UTF-16 text at bytes[at], within [0, end), into out.
// False when no terminator lies in range; next is the offset after it.
bool readText(const char* bytes, std::size_t at, std::size_t end, std::u16string& out, std::size_t& next) {
  for (std::size_t i = at; i + 1 < end; i += 2) {
    if (bytes[i] == 0 && bytes[i + 1] == 0) {
      out.resize((i - at) / 2);
      std::memcpy(out.data(), bytes + at, i - at);
      next = i + 2;
      return true;
    }
  }
  return false;
}

// A UTF-16 text with its terminating zero.
void putText(std::string& b, const std::u16string& text) {
  b.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  put16(b, 0);
}

// A string count of all ones: damaged, or written by a program that knew no count.
constexpr std::uint16_t kUnknownStringCount = 0xFFFF;

void padTo4(std::string& b) { b.resize((b.size() + 3) & ~std::size_t(3), '\0'); }

}  // namespace

std::uint32_t recordLength(const char* bytes, std::size_t size) { return size < 4 ? 0 : le32(bytes); }

bool parseRecord(const char* b, std::size_t size, EventRecord& r) {
  if (size < kRecordFixedSize + 4) return false;
  const std::uint32_t length = le32(b);
  if (length < kRecordFixedSize + 4 || length > size || (length & 3) != 0) return false;
  if (le32(b + 4) != kRecordSignature || le32(b + length - 4) != length) return false;
  const std::size_t body = length - 4;   // everything before the closing length
  r.recordNumber = le32(b + 8);
  r.timeGenerated = le32(b + 12);
  r.timeWritten = le32(b + 16);
  r.eventId = le32(b + 20);
  r.eventType = le16(b + 24);
  const std::uint16_t numStrings = le16(b + 26);
  r.category = le16(b + 28);
  const std::uint32_t stringOffset = le32(b + 36), sidLength = le32(b + 40), sidOffset = le32(b + 44);
  const std::uint32_t dataLength = le32(b + 48), dataOffset = le32(b + 52);
  std::size_t next = 0;
  if (!readText(b, kRecordFixedSize, body, r.source, next) || !readText(b, next, body, r.computer, next)) return false;
  auto inside = [&](std::uint32_t offset, std::uint32_t len) { return offset >= kRecordFixedSize && std::uint64_t(offset) + len <= body; };
  r.sid.clear();
  if (sidLength) {
    if (!inside(sidOffset, sidLength)) return false;
    r.sid.assign(b + sidOffset, sidLength);
  }
  if (numStrings == kUnknownStringCount) {
    // A count that says nothing: the strings are the texts that lie whole
    // between the string offset and the data (or the record's end).
    r.strings.clear();
    if (!inside(stringOffset, 0)) return false;
    const std::size_t end = dataOffset >= stringOffset && dataOffset <= body ? dataOffset : body;
    std::u16string s;
    for (std::size_t at = stringOffset; at < end && readText(b, at, end, s, at);) r.strings.push_back(s);
  } else {
    r.strings.resize(numStrings);
    if (numStrings && !inside(stringOffset, 0)) return false;
    std::size_t at = stringOffset;
    for (std::u16string& s : r.strings)
      if (!readText(b, at, body, s, at)) return false;
  }
  r.data.clear();
  if (dataLength) {
    if (!inside(dataOffset, dataLength)) return false;
    r.data.assign(b + dataOffset, dataLength);
  }
  return true;
}

std::string encodeRecord(const EventRecord& r) {
  std::string b;
  b.reserve(256);
  put32(b, 0);   // length, set at the end
  put32(b, kRecordSignature);
  put32(b, r.recordNumber);
  put32(b, r.timeGenerated);
  put32(b, r.timeWritten);
  put32(b, r.eventId);
  put16(b, r.eventType);
  put16(b, std::uint16_t(r.strings.size()));
  put16(b, r.category);
  put16(b, 0);
  put32(b, r.recordNumber);
  b.append(20, '\0');   // string, SID and data offsets and lengths, set below
  putText(b, r.source);
  putText(b, r.computer);
  padTo4(b);
  const std::size_t sidOffset = b.size();
  b += r.sid;
  const std::size_t stringOffset = b.size();
  for (const std::u16string& s : r.strings) putText(b, s);
  const std::size_t dataOffset = b.size();
  b += r.data;
  padTo4(b);
  put32(b, 0);
  set32(b, 0, std::uint32_t(b.size()));
  set32(b, b.size() - 4, std::uint32_t(b.size()));
  set32(b, 36, std::uint32_t(stringOffset));
  set32(b, 40, std::uint32_t(r.sid.size()));
  set32(b, 44, std::uint32_t(r.sid.empty() ? stringOffset : sidOffset));
  set32(b, 48, std::uint32_t(r.data.size()));
  set32(b, 52, std::uint32_t(dataOffset));
  return b;
}

}  // namespace platform::eventlog
