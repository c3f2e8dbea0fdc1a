#include "tools/corvana-evtdump/exportform.h"

#include "platform/wevt/evtxvalue.h"

#include <string>

namespace evtdump {

namespace {

QString typeText(quint16 type) {
  switch (type) {
    case 1: return QStringLiteral("Error event");
    case 2: return QStringLiteral("Warning event");
    case 4: return QStringLiteral("Information event");
    case 8: return QStringLiteral("Success Audit event");
    case 16: return QStringLiteral("Failure Audit event");
    default: return QStringLiteral("Unknown");
  }
}

// "Jan 02, 1980 02:03:55 UTC".
QString utc(quint32 t) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const QString iso = platform::wevt::fileTimeText((quint64(t) + 11644473600ULL) * 10000000ULL);   // yyyy-MM-ddTHH:mm:ss...
  return QLatin1String(kMonths[iso.mid(5, 2).toInt() - 1]) + QLatin1Char(' ') + iso.mid(8, 2) + QLatin1String(", ") + iso.left(4) +
         QLatin1Char(' ') + iso.mid(11, 8) + QLatin1String(" UTC");
}

void line(QString& out, const char* label, const QString& value) {
  out += QLatin1String(label);
  out += value;
  out += QLatin1Char('\n');
}

}  // namespace

QString classicExportText(const platform::eventlog::EventRecord& r) {
  QString out;
  line(out, "Event number\t\t\t: ", QString::number(r.recordNumber));
  line(out, "Creation time\t\t\t: ", utc(r.timeGenerated));
  line(out, "Written time\t\t\t: ", utc(r.timeWritten));
  line(out, "Event type\t\t\t: ", typeText(r.eventType) + QLatin1String(" (") + QString::number(r.eventType) + QLatin1Char(')'));
  if (!r.sid.isEmpty()) line(out, "User security identifier\t: ", platform::eventlog::sidText(r.sid));
  line(out, "Computer name\t\t\t: ", r.computer);
  line(out, "Source name\t\t\t: ", r.source);
  line(out, "Event category\t\t\t: ", QString::number(r.category));
  line(out, "Event identifier\t\t: ",
       QLatin1String("0x") + QString::number(r.eventId, 16).rightJustified(8, QLatin1Char('0')) + QLatin1String(" (") + QString::number(r.eventId) + QLatin1Char(')'));
  line(out, "Number of strings\t\t: ", QString::number(r.strings.size()));
  for (int i = 0; i < r.strings.size(); ++i) line(out, ("String: " + std::to_string(i + 1) + "\t\t\t: ").c_str(), r.strings[i]);
  return out + QLatin1Char('\n');
}

QString channelExportText(const QString& indentedXml) {
  return indentedXml + QStringLiteral("\n\n");
}

}  // namespace evtdump
