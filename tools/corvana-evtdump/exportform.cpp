#include "tools/corvana-evtdump/exportform.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

namespace evtdump {

namespace {

QString typeText(quint16 type) {
  switch (type) {
    case 1: return QStringLiteral("Error event");
    case 2: return QStringLiteral("Warning event");
    case 4: return QStringLiteral("Information event");
    case 8: return QStringLiteral("Audit success event");
    case 16: return QStringLiteral("Audit failure event");
    default: return QStringLiteral("Unknown");
  }
}

QString utc(quint32 t) {
  return QLocale::c().toString(QDateTime::fromSecsSinceEpoch(t, QTimeZone::utc()), QStringLiteral("MMM dd, yyyy HH:mm:ss")) + QStringLiteral(" UTC");
}

}  // namespace

QString classicExportText(const platform::eventlog::EventRecord& r) {
  QString out;
  out += QStringLiteral("Event number\t\t\t: %1\n").arg(r.recordNumber);
  out += QStringLiteral("Creation time\t\t\t: %1\n").arg(utc(r.timeGenerated));
  out += QStringLiteral("Written time\t\t\t: %1\n").arg(utc(r.timeWritten));
  out += QStringLiteral("Event type\t\t\t: %1 (%2)\n").arg(typeText(r.eventType)).arg(r.eventType);
  if (!r.sid.isEmpty()) out += QStringLiteral("User security identifier\t: %1\n").arg(platform::eventlog::sidText(r.sid));
  out += QStringLiteral("Computer name\t\t\t: %1\n").arg(r.computer);
  out += QStringLiteral("Source name\t\t\t: %1\n").arg(r.source);
  out += QStringLiteral("Event category\t\t\t: %1\n").arg(r.category);
  out += QStringLiteral("Event identifier\t\t: 0x%1 (%2)\n").arg(r.eventId, 8, 16, QLatin1Char('0')).arg(r.eventId);
  out += QStringLiteral("Number of strings\t\t: %1\n").arg(r.strings.size());
  for (int i = 0; i < r.strings.size(); ++i) out += QStringLiteral("String: %1\t\t\t: %2\n").arg(i + 1).arg(r.strings[i]);
  return out + QLatin1Char('\n');
}

QString channelExportText(const QString& indentedXml) {
  return indentedXml + QStringLiteral("\n\n");
}

}  // namespace evtdump
