/*
 * Looks up, changes, adds and removes the shares of a server. The helpers at the top hold the
 * rules for user limits and paths that the calls share, and changed() turns a store update that
 * found no share into NERR_NetNameNotFound. Arguments are checked before the store is written, so
 * a refused call leaves the share as it was.
 */
#include "platform/net/shares.h"

#include "platform/net/computercall_p.h"
#include "platform/net/netstore_p.h"

#include <QRegularExpression>

namespace platform::net {

namespace {

// SHI_USES_UNLIMITED lies far above kMaxShareUses, so it needs its own test; 16777216 passes and
// 16777217 does not.
bool validMaxUses(quint32 maxUses) { return maxUses == SHI_USES_UNLIMITED || maxUses <= kMaxShareUses; }

// Stops at three characters so that a drive root such as "C:\" keeps its backslash, while
// "C:\DATA\" becomes "C:\DATA".
QString withoutTrailingSlash(QString path) {
  while (path.size() > 3 && path.endsWith(QLatin1Char('\\'))) path.chop(1);
  return path;
}

// A local drive path on one of the computer's volumes (any drive when it lists none).
bool validSharePath(const world::Target& t, const QString& path) {
  // The backslash after the colon is required: "C:\DATA" matches, "C:DATA" and "\\SERVER\DATA" do
  // not. Static, so the pattern is built once.
  static const QRegularExpression drivePath(QStringLiteral("^[A-Za-z]:\\\\[^/:*?\"<>|]*$"));
  return drivePath.match(path).hasMatch() && store::onVolume(t, path);
}

Status changed(bool found) { return found ? NERR_Success : NERR_NetNameNotFound; }

}  // namespace

Status NetShareCheck(const QString& server, const QString& device, quint32& type) {
  return onComputer(server, "NetShareCheck", [&](const world::Target& t) -> Status {
    if (device.isEmpty()) return NERR_DeviceNotShared;
    // device may be a share name or a path, so the store gets the text as given and also the form
    // without trailing backslashes, the one NetShareAdd stores.
    const auto found = store::shareTypeOf(t, device, withoutTrailingSlash(device));
    if (!found) return NERR_DeviceNotShared;
    type = *found;
    return NERR_Success;
  });
}

Status NetShareGetInfo(const QString& server, const QString& share, ShareInfo2& out) {
  return onComputer(server, "NetShareGetInfo", [&](const world::Target& t) -> Status {
    const auto found = store::share(t, share);
    if (!found) return NERR_NetNameNotFound;
    out = *found;
    return NERR_Success;
  });
}

Status NetShareSetInfo(const QString& server, const QString& share, const ShareInfo2& info) {
  return onComputer(server, "NetShareSetInfo", [&](const world::Target& t) -> Status {
    // The limit is tested first, so a bad limit together with a bad path answers
    // ERROR_INVALID_PARAMETER.
    if (!validMaxUses(info.maxUses)) return ERROR_INVALID_PARAMETER;
    if (!validSharePath(t, info.path)) return NERR_UnknownDevDir;
    return changed(store::setShare(t, share, info.path, info.remark, info.maxUses));
  });
}

Status NetShareSetRemark(const QString& server, const QString& share, const QString& remark) {
  return onComputer(server, "NetShareSetInfo", [&](const world::Target& t) -> Status {
    return changed(store::setShareRemark(t, share, remark));
  });
}

Status NetShareSetMaxUses(const QString& server, const QString& share, quint32 maxUses) {
  return onComputer(server, "NetShareSetInfo", [&](const world::Target& t) -> Status {
    if (!validMaxUses(maxUses)) return ERROR_INVALID_PARAMETER;
    return changed(store::setShareMaxUses(t, share, maxUses));
  });
}

Status NetShareAdd(const QString& server, const ShareInfo2& info) {
  return onComputer(server, "NetShareAdd", [&](const world::Target& t) -> Status {
    static const QRegularExpression badName(QStringLiteral("[\"/\\\\\\[\\]:|<>+=;,?*\\x00-\\x1f]"));
    // Only the blank test trims; the length counts surrounding spaces and the name is stored with
    // them.
    if (info.name.trimmed().isEmpty() || info.name.size() > kMaxShareName || badName.match(info.name).hasMatch())
      return ERROR_INVALID_NAME;
    if (info.type != 0 || !validMaxUses(info.maxUses)) return ERROR_INVALID_PARAMETER;
    if (!validSharePath(t, info.path)) return NERR_UnknownDevDir;
    // The store answers false for a name it cannot add, which is reported as a duplicate.
    return store::addShare(t, info.name, withoutTrailingSlash(info.path), info.remark, info.maxUses) ? NERR_Success
                                                                                                    : NERR_DuplicateShare;
  });
}

Status NetShareDel(const QString& server, const QString& share) {
  return onComputer(server, "NetShareDel", [&](const world::Target& t) -> Status {
    return changed(store::deleteShare(t, share));
  });
}

}  // namespace platform::net
