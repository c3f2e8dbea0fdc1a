// What the three export writers share: the progress of an export on the
// window, and the export rows of a source computer, every user and then
// every group with the domain and SID its lookup gives.
#pragma once

#include "platform/com/object.h"

#include <QString>
#include <QVariantList>

#include <functional>

class frmKeyloom;

namespace keyloom {

// The source computer's users container and groups container.
struct SourceAccounts {
  platform::com::Object Users, Groups;
};

// The children of both containers, listed once for the bar and the rows.
struct SourceChildren {
  QVariantList Users, Groups;
};

// Lists the children of both containers and shows the progress bar from 0 to
// their count. Raises com::Error when a container cannot be listed.
SourceChildren ShowExportProgress(frmKeyloom& window, const SourceAccounts& source);

// Hands every user, then every group, to write as its export row: the
// account text (the lookup's domain, "\", the name) and the SID text, both
// parts empty when the lookup finds nothing. The bar advances by one after
// each row. Raises what write or the directory raises.
using RowWriter = std::function<void(const QString& accountName, const QString& sid)>;
void WriteExportRows(frmKeyloom& window, const QString& sourceServer, const SourceChildren& children, const RowWriter& write);

// The end of an export, whichever way it ends: the bar hidden, the status
// line emptied and painted.
void EndExportDisplay(frmKeyloom& window);

}  // namespace keyloom
