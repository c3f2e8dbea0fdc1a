// The SID export as comma-delimited text.
#pragma once

#include "addons/keyloom/exportrows.h"

class frmKeyloom;

namespace keyloom {

// Appends to the file at PathFileName (made when missing) a header line
// "AccountName,SID" and one line per user and then per group, in the
// system's ANSI code page, each ended by CR LF, nothing quoted. True when
// every line is written; false after its failure message (the lines written
// before the failure stay).
bool ExportToTextFile(frmKeyloom& window, const QString& PathFileName, const QString& SourceServer, const SourceAccounts& source);

}  // namespace keyloom
