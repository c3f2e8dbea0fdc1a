// FormatMessage: the insertion and escape rules of the platform's message formatter.
#include "platform/eventlog/messagefile.h"

namespace platform::eventlog {

namespace {

// One printf-style conversion of a text argument. Numeric conversions read
// the text as a number (decimal, or hexadecimal after "0x"); 0 when it is none.
QString convert(const QString& spec, const QString& arg) {
  // Flags may come in any order and may repeat; the first character that is none of them ends the
  // loop. With spec "08lX" and argument "255", the 0 sets zero, the 8 becomes the width, the l is
  // skipped and X gives "FF", padded to "000000FF".
  qsizetype i = 0;
  bool left = false, zero = false, plus = false, space = false, alt = false;
  for (; i < spec.size(); ++i) {
    const QChar c = spec[i];
    if (c == QLatin1Char('-')) left = true;
    else if (c == QLatin1Char('0')) zero = true;
    else if (c == QLatin1Char('+')) plus = true;
    else if (c == QLatin1Char(' ')) space = true;
    else if (c == QLatin1Char('#')) alt = true;
    else break;
  }
  int width = 0, precision = -1;
  while (i < spec.size() && spec[i].isDigit()) width = qMin(width * 10 + spec[i++].digitValue(), 4096);
  // A precision of -1 means that none was written, while a bare "." means 0. Width and precision
  // both stop at 4096, which keeps a long run of digits from overflowing and bounds the padding.
  if (i < spec.size() && spec[i] == QLatin1Char('.')) {
    precision = 0;
    ++i;
    while (i < spec.size() && spec[i].isDigit()) precision = qMin(precision * 10 + spec[i++].digitValue(), 4096);
  }
  while (i < spec.size() && QStringLiteral("lhwLIjzt").contains(spec[i])) ++i;   // size prefixes and I64
  while (i < spec.size() && spec[i].isDigit()) ++i;
  // A spec that ends before its type letter, such as the empty one of "%1!!", is taken as text.
  const QChar type = i < spec.size() ? spec[i] : QLatin1Char('s');
  QString body;
  const QString t = arg.trimmed();
  bool ok = false;
  qlonglong n = t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? t.mid(2).toLongLong(&ok, 16) : t.toLongLong(&ok, 10);
  if (!ok) n = 0;
  switch (type.toLatin1()) {
    case 'd': case 'i':
      body = QString::number(n);
      if (n >= 0 && plus) body.prepend(QLatin1Char('+'));
      else if (n >= 0 && space) body.prepend(QLatin1Char(' '));
      break;
    // The unsigned forms keep the low 32 bits: "-1" gives 4294967295 here and ffffffff with x.
    case 'u': body = QString::number(quint32(n)); break;
    case 'x': body = QString::number(quint32(n), 16); if (alt && n) body.prepend(QLatin1String("0x")); break;
    case 'X': body = QString::number(quint32(n), 16).toUpper(); if (alt && n) body.prepend(QLatin1String("0X")); break;
    case 'o': body = QString::number(quint32(n), 8); break;
    case 'c': case 'C': body = arg.left(1); break;
    default:   // s, S and anything else: the text
      // For text the precision cuts instead of padding: "abcdef" with .3 gives "abc". It is then
      // reset, together with zero, so that the numeric padding below leaves the text alone and a
      // width is filled with blanks.
      body = precision >= 0 ? arg.left(precision) : arg;
      precision = -1;
      zero = false;
  }
  if (precision > 0 && body.size() < precision) body = body.rightJustified(precision, QLatin1Char('0'));
  if (body.size() < width) {
    if (left) body = body.leftJustified(width, QLatin1Char(' '));
    else if (zero && precision < 0) {
      // The sign has to stay in front of the zeros: "-5" in width 4 becomes "-005".
      const bool sign = body.startsWith(QLatin1Char('-')) || body.startsWith(QLatin1Char('+'));
      body = sign ? body.left(1) + body.mid(1).rightJustified(width - 1, QLatin1Char('0')) : body.rightJustified(width, QLatin1Char('0'));
    } else body = body.rightJustified(width, QLatin1Char(' '));
  }
  return body;
}

// Walks the text once and collects the result in r. out is assigned only on success, so an
// insertion without an argument leaves it as it was.
Status expand(const QString& text, quint32 flags, const QStringList* args, QString& out) {
  const bool ignoreInserts = flags & FORMAT_MESSAGE_IGNORE_INSERTS;
  // Only the full mask turns breaks into blanks; a smaller width value acts like 0.
  const bool breaksAsBlanks = (flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) == FORMAT_MESSAGE_MAX_WIDTH_MASK;
  QString r;
  r.reserve(text.size() + 64);
  const qsizetype n = text.size();
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = text[i];
    if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      // CR LF counts as one break, so it becomes one blank and not two.
      const bool pair = c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n');
      if (breaksAsBlanks) r += QLatin1Char(' ');
      else if (pair) r += QStringLiteral("\r\n");
      else r += c;
      if (pair) ++i;
      continue;
    }
    if (c != QLatin1Char('%')) {
      r += c;
      continue;
    }
    if (i + 1 >= n) break;   // a lone % at the end is dropped
    const QChar e = text[i + 1];
    if (e >= QLatin1Char('1') && e <= QLatin1Char('9')) {
      const qsizetype start = i;
      // At most two digits belong to the number: "%123" is argument 12 followed by the text "3".
      int number = e.digitValue();
      i += 2;
      if (i < n && text[i].isDigit() && text[i].unicode() < 128) number = number * 10 + text[i++].digitValue();
      QString spec = QStringLiteral("s");
      if (i < n && text[i] == QLatin1Char('!')) {
        const qsizetype close = text.indexOf(QLatin1Char('!'), i + 1);
        // Without a closing mark indexOf gives -1: the "!" then stays in the text and the argument
        // is inserted with the default "s".
        if (close > i) {
          spec = text.mid(i + 1, close - i - 1);
          i = close + 1;
        }
      }
      if (ignoreInserts) r += QStringView(text).mid(start, i - start);
      else {
        if (!args || number > args->size()) return ERROR_INVALID_PARAMETER;
        r += convert(spec, args->at(number - 1));
      }
      // i already stands behind the insertion; without this step the loop's own ++i would skip a
      // character.
      --i;
      continue;
    }
    ++i;
    switch (e.toLatin1()) {
      case '0': out = r; return ERROR_SUCCESS;
      case 'n': r += QStringLiteral("\r\n"); break;
      case 'r': r += QLatin1Char('\r'); break;
      case 't': r += QLatin1Char('\t'); break;
      case 'b': r += QLatin1Char(' '); break;
      default: r += e;   // %% %. %! "% " and any other character: the character itself
    }
  }
  out = r;
  return ERROR_SUCCESS;
}

}  // namespace

