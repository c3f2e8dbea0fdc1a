// Member lists of directory domains: the groups of a directory user and the
// members of a directory group, each member read on the primary controller
// of its own domain. Items are added to a list the caller owns
// (listitems.h); SmallIcon is an image key of the main window's small image
// list. A member that cannot be read is listed as such ("unknown",
// "Unknown") and the list goes on.
#pragma once

#include "console/directory/trusts.h"

#include "platform/com/object.h"

#include <QString>

#include <vector>

class QTreeWidget;

// The scope and type of a directory group from its groupType: bit 0x4
// domain local, else bit 0x2 global, else universal; bit 0x80000000
// security, else distribution.
struct GroupKind {
  QString scope;      // "Domain Local", "Global", "Universal"
  QString imageKey;   // "local", "global", "universal"
  bool security = false;
  QString text() const { return scope + QStringLiteral(" / ") + (security ? QStringLiteral("Security") : QStringLiteral("Distribution")); }
};
GroupKind groupKindOf(qint32 groupType);

namespace modMain {

// The member's path moved onto the primary controller of the domain (of
// trusts) whose distinguished name ends the member's DN, and that domain's
// NetBIOS name in domainName; "" (domainName untouched) when no domain of
// trusts holds the member.
QString GetMemberADsPath(const QString& memberPath, const std::vector<TrustInfo>& trusts, QString& domainName);

// The groups of a directory user (the collection its Groups method gives).
void FillADMemberOfList(QTreeWidget& list, const platform::com::Object& groups);

// The members of a directory group, by their ADsPaths, in that order: each
// domain's members read in a few directory searches on its controller (one
// that no search answers bound on its own); foreign security principals are
// named through sidServer ("\\NAME"). Answers the paths of the members it
// leaves out: foreign principals whose SID does not resolve, and members the
// list refuses.
QStringList FillADGroupMembersList(QTreeWidget& list, const QStringList& memberPaths, const std::vector<TrustInfo>& trusts,
                                   const QString& sidServer);

}  // namespace modMain
