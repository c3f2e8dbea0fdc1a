/*
 * Decides which log records a search keeps and in what form. BuildFilterQuery narrows the search
 * by source and event ID alone, so date, type, category, user and computer rest on
 * EventMatchesFilter, which also tests the first two again. recordOf then copies a record with its
 * time made readable. None of them looks at FilterEnabled.
 */
#include "console/logs-reports-ui/eventfilter.h"

#include "console/logs-reports-ui/eventdates.h"

namespace eventfilter {

namespace {

constexpr qint32 kSecurityLog = 3;

bool containsFolded(const QString& field, const QString& wanted) {
  const QString w = wanted.trimmed();
  // A blank condition accepts every field; otherwise part of the text is enough, so "disk" finds
  // "Disk Monitor".
  return w.isEmpty() || field.trimmed().contains(w, Qt::CaseInsensitive);
}

// A text inside an XPath literal in single quotes: the quote and the
// characters XML gives meaning to become references.
QString queryLiteral(const QString& text) {
  QString out = text;
  // The ampersand must go first: done later, it would turn the "&apos;" made from a quote into
  // "&amp;apos;".
  out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
  out.replace(QLatin1Char('\''), QLatin1String("&apos;"));
  out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
  out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
  out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
  return out;
}

}  // namespace

qint32 typeBit(const QString& typeOfEvent) {
  // The readers' own spellings are known without upper-casing a copy.
  static const QLatin1String kSpellings[] = {QLatin1String("Information"), QLatin1String("Warning"), QLatin1String("Error"),
                                             QLatin1String("Failure Audit"), QLatin1String("Success Audit")};
  // The position gives the bit, so the order of the list must follow the mask: "Error" at index 2
  // gives 4.
  for (int i = 0; i < 5; ++i)
    if (typeOfEvent == kSpellings[i]) return 1 << i;
  const QString t = typeOfEvent.trimmed().toUpper();
  if (t == QLatin1String("INFORMATION")) return 1;
  if (t == QLatin1String("WARNING")) return 2;
  if (t == QLatin1String("ERROR")) return 4;
  if (t == QLatin1String("FAILURE AUDIT")) return 8;
  if (t == QLatin1String("SUCCESS AUDIT")) return 16;
  return 0;
}

bool EventMatchesFilter(const EventFilter& f, const ReaderRecord& r) {
  if (f.FilterEventID != -1 && f.FilterEventID != r.EventID) return false;
  if (f.FilterByDateTime) {
    // A time that cannot be read counts as the current time, so such a record passes only if the
    // range includes now.
    const QDateTime t = eventdates::ParseEventDate(r.DateTime);
    if (t < f.FilterBeginDate || t > f.FilterEndDate) return false;
  }
  if (f.FilterTypeMask != 0) {
    const qint32 bit = typeBit(r.TypeOfEvent);
    // A type that is not known has no bit and passes any mask. Mask 5 keeps Information (1) and
    // Error (4) and drops Warning (2).
    if (bit != 0 && (f.FilterTypeMask & bit) == 0) return false;
  }
  return containsFolded(r.Source, f.FilterSource) && containsFolded(r.Category, f.FilterCategory) &&
         containsFolded(r.AccountInfo, f.FilterUser) && containsFolded(r.Computer, f.FilterComputer);
}

QString BuildFilterQuery(const EventFilter& f, qint32 logType) {
  const bool bySource = !f.FilterSource.isEmpty() && logType != kSecurityLog;
  if (!bySource && f.FilterEventID == -1) return QStringLiteral("*");
  QString q = bySource ? QStringLiteral("*[System[Provider[@Name='") + queryLiteral(f.FilterSource) + QStringLiteral("']")
                       : QStringLiteral("*[System[");
  // The joining "and" is needed only behind a source: Disk and 7 give
  // *[System[Provider[@Name='Disk'] and (EventID = 7)]], and 7 alone gives *[System[(EventID =
  // 7)]].
  if (f.FilterEventID != -1)
    q += (bySource ? QStringLiteral(" and (EventID = ") : QStringLiteral("(EventID = ")) + QString::number(f.FilterEventID) +
         QLatin1Char(')');
  return q + QStringLiteral("]]");
}

FilteredEventRecord recordOf(const ReaderRecord& r) {
  FilteredEventRecord out;
  out.DateAndTime = eventdates::FixDate(r.DateTime);
  out.TypeOfEvent = r.TypeOfEvent;
  out.Source = r.Source;
  out.Category = r.Category;
  out.EventID = r.EventID;
  out.User = r.AccountInfo;
  out.Computer = r.Computer;
  out.Description = r.Description;
  return out;
}

}  // namespace eventfilter
