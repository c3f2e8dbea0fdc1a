#include "tools/corvana-evtdump/exportform.h"

#include <QDate>
#include <QStringEncoder>

#include <cstdio>

namespace evtdump {

namespace {

const char* typeText(quint16 type) {
  switch (type) {
    case 1: return "Error event";
    case 2: return "Warning event";
    case 4: return "Information event";
    case 8: return "Success Audit event";
    case 16: return "Failure Audit event";
    default: return "Unknown";
  }
}

void appendUtf8(QByteArray& out, QStringView text) {
  QStringEncoder utf8(QStringEncoder::Utf8);
  const qsizetype from = out.size();
  out.resize(from + utf8.requiredSpace(text.size()));
  out.truncate(utf8.appendToBuffer(out.data() + from, text) - out.constData());
}

// A line of a label and a value; the value formatted as printf formats it.
template <typename... Args>
void line(QByteArray& out, const char* label, const char* format, Args... args) {
  char value[128];
  out += label;
  out.append(value, qMin<qsizetype>(std::snprintf(value, sizeof value, format, args...), qsizetype(sizeof value) - 1));
  out += '\n';
}

void line(QByteArray& out, const char* label, QStringView value) {
  out += label;
  appendUtf8(out, value);
  out += '\n';
}

// "Jan 02, 1980 02:03:55 UTC".
void timeLine(QByteArray& out, const char* label, quint32 t) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const QDate day = QDate(1970, 1, 1).addDays(t / 86400);
  const quint32 inDay = t % 86400;
  line(out, label, "%s %02d, %04d %02u:%02u:%02u UTC", kMonths[day.month() - 1], day.day(), day.year(), inDay / 3600, inDay / 60 % 60, inDay % 60);
}

}  // namespace

void appendClassicExport(QByteArray& out, const platform::eventlog::EventRecord& r) {
  line(out, "Event number\t\t\t: ", "%u", r.recordNumber);
  timeLine(out, "Creation time\t\t\t: ", r.timeGenerated);
  timeLine(out, "Written time\t\t\t: ", r.timeWritten);
  line(out, "Event type\t\t\t: ", "%s (%u)", typeText(r.eventType), unsigned(r.eventType));
  if (!r.sid.isEmpty()) line(out, "User security identifier\t: ", platform::eventlog::sidText(r.sid));
  line(out, "Computer name\t\t\t: ", r.computer);
  line(out, "Source name\t\t\t: ", r.source);
  line(out, "Event category\t\t\t: ", "%u", unsigned(r.category));
  line(out, "Event identifier\t\t: ", "0x%08x (%u)", r.eventId, r.eventId);
  line(out, "Number of strings\t\t: ", "%d", int(r.strings.size()));
  for (int i = 0; i < r.strings.size(); ++i) {
    char label[32];
    std::snprintf(label, sizeof label, "String: %d\t\t\t: ", i + 1);
    line(out, label, r.strings[i]);
  }
  out += '\n';
}

void appendChannelExport(QByteArray& out, QStringView indentedXml) {
  appendUtf8(out, indentedXml);
  out += "\n\n";
}

}  // namespace evtdump
