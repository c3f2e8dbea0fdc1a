// Member and candidate lists of NT 4 domains, workgroups and single
// computers, filled through the WinNT provider and the Lanbridge control.
// Each procedure only adds items (listitems.h) to a list its caller owns;
// SmallIcon is an image position of the main window's small image list:
// 2 user, 3 global group, 4 local group, 13 well-known identity, 22 unknown.
#pragma once

#include "platform/com/object.h"

#include <QString>

class QTreeWidget;

namespace modMain {

// The members of a WinNT group (its Members collection): users (not those
// whose name holds "$"), global groups, the well-known identities (groups
// whose parent is "WinNT://NT AUTHORITY" or "WinNT:") and local groups. A
// member that cannot be read is listed as such ("Unknown"), and the list
// goes on.
void FillNTGroupMembersList(QTreeWidget& list, const platform::com::Object& members);
// The groups of a WinNT user (its Groups collection): Key and Text the name.
void FillNTMemberOfList(QTreeWidget& list, const platform::com::Object& groups);
// The groups of a WinNT container filtered to "group": Text the name, no Key.
void FillNTGroupList(QTreeWidget& list, const platform::com::Object& container);
// The global groups of a WinNT container filtered to "group".
void ListNTGlobalGroups(QTreeWidget& list, const platform::com::Object& container);
// The built-in identities (S-1-5-1 ... S-1-3-3) as the server names them.
void ListNTAuthorityIdentities(QTreeWidget& list, const QString& server);
// The user accounts of server ("\\NAME") through the Lanbridge control's
// EnumUsers; domain is the first element of their "WinNT://" paths. Pending
// window events run between two accounts; a second call while one runs
// returns at once.
void ListNTUsers(QTreeWidget& list, const QString& server, const QString& domain);

}  // namespace modMain
