// Little-endian reads and writes over checked ranges, for the family's parsers.
#pragma once

#include "platform/private.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <cstring>

namespace platform::eventlog {

inline quint16 le16(const char* p) { return qFromLittleEndian<quint16>(p); }
inline quint32 le32(const char* p) { return qFromLittleEndian<quint32>(p); }
inline quint64 le64(const char* p) { return qFromLittleEndian<quint64>(p); }

inline void put16(QByteArray& b, quint16 v) { char c[2]; qToLittleEndian(v, c); b.append(c, 2); }
inline void put32(QByteArray& b, quint32 v) { char c[4]; qToLittleEndian(v, c); b.append(c, 4); }
inline void put64(QByteArray& b, quint64 v) { char c[8]; qToLittleEndian(v, c); b.append(c, 8); }
inline void set32(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

// A UTF-16 text with its terminating zero.
inline void putText(QByteArray& b, const QString& text) {
  b.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  put16(b, 0);
}

// The zero-terminated UTF-16 text at bytes[at], within [0, end). False when no
// terminator lies in range; next is the offset after the terminator.
inline bool readText(const char* bytes, qsizetype at, qsizetype end, QString& out, qsizetype& next) {
  if (at < 0) return false;
  for (qsizetype i = at; i + 1 < end; i += 2) {
    if (le16(bytes + i) == 0) {
      out = QString((i - at) / 2, Qt::Uninitialized);
      std::memcpy(out.data(), bytes + at, size_t(i - at));
      next = i + 2;
      return true;
    }
  }
  return false;
}

}  // namespace platform::eventlog
