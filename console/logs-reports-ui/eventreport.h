// The HTML "Filtered Event Log Report" of the log viewer: a header naming
// the log and where it came from, four rows per record, a footer. Every
// value is written with the HTML special characters as references, so a
// record's text shows as text.
#pragma once

#include <QDateTime>
#include <QString>

namespace eventreport {

QString CreateHTMLHeader(const QDateTime& DateTimeOfCreation, const QString& Source, qint32 ActiveLog, const QString& TableName,
                         const QString& productLink);
QString CreateNextHTMLRecord(const QString& RecordNum, const QString& DateAndTime, const QString& TypeOfEvent, const QString& Source,
                             const QString& Category, const QString& EventID, const QString& User, const QString& Computer,
                             const QString& Description);
QString CreateHTMLFooter();

// "&", "<", ">", the double and the single quote as character references.
QString escaped(const QString& value);

}  // namespace eventreport
