#include "platform/files/folders.h"

#include "platform/files/folderstore_p.h"
#include "platform/world/internal.h"

namespace platform::files {

namespace {

// Where a path is: its share on its server, and the folder below the root.
struct Place {
  qint64 shareId = 0;
  QString folder;
};

// Reaches the path's server and finds its disk share.
Status locate(const QString& path, const char* call, Place& out) {
  const auto unc = parseUncPath(path);
  if (!unc) return ERROR_INVALID_NAME;
  world::Target target;
  if (const Status s = world::reach(unc->server, call, target)) return s;
  const auto share = store::diskShare(target, unc->share);
  if (!share) return ERROR_BAD_NET_NAME;
  out = Place{*share, unc->folder};
  return ERROR_SUCCESS;
}

// The folder's parent below the same share; empty for a level at the root.
QString parentOf(const QString& folder) {
  const qsizetype at = folder.lastIndexOf(QLatin1Char('\\'));
  return at < 0 ? QString() : folder.left(at);
}

}  // namespace

Status CreateDirectory(const QString& path) {
  return world::guarded([&]() -> Status {
    Place place;
    if (const Status s = locate(path, "CreateDirectory", place)) return s;
    if (place.folder.isEmpty()) return ERROR_INVALID_NAME;   // the share's root exists with the share
    world::Change change;
    if (store::folderDacl(place.shareId, place.folder)) return ERROR_ALREADY_EXISTS;
    std::optional<security::Acl> inherited;
    if (const QString parent = parentOf(place.folder); !parent.isEmpty()) {
      const auto parentDacl = store::folderDacl(place.shareId, parent);
      if (!parentDacl) return ERROR_PATH_NOT_FOUND;
      inherited = *parentDacl;
    }
    store::addFolder(place.shareId, place.folder, inherited);
    change.commit();
    return ERROR_SUCCESS;
  });
}

Status GetFolderSecurity(const QString& path, std::optional<security::Acl>& dacl) {
  return world::guarded([&]() -> Status {
    Place place;
    if (const Status s = locate(path, "GetFolderSecurity", place)) return s;
    const auto stored = store::folderDacl(place.shareId, place.folder);
    if (!stored) return place.folder.isEmpty() ? ERROR_INVALID_NAME : ERROR_FILE_NOT_FOUND;
    dacl = *stored;
    return ERROR_SUCCESS;
  });
}

Status SetFolderSecurity(const QString& path, const std::optional<security::Acl>& dacl) {
  return world::guarded([&]() -> Status {
    Place place;
    if (const Status s = locate(path, "SetFolderSecurity", place)) return s;
    if (place.folder.isEmpty()) return ERROR_INVALID_NAME;
    return store::setFolderDacl(place.shareId, place.folder, dacl) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

}  // namespace platform::files
