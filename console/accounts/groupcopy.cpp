// A copy of the loaded group: a new group of the same kind (scope and type
// in a directory domain) with the same members and rights, under a new name.
#include "console/accounts/frmgroup.h"

#include "console/accounts/accountnetx.h"
#include "console/accounts/rightspage.h"

#include "platform/adsi/adsi.h"
#include "platform/adsi/adspath.h"
#include "platform/com/error.h"

#include <QLineEdit>

namespace com = platform::com;
namespace adsi = platform::adsi;

bool frmGroup::CopyGroup(const QString& GroupName, const QString& Description) {
  txtGroupName->setText(GroupName);
  txtADName->setText(GroupName);
  txtDescription->setText(Description);
  QStringList refusals;
  try {
    if (DirectoryMode) {
      if (!CreateDirectoryGroup(refusals)) return false;
    } else if (!accountnetx::AddGroup(ServerName_, GroupName, Description, Islocal)) {
      return false;
    }
    LoadedGroupName = GroupName;
    // The new group holds nothing yet: every listed member is written, the
    // accounts that have the source as their primary group included.
    membership_.ForgetHeld();
    SaveMembership(GroupName, refusals);
    refusals += rights->GrantHeldRights(GroupName);
    NTGroupObject = adsi::GetObject(adsi::winntPath(DomainPath.split(QLatin1Char('/')) << GroupName, QStringLiteral("group")));
    insertIntoMainList();
  } catch (const com::Error&) {
    return false;
  }
  // The copy stands; what the server refused of it is said.
  reportRefusals(refusals);
  return true;
}
