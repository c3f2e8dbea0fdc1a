/*
 * Restores scrambled texts and uses the restored element paths to prepare an event log reader.
 * Both restoring functions reverse the text, reorder it in fixed groups and read the result as hex
 * pairs; UnscrambleRenderPath first verifies a check digit at the end. InitRenderContext passes
 * the paths from renderPaths() to the reader's InitRC, which must succeed before
 * GetFirstEvtxRecordNumber reads a record.
 */
#include "console/core/unscramble.h"

#include "platform/com/automation.h"
#include "platform/runtime/codepage.h"

namespace com = platform::com;

namespace modMain {

namespace {

constexpr int kCheckModulus = 7;

// The stored element paths.
const QString kRenderPaths[] = {
    QStringLiteral("5694D66665D5394775473045F2676641235676645D4F965662D5394775273FE5476746650"),   // @SystemTime
    QStringLiteral("56D6E0164274F2495667666F0F275662D5394775273FE5476746651"),   // @Name
    QStringLiteral("C67656CF564662D5394775273FE5476746653"),   // Level
    QStringLiteral("372F46777679BF564662D5394775273FE5476746656"),   // Keywords
    QStringLiteral("B6374F165662D5394775273FE5476746650"),   // Task
    QStringLiteral("94444667E55F674662D5394775273FE5476746651"),   // EventID
    QStringLiteral("4497642550375274F992476767533F565662D5394775273FE5476746651"),   // @UserID
    QStringLiteral("27455677670D3FF64662D5394775273FE5476746654"),   // Computer
    QStringLiteral("564666F3FF074662D5394775273FE5476746652"),   // Opcode
    QStringLiteral("4442946667F324565667E55F674662D5394775273FE5476746650"),   // EventRecordID
};

// Only upper-case hex digits count; any other character, lower-case a to f included, reads as 0
// and raises no error.
int hexValue(QChar c) {
  if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) return c.unicode() - '0';
  if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) return c.unicode() - 'A' + 10;
  return 0;
}

// Puts each complete group of width characters into order (positions of
// the group taken in turn); the characters after the last group follow.
QString reorder(const QString& text, const int* order, int width) {
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  // With the order {1, 2, 0}, "ABCDE" becomes "BCADE": the full group "ABC" turns into "BCA" and
  // the incomplete "DE" is copied as it stands.
  for (; i + width <= text.size(); i += width)
    for (int k = 0; k < width; ++k) out += text.at(i + order[k]);
  return out + text.mid(i);
}

QString fromHexPairs(const QString& hex) {
  QString out;
  // Takes complete pairs only, so an odd last digit is dropped.
  for (qsizetype i = 0; i + 1 < hex.size(); i += 2) out += HexPairToChar(hex.mid(i, 2));
  return out;
}

QString reversed(const QString& text) {
  QString out(text);
  std::reverse(out.begin(), out.end());
  return out;
}

}  // namespace

QChar HexPairToChar(const QString& pair) {
  // A missing digit becomes a null character, which hexValue reads as 0: "4" alone gives 0x40,
  // "@".
  const auto at = [&](qsizetype i) { return i < pair.size() ? pair.at(i) : QChar(); };
  const char code = char(hexValue(at(0)) * 16 + hexValue(at(1)));
  return platform::runtime::fromAnsi(QByteArray(1, code)).at(0);
}

QString UnscrambleText(const QString& scrambled) {
  static constexpr int kOrder[] = {1, 2, 0};
  // "423144" reversed is "441324"; its groups "441" and "324" become "414" and "243", and the
  // pairs 41 42 43 read "ABC".
  return fromHexPairs(reorder(reversed(scrambled), kOrder, 3));
}

QString UnscrambleRenderPath(const QString& scrambled) {
  static constexpr int kOrder[] = {3, 0, 4, 1, 2};
  // isDigit also accepts the digits of other scripts, which lie above '9'; the second test leaves
  // only 0 to 9 for the subtraction below.
  if (scrambled.isEmpty() || !scrambled.back().isDigit() || scrambled.back().unicode() > '9') return QString();
  const QString body = reversed(scrambled.chopped(1));
  int sum = 0;
  // The check digit is the sum of the character codes modulo 7, so 7, 8 and 9 never match. For
  // "143" the body is "41", its sum 52 + 49 = 101 and 101 % 7 = 3, which matches, so the result is
  // "A".
  for (const char c : platform::runtime::toAnsi(body)) sum += quint8(c);
  if (sum % kCheckModulus != scrambled.back().unicode() - '0') return QString();
  return fromHexPairs(reorder(body, kOrder, 5));
}

QStringList renderPaths() {
  QStringList out;
  // A path that fails its check comes out empty but keeps its place, so the positions of the
  // others do not shift.
  for (const QString& stored : kRenderPaths) out << UnscrambleRenderPath(stored);
  return out;
}

bool InitRenderContext(const com::Object& reader) {
  QVariantList args;
  // Each path is an argument of its own, in the order of kRenderPaths.
  for (const QString& path : renderPaths()) args << path;
  return reader.call("InitRC", args).toBool();
}

qint32 GetFirstEvtxRecordNumber(const QString& filePath, const QString& channelName) {
  // The answer is 1 whenever the first number cannot be learnt: the log does not open or is empty,
  // InitRC or the read fails, or a call raises an error.
  try {
    com::Object reader = com::CreateObject(QStringLiteral("Quillon.Skeinview"));
    reader.put("ChannelName", channelName);
    reader.put("SeekMostRecent", false);
    reader.put("ReadingBackup", true);
    reader.put("RecordAccountInfo", true);
    reader.put("RemoveCRLF", true);
    reader.put("ElementArraySize", qint16(10));
    reader.put("EVTFileName", filePath);
    reader.put("QueryString", QStringLiteral("*"));
    reader.put("ServerName", QString());
    if (!reader.call("OpenLog").toBool()) return 1;
    qint32 first = 1;
    // The count is tested first, so an empty log skips both InitRC and the read; CloseLog below
    // still runs.
    if (reader.get("TotalLogEntries").toInt() >= 1 && InitRenderContext(reader)) {
      QVariantList outputs;
      // The call gets fifteen texts as arguments, but they are not looked at afterwards: the
      // record's number comes from CurrentRecordNumber once the read has succeeded.
      for (int i = 0; i < 15; ++i) outputs << QString();
      if (reader.call("ViewNextLogRecordXML", outputs).toBool()) first = reader.get("CurrentRecordNumber").toInt();
    }
    reader.call("CloseLog");
    return first;
  } catch (const com::Error&) {
    return 1;
  }
}

}  // namespace modMain
