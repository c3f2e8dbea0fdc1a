// The "%%n" parameter references of formatted messages.
#include "platform/eventlog/messagefile.h"

namespace platform::eventlog {

QString ExpandParameterReferences(const QString& text, const std::function<std::optional<QString>(quint32 number)>& parameterText,
                                  qsizetype limit) {
  const QLatin1String marker("%%");
  QString out;
  qsizetype from = 0, count = 0;
  for (qsizetype at = text.indexOf(marker); at >= 0; at = text.indexOf(marker, from)) {
    // The count starts at 0, so a negative limit never matches, and a limit of 0 cuts at the first
    // reference.
    if (count++ == limit) return out.append(QStringView(text).mid(from, at - from));
    qsizetype end = at + 2;
    // The number stops at 0xFFFFFFFF instead of wrapping round to some other parameter.
    quint64 number = 0;
    while (end < text.size() && text[end].unicode() >= '0' && text[end].unicode() <= '9')
      number = qMin<quint64>(number * 10 + quint64(text[end++].unicode() - '0'), 0xFFFFFFFFu);
    out += QStringView(text).mid(from, at - from);
    const std::optional<QString> parameter = parameterText(quint32(number));
    out += parameter ? QStringView(*parameter) : QStringView(text).mid(at, end - at);
    // The search goes on in the source text, so references inside an inserted parameter are not
    // expanded again.
    from = end;
  }
  return out.append(QStringView(text).mid(from));
}

}  // namespace platform::eventlog
