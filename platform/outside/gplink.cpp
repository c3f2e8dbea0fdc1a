/*
 * Converts between the gPLink text and a list of entries, keeping what cannot be read apart.
 */
#include "platform/outside/gplink.h"

namespace platform::outside {

GPLinkValue ParseGPLink(const QString& value) {
  GPLinkValue out;
  const QStringList pieces = value.split(QLatin1Char(']'));
  for (qsizetype i = 0; i < pieces.size(); ++i) {
    const QString& piece = pieces[i];
    // Splitting at "]" leaves the text after the last one as the final piece: "[a;0][b;2]" gives
    // "[a;0", "[b;2" and an empty piece, which is no damage.
    if (i == pieces.size() - 1) {
      if (!piece.trimmed().isEmpty()) out.unreadable << piece;
      break;
    }
    const qsizetype open = piece.indexOf(QLatin1Char('['));
    const qsizetype semi = open < 0 ? -1 : piece.indexOf(QLatin1Char(';'), open + 1);
    if (semi < 0) {
      // Puts back the bracket that the split removed.
      out.unreadable << piece + QLatin1Char(']');
      continue;
    }
    bool number = false;
    const qint32 options = piece.mid(semi + 1).trimmed().toInt(&number);
    out.entries.push_back({piece.mid(open + 1, semi - open - 1), number ? options : 0});
  }
  return out;
}

QString FormatGPLink(const std::vector<GPOLinkEntry>& entries) {
  QString out;
  for (const GPOLinkEntry& e : entries) out += QStringLiteral("[%1;%2]").arg(e.Path).arg(e.Options);
  return out;
}

}  // namespace platform::outside
