// The control's persisted properties as its container stores them:
//   u16 minor version (0), u16 major version (1), then in this order
//   ServerName, EVTFileName                      texts: u32 length in UTF-16 units, the units
//   ReadingBackup, SeekMostRecent, SeekDisabled,
//   RecordAccountInfo, LookupDescription,
//   RemoveCRLF, EnableOrdinalSeek                Booleans: one byte, 0 or 1
//   LogType, CurrentRecordNumber (the reading
//   position), OrdinalRecordNumber, LastError    signed 32-bit
// all little-endian. A later minor version may add bytes after these; they
// are ignored. Streams come from containers' files: every length is checked.
#include "logreaders/logsift/logsift.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr quint16 kMajorVersion = 1, kMinorVersion = 0;

class Writer {
public:
  void u16(quint16 v) { put(v); }
  void i32(qint32 v) { put(v); }
  void flag(bool v) { out.append(char(v ? 1 : 0)); }
  void text(const QString& s) {
    put(quint32(s.size()));
    for (const QChar c : s) put(c.unicode());
  }
  QByteArray out;

private:
  template <typename T>
  void put(T v) {
    char b[sizeof(T)];
    qToLittleEndian(v, b);
    out.append(b, sizeof(T));
  }
};

class Reader {
public:
  explicit Reader(const QByteArray& in) : in_(in) {}
  bool u16(quint16& v) { return get(v); }
  bool i32(qint32& v) { return get(v); }
  bool flag(bool& v) {
    if (pos_ >= in_.size() || quint8(in_[pos_]) > 1) return false;
    v = in_[pos_++] != 0;
    return true;
  }
  bool text(QString& s) {
    quint32 units = 0;
    if (!get(units) || units > quint32((in_.size() - pos_) / 2)) return false;
    s = QString(qsizetype(units), Qt::Uninitialized);
    for (QChar& c : s) {
      quint16 u = 0;
      get(u);
      c = QChar(u);
    }
    return true;
  }

private:
  template <typename T>
  bool get(T& v) {
    if (in_.size() - pos_ < qsizetype(sizeof(T))) return false;
    v = qFromLittleEndian<T>(in_.constData() + pos_);
    pos_ += sizeof(T);
    return true;
  }
  const QByteArray& in_;
  qsizetype pos_ = 0;
};

}  // namespace

QByteArray CLogsiftCtrl::saveProperties(bool clearModified) {
  const Properties& p = props_;
  Writer w;
  w.u16(kMinorVersion);
  w.u16(kMajorVersion);
  w.text(p.serverName);
  w.text(p.evtFileName);
  for (bool b : {p.readingBackup, p.seekMostRecent, p.seekDisabled, p.recordAccountInfo, p.lookupDescription, p.removeCRLF, p.enableOrdinalSeek})
    w.flag(b);
  for (qint32 n : {p.logType, p.readPosition, p.ordinalRecordNumber, p.lastError}) w.i32(n);
  if (clearModified) modified_ = false;
  return w.out;
}

bool CLogsiftCtrl::loadProperties(const QByteArray& stream) {
  Reader r(stream);
  quint16 minor = 0, major = 0;
  Properties p;
  if (!r.u16(minor) || !r.u16(major) || major != kMajorVersion || !r.text(p.serverName) || !r.text(p.evtFileName)) return false;
  for (bool* b : {&p.readingBackup, &p.seekMostRecent, &p.seekDisabled, &p.recordAccountInfo, &p.lookupDescription, &p.removeCRLF,
                  &p.enableOrdinalSeek})
    if (!r.flag(*b)) return false;
  for (qint32* n : {&p.logType, &p.readPosition, &p.ordinalRecordNumber, &p.lastError})
    if (!r.i32(*n)) return false;
  props_ = p;
  modified_ = false;
  return true;
}

void CLogsiftCtrl::resetProperties() {
  props_ = Properties();
  modified_ = false;
}
