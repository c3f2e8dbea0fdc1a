// The member collections of the group dialog, and what a save has to write.
//
// Members are known by an identity the dialog derives (the DN of a
// directory member, whatever server its path names; domain\name of an NT
// member), so that one account reached through two paths is one member.
//   MemberPaths              the members as the dialog shows them
//   PrimaryGroupMemberPaths  accounts whose primary group is the group: shown, never removable
//   RemovedMemberPaths       members taken off the list since loading
//   held                     what the group holds on the server, as loaded and as written since
// A save writes only the difference: the shown members not held, and the
// removed members still held. A member that could not be read at loading
// is held like any other, so no save drops it unless the user deletes it.
// Built for large groups: every look-up is hashed.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class GroupMembership {
public:
  void Clear();

  // A member the group holds (also shown), in loading order.
  void AddLoaded(const QString& identity, const QString& path);
  // An account whose primary group is the group (also held).
  void AddPrimary(const QString& identity, const QString& path);
  // The paths to list at loading: the members, then the primary-group members.
  QStringList LoadedPaths() const;

  // The Add command for one candidate: false, changing nothing, when it is
  // already a member; otherwise it is a member and no longer removed.
  bool Add(const QString& identity);
  // The Delete command for one member: false, changing nothing, for a
  // primary-group member; otherwise no longer a member and removed.
  bool Delete(const QString& identity, const QString& path);

  bool IsMember(const QString& identity) const { return members_.contains(identity); }
  bool IsPrimaryGroupMember(const QString& identity) const { return primary_.contains(identity); }
  bool IsHeld(const QString& identity) const { return held_.contains(identity); }

  // The removed members the group still holds, in the order removed: (identity, path).
  std::vector<std::pair<QString, QString>> PendingRemovals() const;

  // A write went through.
  void Added(const QString& identity) { held_.insert(identity); }
  void Removed(const QString& identity);
  // For a copy into a new group: nothing is held yet.
  void ForgetHeld() { held_.clear(); }

private:
  // Takes identity off the removed members.
  void unremove(const QString& identity);

  QSet<QString> members_, primary_, held_;
  QStringList loadOrder_, primaryOrder_;
  std::vector<std::pair<QString, QString>> removed_;
  QHash<QString, qsizetype> removedAt_;
};
