/*
 * Converts between the standard-library types of the record reader and Qt's: SIDs, file paths and
 * insertion strings.
 */
#include "platform/eventlog/evtqt.h"

#include "platform/eventlog/bytes_p.h"
#include "platform/security/sid.h"

#include <QFile>

namespace platform::eventlog {

QByteArray sidBytes(const QString& text) {
  const std::optional<security::Sid> sid = security::Sid::parse(text);
  if (!sid || !sid->isValid()) return {};
  QByteArray b;
  // Revision 1, the sub-authority count, the authority in six bytes with the highest first, then
  // four bytes for each sub-authority: S-1-5-18 becomes 01 01, 00 00 00 00 00 05, 12 00 00 00.
  b.append(char(1));
  b.append(char(sid->subAuthorityCount()));
  for (int shift = 40; shift >= 0; shift -= 8) b.append(char((sid->authority() >> shift) & 0xff));
  for (int i = 0; i < sid->subAuthorityCount(); ++i) put32(b, sid->subAuthority(i));
  return b;
}

QString sidText(const QByteArray& sid) {
  return QString::fromStdString(security::sidText(std::string_view(sid.constData(), size_t(sid.size()))));
}

bool openEvtFile(EvtFileReader& reader, const QString& path) { return reader.open(QFile::encodeName(path).toStdString()); }

QStringList recordStrings(const EventRecord& record) {
  QStringList out;
  out.reserve(qsizetype(record.strings.size()));
  for (const std::u16string& s : record.strings) out << QString::fromStdU16String(s);
  return out;
}

}  // namespace platform::eventlog
