// File shares of a server: NetShareCheck, NetShareGetInfo, NetShareSetInfo, NetShareDel.
#pragma once

#include "platform/export.h"
#include "platform/status.h"

#include <QString>

namespace platform::net {

// Maximum number of users meaning "no limit".
inline constexpr quint32 SHI_USES_UNLIMITED = 0xFFFFFFFF;
// The largest limit a server accepts besides "no limit".
inline constexpr quint32 kMaxShareUses = 16777216;

struct CORVANA_PLATFORM_EXPORT ShareInfo2 {
  QString name;
  quint32 type = 0;          // 0 disk, 1 print queue, 3 IPC; 0x80000000 special
  QString remark;
  quint32 permissions = 0;
  quint32 maxUses = SHI_USES_UNLIMITED;
  quint32 currentUses = 0;
  QString path;
  QString password;          // share-level passwords are not kept: always empty
};

// Whether device (a local path such as "C:\DATA", or a share name) is shared
// on server; type is the share's type. NERR_Success, NERR_DeviceNotShared.
CORVANA_PLATFORM_EXPORT Status NetShareCheck(const QString& server, const QString& device, quint32& type);

// NERR_Success, NERR_NetNameNotFound, and the errors of reaching the server.
CORVANA_PLATFORM_EXPORT Status NetShareGetInfo(const QString& server, const QString& share, ShareInfo2& out);
// Level 2: writes path, remark and maximum users (name and type stay). The path
// must be a local drive path ("X:\..."), on one of the server's volumes when
// it lists any: NERR_UnknownDevDir otherwise; a limit above kMaxShareUses other
// than SHI_USES_UNLIMITED: ERROR_INVALID_PARAMETER.
CORVANA_PLATFORM_EXPORT Status NetShareSetInfo(const QString& server, const QString& share, const ShareInfo2& info);
// Level 1004: the remark alone.
CORVANA_PLATFORM_EXPORT Status NetShareSetRemark(const QString& server, const QString& share, const QString& remark);
// Level 1006: the maximum number of users alone.
CORVANA_PLATFORM_EXPORT Status NetShareSetMaxUses(const QString& server, const QString& share, quint32 maxUses);
// Level 2: a new disk share with its path, remark and maximum users, and no
// access list (everyone has full control until one is set).
// NERR_Success; ERROR_INVALID_NAME (an empty name, one of more than 80
// characters or holding a character share names cannot have:
// " / \ [ ] : | < > + = ; , ? * or a control character); NERR_DuplicateShare;
// NERR_UnknownDevDir (not a drive path on one of the server's volumes);
// ERROR_INVALID_PARAMETER (a type other than disk, a limit out of range).
CORVANA_PLATFORM_EXPORT Status NetShareAdd(const QString& server, const ShareInfo2& info);
// The longest share name a server accepts.
inline constexpr int kMaxShareName = 80;
// Removes the share and its access list.
CORVANA_PLATFORM_EXPORT Status NetShareDel(const QString& server, const QString& share);

}  // namespace platform::net
