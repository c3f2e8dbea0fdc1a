// The fixed texts a Skeinview leaves in ErrorDescription.
#pragma once

#include <QString>

namespace quillon {

// Set by OpenLog while a result set is still open; the open log is left as it was.
inline const QString kAlreadyOpen = QStringLiteral("The log has already been opened.  Close this log before trying to open it.");
inline const QString kNoSession = QStringLiteral("A remote session could not be established on the target computer.");
inline const QString kNoQuery = QStringLiteral("A handle to the log could not be opened.");
// Takes the place of the more exact text that OpenLog has just set when ReQuery fails.
inline const QString kNoRequery = QStringLiteral("The event log could not be requeried.");
inline const QString kNoContext = QStringLiteral("Error 1000:  Could not create rendering context");
inline const QString kNoFields = QStringLiteral("Error 1001:  Could not render event fields");
inline const QString kNoProvider = QStringLiteral("Error 1002:  Provider name not in correct format");
// Only a warning: the record is still returned, with fallback texts.
inline const QString kNoMetadata = QStringLiteral("Warning 1003:  Could not open publisher metadata");
// Overwrites warning 1003 when both arise for one record, because the latest text wins.
inline const QString kNoFormat = QStringLiteral("Warning 1004:  Could not format event description framework");
inline const QString kNoMore = QStringLiteral("Error 1005:  No more event records found in the specified source");

}  // namespace quillon
