// Where the file of a start-up item is, as the console reaches it through
// the computer's administrative shares, and which of those paths the
// console deletes.
//
// Paths come from the computer's registry: they are the computer's word,
// not ours. A path is deleted only when it names one file below an
// administrative share (a drive's "C$" or "ADMIN$") of the very computer
// the window shows: no other host, no "." or ".." levels, no device names,
// no wildcards.
#pragma once

#include <QString>

namespace startuppaths {

// The path of the file a Run entry's data, a helper object's server path or
// a notification package's DLL name names: the program without its
// arguments and quotes; "C:\x\y.exe" becomes "\\<computer>\C$\x\y.exe", a
// "\\host\share" path stays, and a bare name is looked for in the system
// folders (LocateFileOnComputer).
QString filePathOf(const QString& computer, const QString& commandLine);

// "\\<computer>\ADMIN$\<name>", else "\\<computer>\ADMIN$\system32\<name>",
// whichever is a file longer than 0 bytes; else the text "<File <name> could
// not be located in standard path directories.>".
QString LocateFileOnComputer(const QString& computer, const QString& name);

// True when the console may delete path as a file of computer (bare name).
bool isDeletableFile(const QString& computer, const QString& path);

}  // namespace startuppaths
