// Files of the world's computers, reached through a disk share by UNC path
// ("\\SRV\C$\Program Files\App\app.exe", "\\SRV\ADMIN$\system32\x.dll"):
// the listing of a folder (FindFirstFile and FindNextFile), a file's size
// and time (GetFileAttributesEx) and DeleteFile.
//
// A drive's administrative share ("C$") leads to that drive's root and
// ADMIN$ to the computer's system root, whether or not the computer lists
// them among its shares; any other name must be one of its disk shares
// (ERROR_BAD_NET_NAME otherwise). Paths are read as parseUncPath reads them
// (ERROR_INVALID_NAME for anything else), so no path leaves its share.
// Every call reaches the path's server as the other platform calls do.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QDateTime>
#include <QString>

#include <vector>

namespace platform::files {

// One file of a listing: its name (no folder) and what the listing tells of it.
struct CORVANA_PLATFORM_EXPORT FindData {
  QString fileName;
  quint64 size = 0;
  QDateTime lastWriteTime;   // UTC
};

// The files (not folders) of a folder whose names match the pattern's last
// level ("*" any run of characters, "?" any one; "*.*" every name), in name
// order: "\\SRV\C$\Documents and Settings\All Users\Start Menu\Programs\Startup\*.*".
// ERROR_SUCCESS with at least one file; ERROR_FILE_NOT_FOUND when none
// matches; ERROR_INVALID_NAME, ERROR_BAD_NET_NAME and the errors of
// reaching the server.
CORVANA_PLATFORM_EXPORT Status FindFiles(const QString& pattern, std::vector<FindData>& out);

// The file's size and last write. ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, and
// the errors of FindFiles.
CORVANA_PLATFORM_EXPORT Status GetFileAttributesEx(const QString& path, FindData& out);

// Deletes one file. ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_INVALID_NAME
// (a share's root, a wildcard), and the errors of FindFiles.
CORVANA_PLATFORM_EXPORT Status DeleteFile(const QString& path);

}  // namespace platform::files
