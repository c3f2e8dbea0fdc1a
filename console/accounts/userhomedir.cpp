// Automatic creation of a user's home directory: the folder a UNC home
// directory names below its share, with the user and the administrators
// given full access on it. The share and its root folder keep their lists.
#include "console/accounts/frmuser.h"

#include "console/core/formbuilder.h"

#include "platform/files/folders.h"
#include "platform/outside/acleditor.h"

#include <QLineEdit>

namespace {

using namespace platform;

constexpr qint32 kFullAccess = 0x10000000;   // generic all
constexpr qint32 kSetAccess = 2;             // the trustee's entries become one allowing exactly the mask
const QString kAdministrators = QStringLiteral("S-1-5-32-544");

// Full access for the trustee on the folder at path on server; false when
// it was not granted.
bool grantFullAccess(const QString& server, const QString& path, const QString& trustee) {
  QVariantList args{server, path, qint32(outside::AclEditor::Folder), trustee, kFullAccess, kSetAccess, qint32(0), qint32(0)};
  return outside::CreateAclEditor().call("AddAccessEntry", args).toBool();
}

}  // namespace

void frmUser::CreateHomeDirectory() {
  const QString home = txtLogonInfo[1]->text();
  if (home.size() <= 2 || !home.startsWith(QLatin1String("\\\\"))) return;
  const auto unc = files::parseUncPath(home);
  if (!unc) {
    form::warn(QStringLiteral("The home directory ") + home + QStringLiteral(" is not a valid folder path, so it was not created."));
    return;
  }
  if (unc->folder.isEmpty()) return;   // the share itself: nothing of the user's own to create
  const Status made = files::CreateDirectory(home);
  if (made != ERROR_SUCCESS && made != ERROR_ALREADY_EXISTS) {
    form::warn(QStringLiteral("The home directory ") + home +
               QStringLiteral(" could not be created.  The server or the share may not be reachable, the folder above it may not "
                              "exist, or you may have insufficient rights to create it."));
    return;
  }
  const QString server = QStringLiteral("\\\\") + unc->server;
  const QString user = DomainName + QLatin1Char('\\') + NTUser.get("Name").toString();
  QStringList refused;
  for (const QString& trustee : {user, kAdministrators})
    if (!grantFullAccess(server, home, trustee)) refused << (trustee == kAdministrators ? QStringLiteral("Administrators") : user);
  if (!refused.isEmpty())
    form::warn(QStringLiteral("The home directory ") + home + QStringLiteral(" was created, but full access for ") +
               refused.join(QStringLiteral(" and ")) + QStringLiteral(" could not be granted on it."));
}
