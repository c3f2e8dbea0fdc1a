// Paths of a managed computer's files as this console reaches them: through
// the computer's administrative shares (a path X:\p on the computer is
// \\<computer>\X$\p, a path under its system root \\<computer>\ADMIN$\p).
//
// A path read from the computer (a service's command line, a driver's image
// path, a registry value) is untrusted: what these helpers hand back always
// lies inside one of the target's own administrative shares, never on a
// second host, never climbing out with "..", never naming a device.
#pragma once

#include <QString>

namespace adminpaths {

// "\\" + computer + "\X$\rest" for a local path "X:\rest" of that computer;
// "" when the text is not a plain drive path (a UNC path, a relative one,
// ".." or "." levels, device names such as CON or LPT1, characters a file
// name cannot hold).
QString driveShareOf(const QString& computer, const QString& localPath);
// The same for a path relative to the computer's Windows folder, under its
// ADMIN$ share; "" when the text cannot be one.
QString adminShareOf(const QString& computer, const QString& relative);
// True when path is a UNC path into one of computer's administrative shares
// (ADMIN$ or a drive's X$) whose levels pass the checks above.
bool isInsideAdminShare(const QString& computer, const QString& path);

// The first of \\computer\ADMIN$\<name> and \\computer\ADMIN$\system32\<name>
// that exists with a length above 0; "" when neither does.
QString FindAdminShareFile(const QString& computer, const QString& name);

// The file whose properties sheet a service's or driver's command line
// names: its executable part, quotes removed; a drive path through the
// drive's share, a bare name (and, with relativeToWindows, a relative path)
// looked up under ADMIN$; a UNC path only when it stays inside the target's
// administrative shares. "" when none of these gives a path.
QString executableFileOf(const QString& computer, const QString& commandLine, bool relativeToWindows);

}  // namespace adminpaths
