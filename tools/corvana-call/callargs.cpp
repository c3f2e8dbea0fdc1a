/*
 * Turns the words of one call into a Command. splitLine cuts up a script line, isComment tells
 * whether it holds a call, and parseCommand reads the member and then the arguments. The parsers
 * of single words return nothing for a malformed one, which parseCommand reports by name.
 */
#include "tools/corvana-call/callargs.h"

#include "platform/com/variant.h"

#include <QProcess>

#include <algorithm>

namespace corvana_call {

namespace {

// "x:" and an even number of hex digits; "x:" alone is an empty array.
std::optional<QVariant> parseBytes(const QString& hex) {
  const bool digitsOnly =
      std::all_of(hex.begin(), hex.end(), [](QChar c) { return c.isDigit() || QStringLiteral("abcdefABCDEF").contains(c); });
  // fromHex skips bad characters silently, so they are refused beforehand, as is half a byte.
  // "0aff" gives two bytes.
  if (!digitsOnly || hex.size() % 2 != 0) return std::nullopt;
  return QVariant(QByteArray::fromHex(hex.toLatin1()));
}

std::optional<QVariant> parseValue(const QString& word) {
  if (word == QLatin1String("null")) return platform::com::null();
  if (word.startsWith(QLatin1String("s:"))) return QVariant(word.mid(2));
  if (word.startsWith(QLatin1String("i:"))) {
    bool ok = false;
    // toInt also fails outside 32 bits, so "i:2147483648" is refused.
    const qint32 n = word.mid(2).toInt(&ok);
    return ok ? std::optional<QVariant>(QVariant(n)) : std::nullopt;
  }
  if (word.startsWith(QLatin1String("x:"))) return parseBytes(word.mid(2));
  if (word == QLatin1String("b:true")) return QVariant(true);
  if (word == QLatin1String("b:false")) return QVariant(false);
  return std::nullopt;
}

std::optional<platform::com::Member> parseMember(const QString& word) {
  if (word.isEmpty()) return std::nullopt;
  if (!word.startsWith(QLatin1Char('#'))) return platform::com::Member(word);
  bool ok = false;
  const qint32 id = word.mid(1).toInt(&ok);
  return ok ? std::optional<platform::com::Member>(platform::com::Member(id)) : std::nullopt;
}

}  // namespace

std::optional<Command> parseCommand(const QStringList& words, QString& error) {
  if (words.isEmpty()) {
    error = QStringLiteral("no member named");
    return std::nullopt;
  }
  const std::optional<platform::com::Member> member = parseMember(words.first());
  if (!member) {
    error = QStringLiteral("not a member: %1").arg(words.first());
    return std::nullopt;
  }
  Command c;
  c.member = *member;
  QStringList rest = words.mid(1);
  // Only "=" followed by exactly one word is an assignment: "Name = i:5" gives one argument, 5.
  // Elsewhere "=" is read as a value and refused.
  if (rest.size() == 2 && rest.first() == QLatin1String("=")) {
    c.assignment = true;
    rest.removeFirst();
  }
  for (const QString& word : rest) {
    const bool byRef = word.startsWith(QLatin1Char('&'));
    const std::optional<QVariant> v = parseValue(byRef ? word.mid(1) : word);
    // A null cannot be passed by reference, so "&null" is refused.
    if (!v || (byRef && platform::com::isNull(*v))) {
      error = QStringLiteral("not an argument: %1").arg(word);
      return std::nullopt;
    }
    // args and byRef grow together, so one index serves both.
    c.args.append(*v);
    c.byRef.push_back(byRef);
  }
  return c;
}

QStringList splitLine(const QString& line) { return QProcess::splitCommand(line); }

bool isComment(const QStringList& words) {
  if (words.isEmpty()) return true;
  if (!words.first().startsWith(QLatin1Char('#'))) return false;
  bool dispid = false;
  // "#5" is a call by number; "# note" leaves nothing after the sign to convert and is a comment.
  words.first().mid(1).toInt(&dispid);
  return !dispid;
}

}  // namespace corvana_call
