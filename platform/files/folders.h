// Folders on the disk shares of the world's computers, reached by UNC path
// ("\\SERVER\share\folder\sub"), and their discretionary access lists: the
// part of the file-system calls (CreateDirectory, the security of file
// objects) that creating home directories needs.
//
// A share's root is the share itself; the folders below it are kept per
// share. Every call reaches the path's server as the other platform calls
// do (an unknown or unreachable server answers ERROR_BAD_NETPATH, one that
// refuses remote administration ERROR_ACCESS_DENIED, and a fault injected
// for the call's name on that server answers its code).
#pragma once

#include "platform/export.h"
#include "platform/security/acl.h"
#include "platform/status.h"

#include <QString>

#include <optional>

namespace platform::files {

inline constexpr int MAX_PATH = 260;

// A UNC path taken apart.
struct CORVANA_PLATFORM_EXPORT UncPath {
  QString server;   // without the leading "\\"
  QString share;
  QString folder;   // below the share's root, levels joined by "\"; empty for the root
};

// Parses "\\server\share", "\\server\share\" or "\\server\share\level\...".
// Nothing for any other form, a path of MAX_PATH characters or more, and a
// path with a level that is empty, "." or "..", ends in a dot or a blank,
// holds a control character or one of < > : " / | ? *, or is a device name
// such as "NUL" or "com1.txt".
CORVANA_PLATFORM_EXPORT std::optional<UncPath> parseUncPath(const QString& path);

// CreateDirectory: makes the last level of the path, below an existing
// folder or the share's root. The new folder takes its parent's access list
// (none below a share's root: everyone has full access until one is set).
// ERROR_SUCCESS, ERROR_INVALID_NAME (not a path below a share's root, or a
// level parseUncPath refuses), ERROR_BAD_NET_NAME (no disk share of that
// name), ERROR_PATH_NOT_FOUND (the parent folder does not exist),
// ERROR_ALREADY_EXISTS, and the errors of reaching the server.
CORVANA_PLATFORM_EXPORT Status CreateDirectory(const QString& path);

// The folder's discretionary access list; std::nullopt for none (everyone
// has full access). ERROR_SUCCESS, ERROR_FILE_NOT_FOUND (no such folder),
// and the answers of CreateDirectory for the path itself.
CORVANA_PLATFORM_EXPORT Status GetFolderSecurity(const QString& path, std::optional<security::Acl>& dacl);
// Replaces the folder's list; std::nullopt removes it.
CORVANA_PLATFORM_EXPORT Status SetFolderSecurity(const QString& path, const std::optional<security::Acl>& dacl);

}  // namespace platform::files
