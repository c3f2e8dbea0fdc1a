/*
 * Turns plain text into text that can stand in the page's markup, either as content or inside a
 * quoted attribute. Escape works character by character after a quick test for text that needs no
 * change; fragmentLink encodes for the URL first and then passes the result through escape.
 */
#include "reporter/html-writer/htmltext.h"

#include "platform/runtime/encodings.h"

#include <QUrl>

namespace reporter::html {

namespace {

// True when escaping leaves the text as it is: ASCII without markup characters.
bool isPlain(const QString& text) {
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u >= 0x80 || u == '&' || u == '<' || u == '>' || u == '"' || u == '\'') return false;
  }
  return true;
}

}  // namespace

QString escape(const QString& text) {
  if (isPlain(text)) return text;
  QString out;
  out.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    switch (c.unicode()) {
      case '&': out += QStringLiteral("&amp;"); continue;
      case '<': out += QStringLiteral("&lt;"); continue;
      case '>': out += QStringLiteral("&gt;"); continue;
      case '"': out += QStringLiteral("&quot;"); continue;
      case '\'': out += QStringLiteral("&#39;"); continue;
      default: break;
    }
    char32_t code = c.unicode();
    // A character beyond U+FFFF takes two units, which must be joined to give one reference: D83D
    // DE00 is U+1F600, written as "&#128512;" when the code page lacks it.
    if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
      code = QChar::surrogateToUcs4(c, text.at(++i));
    // The answer '?' stands for a character without a byte in the code page; a real '?' is below
    // 0x80 and never gets this far.
    if (code >= 0x80 && platform::runtime::ansiByte(code) == '?')
      out += QStringLiteral("&#%1;").arg(quint32(code));
    else
      out += c;
  }
  return out;
}

QString fragmentLink(const QString& name) {
  return escape(QLatin1Char('#') + QString::fromLatin1(QUrl::toPercentEncoding(name, "!$&'()*+,;=:@/?-._~")));
}

}  // namespace reporter::html