Status FormatMessage(quint32 flags, const QString& source, const MessageModule& module, quint32 messageId,
                     quint32 languageId, const QStringList* args, QString& out, quint32 bufferChars) {
  Q_UNUSED(languageId);
  QString text;
  if (flags & FORMAT_MESSAGE_FROM_STRING) {
    text = source;
  } else if (flags & FORMAT_MESSAGE_FROM_HMODULE) {
    if (!module) return ERROR_INVALID_PARAMETER;
    // text() gives an empty string for an unknown id, so only contains() tells a missing message
    // from an empty one.
    if (!module->contains(messageId)) return ERROR_MR_MID_NOT_FOUND;
    text = module->text(messageId);
  } else if (flags & FORMAT_MESSAGE_FROM_SYSTEM) {
    return ERROR_MR_MID_NOT_FOUND;
  } else {
    return ERROR_INVALID_PARAMETER;
  }
  QString result;
  if (const Status s = expand(text, flags, args, result); s != ERROR_SUCCESS) return s;
  // Sizes count UTF-16 units, with one more for the terminating zero: a result of 5 needs
  // bufferChars of at least 6. The check precedes the assignment, so out keeps its old value on
  // failure.
  if (!(flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) && quint64(result.size()) + 1 > bufferChars) return ERROR_INSUFFICIENT_BUFFER;
  out = result;
  return ERROR_SUCCESS;
}

}  // namespace platform::eventlog
