#include "platform/runtime/codepage.h"

#include <QList>
#include <QString>

namespace platform::runtime {

QByteArray toAnsi(const QString& text) {
  // ASCII is the same in every code page.
  if (QtPrivate::isAscii(text)) return text.toLatin1();
  QByteArray out;
  out.reserve(text.size());
  // One '?' per character: a surrogate pair is one character, not two.
  for (const char32_t c : text.toUcs4()) out += ansiByte(c);
  return out;
}

QString fromAnsi(const QByteArray& bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = QChar(ansiChar(uchar(bytes[i])));
  return out;
}

QString roundTripAnsi(const QString& text) {
  // Most texts are plain ASCII, which every code page keeps as it is: such a
  // text comes back unchanged without being converted twice.
  if (QtPrivate::isAscii(text)) return text;
  return fromAnsi(toAnsi(text));
}

}  // namespace platform::runtime
