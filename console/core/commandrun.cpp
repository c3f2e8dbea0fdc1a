/*
 * Splits a command line into words first and fills in the placeholders afterwards, word by word,
 * so blanks or quotation marks in a value cannot change the number of arguments. The first word
 * then becomes the program and the rest its arguments.
 */
#include "console/core/commandrun.h"

#include <QProcess>

namespace modMain {

QStringList splitCommandLine(const QString& line, const Placeholders& placeholders) {
  QStringList words;
  QString word;
  bool quoted = false;
  bool inWord = false;
  for (const QChar c : line) {
    if (c == QLatin1Char('"')) {
      quoted = !quoted;
      // A quotation mark alone starts a word, so "" yields an empty argument instead of vanishing.
      inWord = true;
    } else if (c.isSpace() && !quoted) {
      if (inWord) words << word;
      word.clear();
      inWord = false;
    } else {
      word += c;
      inWord = true;
    }
  }
  if (inWord) words << word;
  for (QString& w : words) {
    QString out;
    // Replace left to right, so a value that itself holds a placeholder is not replaced again.
    for (qsizetype i = 0; i < w.size();) {
      bool replaced = false;
      // At each position the first matching placeholder in the list wins.
      for (const auto& [placeholder, value] : placeholders) {
        if (w.mid(i, placeholder.size()).compare(placeholder, Qt::CaseSensitive) == 0) {
          out += value;
          i += placeholder.size();
          replaced = true;
          break;
        }
      }
      if (!replaced) out += w.at(i++);
    }
    w = out;
  }
  return words;
}

bool startCommandLine(const QString& line, const Placeholders& placeholders) {
  QStringList words = splitCommandLine(line, placeholders);
  // A line that begins with "" has an empty first word and starts nothing.
  if (words.isEmpty() || words.front().isEmpty()) return false;
  const QString program = words.takeFirst();
  return QProcess::startDetached(program, words);
}

}  // namespace modMain
