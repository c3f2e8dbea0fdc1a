// Files that computers of the world keep (message files, log backups), named
// as a program on this computer names them: a local path ("C:\WINDOWS\x.dll",
// "%SystemRoot%\System32\x.dll") or a path through another computer's
// administrative shares ("\\SRV\ADMIN$\System32\x.dll", "\\SRV\C$\WINNT\x.dll").
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QByteArray>
#include <QString>

namespace platform::eventlog {

// The file's bytes. ERROR_SUCCESS; ERROR_FILE_NOT_FOUND; ERROR_BAD_NETPATH,
// ERROR_ACCESS_DENIED (the computer cannot be reached); ERROR_BAD_NET_NAME (a
// share other than ADMIN$ or a drive's X$); ERROR_INVALID_NAME (an empty or
// malformed path).
CORVANA_PLATFORM_EXPORT Status readComputerFile(const QString& path, const char* call, QByteArray& out);

// CopyFile: a computer's file, named as above, or a file of this host's file
// system (an absolute path "/..."), copied to a file of either kind. A host
// destination is written whole or not at all. ERROR_SUCCESS; the errors of
// readComputerFile for either name; ERROR_FILE_EXISTS (failIfExists and the
// destination is there); ERROR_ACCESS_DENIED (the host file cannot be
// written, e.g. its folder is missing or read-only).
CORVANA_PLATFORM_EXPORT Status CopyFile(const QString& existingFileName, const QString& newFileName, bool failIfExists);

// DeleteFile: removes a computer's file (or a host file). ERROR_SUCCESS, and
// the errors of readComputerFile.
CORVANA_PLATFORM_EXPORT Status DeleteFile(const QString& fileName);

}  // namespace platform::eventlog
