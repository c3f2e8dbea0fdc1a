// Private to platform/files: the folders below the world's disk shares and
// their access lists, as the world keeps them. The only code of the family
// that runs SQL; every function raises world::DbError when the world fails.
#pragma once

#include "platform/private.h"
#include "platform/security/acl.h"
#include "platform/world/internal.h"

#include <QString>

#include <optional>

namespace platform::files::store {

// The computer's disk share of that name; nothing when it has none (no
// share, or a print queue or IPC share).
std::optional<qint64> diskShare(const world::Target& computer, const QString& share);

// The folder's access list (std::nullopt inside: none); nothing when the
// share has no folder at that path.
std::optional<std::optional<security::Acl>> folderDacl(qint64 shareId, const QString& folder);

// A new folder with that list. The caller has checked that it does not exist.
void addFolder(qint64 shareId, const QString& folder, const std::optional<security::Acl>& dacl);

// Replaces the folder's list; false when there is no such folder.
bool setFolderDacl(qint64 shareId, const QString& folder, const std::optional<security::Acl>& dacl);

}  // namespace platform::files::store
