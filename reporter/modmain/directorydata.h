// Directory and account data the writers cannot read with one property read:
// a property as text, a user's last logon, the account behind a SID, sorted
// member names, a group's primary-group members, logon-hour ranges and the
// workstations a user may log on to. They read the request's MachineName
// and DomainDistinguishedName and call the Lanbridge control NetX.
#pragma once

#include "platform/com/object.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace reporter::modMain {

// A property read with Get as text. selector: 0 IADs, 1 IADsUser,
// 2 IADsComputer, 3 IADsGroup, 4 IADsPrintQueue, 5 IADsService (all read the
// object's own Get); any other selector and a null object give "". A
// property not set (0x8000500D) or not supported (438) gives ""; an array or
// object value raises 0x80040258; other errors (Null included) pass through.
QString GetPropertyValue(const platform::com::Object& object, const QString& propertyName, qint32 selector);
// The user's LastLogin as text; "" on any failure.
QString GetLastLogin(const platform::com::Object& user);
// Resolves "S-1-<authority>-<sub>..." on server through NetX; the text
// itself is left unchanged. Raises 9 (subscript out of range) for more than
// eight sub-authorities and 6 (overflow) for a number past 32 bits.
bool SidStringToAccountName(const QString& server, QString& accountName, const QString& sidText);
// The account name of a text starting "S-1" on the request's MachineName,
// or the text unchanged.
QString ResolveSidName(const QString& text);
// The members' names sorted ascending without regard to case: with resolve
// each member's "name" through ResolveSidName, without it the member's Name
// less every "$". A member whose name cannot be read leaves "".
void GetSortedMemberNames(const platform::com::Object& members, QStringList& names, bool resolve);
// The ADsPaths of the users and computers whose primary group is the group
// (at most 3000, in the query's order); nothing when a query fails.
std::optional<QStringList> GetPrimaryGroupMembers(const platform::com::Object& group);
// The user's permitted logon hours as "Mon 8-17" runs, day by day from
// Sunday; a failed read gives no runs; nothing on an error.
std::optional<QStringList> GetLogonHoursRanges(const QString& accountName);
// The first eight workstations the user may log on to, or
// "All Workstations/Servers" when none are set.
QStringList GetLoginWorkstations(const platform::com::Object& user);

}  // namespace reporter::modMain
