#include "platform/eventlog/evtrecord.h"

#include "platform/eventlog/bytes_p.h"
#include "platform/security/sid.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace platform::eventlog {

quint32 recordLength(const char* bytes, qsizetype size) { return size < 4 ? 0 : le32(bytes); }

bool parseRecord(const char* b, qsizetype size, EventRecord& out) {
  if (size < qsizetype(kRecordFixedSize) + 4) return false;
  const quint32 length = le32(b);
  if (length < kRecordFixedSize + 4 || length > size || (length & 3) != 0) return false;
  if (le32(b + 4) != kRecordSignature || le32(b + length - 4) != length) return false;
  const qsizetype body = length - 4;   // everything before the closing length
  EventRecord r;
  r.recordNumber = le32(b + 8);
  r.timeGenerated = le32(b + 12);
  r.timeWritten = le32(b + 16);
  r.eventId = le32(b + 20);
  r.eventType = le16(b + 24);
  const quint16 numStrings = le16(b + 26);
  r.category = le16(b + 28);
  const quint32 stringOffset = le32(b + 36), sidLength = le32(b + 40), sidOffset = le32(b + 44);
  const quint32 dataLength = le32(b + 48), dataOffset = le32(b + 52);
  qsizetype next = 0;
  if (!readText(b, kRecordFixedSize, body, r.source, next) || !readText(b, next, body, r.computer, next)) return false;
  auto inside = [&](quint32 offset, quint32 len) { return offset >= kRecordFixedSize && quint64(offset) + len <= quint64(body); };
  if (sidLength) {
    if (!inside(sidOffset, sidLength)) return false;
    r.sid = QByteArray(b + sidOffset, sidLength);
  }
  if (numStrings) {
    if (!inside(stringOffset, 0)) return false;
    qsizetype at = stringOffset;
    for (quint16 i = 0; i < numStrings; ++i) {
      QString s;
      if (!readText(b, at, body, s, at)) return false;
      r.strings << s;
    }
  }
  if (dataLength) {
    if (!inside(dataOffset, dataLength)) return false;
    r.data = QByteArray(b + dataOffset, dataLength);
  }
  out = std::move(r);
  return true;
}

QByteArray encodeRecord(const EventRecord& r) {
  QByteArray b;
  b.reserve(256);
  put32(b, 0);   // length, set at the end
  put32(b, kRecordSignature);
  put32(b, r.recordNumber);
  put32(b, r.timeGenerated);
  put32(b, r.timeWritten);
  put32(b, r.eventId);
  put16(b, r.eventType);
  put16(b, quint16(r.strings.size()));
  put16(b, r.category);
  put16(b, 0);
  put32(b, r.recordNumber);
  b.append(QByteArray(20, '\0'));   // string, SID and data offsets and lengths, set below
  putText(b, r.source);
  putText(b, r.computer);
  while (b.size() % 4) b.append('\0');
  const qsizetype sidOffset = b.size();
  b.append(r.sid);
  const qsizetype stringOffset = b.size();
  for (const QString& s : r.strings) putText(b, s);
  const qsizetype dataOffset = b.size();
  b.append(r.data);
  while (b.size() % 4) b.append('\0');
  put32(b, 0);
  set32(b, 0, quint32(b.size()));
  set32(b, b.size() - 4, quint32(b.size()));
  set32(b, 36, quint32(stringOffset));
  set32(b, 40, quint32(r.sid.size()));
  set32(b, 44, quint32(r.sid.isEmpty() ? stringOffset : sidOffset));
  set32(b, 48, quint32(r.data.size()));
  set32(b, 52, quint32(dataOffset));
  return b;
}

QByteArray sidBytes(const QString& text) {
  const std::optional<security::Sid> sid = security::Sid::parse(text);
  if (!sid || !sid->isValid()) return {};
  QByteArray b;
  b.append(char(1));
  b.append(char(sid->subAuthorityCount()));
  for (int shift = 40; shift >= 0; shift -= 8) b.append(char((sid->authority() >> shift) & 0xff));
  for (int i = 0; i < sid->subAuthorityCount(); ++i) put32(b, sid->subAuthority(i));
  return b;
}

QString sidText(const QByteArray& sid) {
  if (sid.size() < 8 || sid[0] != 1) return {};
  const int count = quint8(sid[1]);
  if (count > security::kMaxSubAuthorities || sid.size() < 8 + 4 * count) return {};
  quint64 authority = 0;
  for (int i = 2; i < 8; ++i) authority = (authority << 8) | quint8(sid[i]);
  // "S-1-", the authority (in hexadecimal when it takes more than 32 bits)
  // and "-" and each subauthority: ASCII, written in place.
  char text[8 + 14 + 11 * security::kMaxSubAuthorities];
  char* p = std::copy_n("S-1-", 4, text);
  if (authority < (quint64(1) << 32)) {
    p = std::to_chars(p, std::end(text), authority).ptr;
  } else {
    *p++ = '0', *p++ = 'x';
    for (int shift = 44; shift >= 0; shift -= 4) *p++ = "0123456789ABCDEF"[(authority >> shift) & 0xF];
  }
  for (int i = 0; i < count; ++i) {
    *p++ = '-';
    p = std::to_chars(p, std::end(text), le32(sid.constData() + 8 + 4 * i)).ptr;
  }
  return QString::fromLatin1(text, p - text);
}

}  // namespace platform::eventlog
