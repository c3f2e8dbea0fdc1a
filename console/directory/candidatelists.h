// Candidate lists of directory domains: the users, computers, contacts and
// groups of a domain that may be picked in the account dialogs and the
// directory object editors, each list from one directory search of the
// domain named by one of its controllers ("\\NAME"). Items are added to a
// list the caller owns (listitems.h); SmallIcon is an image key of the main
// window's small image list.
//
// A builder answers False, adding nothing, when its search cannot start (no
// connection, an unreachable controller); True otherwise, also when the
// search finds nothing. A row whose item cannot be added (no Text, or its Key
// already in the list) is passed over and the list goes on.
#pragma once

#include <QString>

class QComboBox;
class QTreeWidget;

namespace modMain {

// User accounts, except those whose samAccountName ends in "$".
bool ListDirectoryUsers(QTreeWidget& list, const QString& controller);
bool ListDirectoryComputers(QTreeWidget& list, const QString& controller);
bool ListDirectoryContacts(QTreeWidget& list, const QString& controller);
// Every group, with its kind text.
bool ListDirectoryGroups(QTreeWidget& list, const QString& controller);
// The global and universal groups of another domain of the forest, for a
// target group of type targetGroupType; none for a global target.
bool ListForestDomainGroups(QTreeWidget& list, const QString& controller, qint32 targetGroupType);
// The groups of the domain that a group of type targetGroupType may hold,
// by the nesting rules of a native (or else mixed) domain.
bool ListNestableGroups(QTreeWidget& list, const QString& controller, bool native, qint32 targetGroupType);

// Replaces the items of combo with the domain's contacts and users (not
// those ending in "$"), sorted by name without regard to case, and selects
// the first. Each item's text is the name, its data at listitems::KeyRole
// the ADsPath and at listitems::SmallIconRole the image key ("contact",
// "user"). Raises com::Error when either search cannot start; the combo is
// then left empty.
void FillUsersAndContactsCombo(QComboBox& combo, const QString& controller);

}  // namespace modMain
