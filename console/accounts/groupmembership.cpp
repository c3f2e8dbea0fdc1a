/*
 * Keeps hashed sets of shown, primary and held identities: loading fills them, Add and Delete
 * change only the shown set and the removal list, and Removed updates the held set once a write
 * succeeds.
 */
#include "console/accounts/groupmembership.h"

void GroupMembership::Clear() { *this = GroupMembership(); }

void GroupMembership::AddLoaded(const QString& identity, const QString& path) {
  const qsizetype known = members_.size();
  members_.insert(identity);
  // An unchanged size means the identity was already there, so a second path to one account is not
  // listed again.
  if (members_.size() == known) return;
  held_.insert(identity);
  loadOrder_ << path;
}

void GroupMembership::AddPrimary(const QString& identity, const QString& path) {
  if (primary_.contains(identity)) return;
  primary_.insert(identity);
  held_.insert(identity);
  primaryOrder_ << path;
}

QStringList GroupMembership::LoadedPaths() const { return loadOrder_ + primaryOrder_; }

bool GroupMembership::Add(const QString& identity) {
  if (members_.contains(identity) || primary_.contains(identity)) return false;
  members_.insert(identity);
  unremove(identity);
  return true;
}

bool GroupMembership::Delete(const QString& identity, const QString& path) {
  if (primary_.contains(identity)) return false;
  members_.remove(identity);
  if (!removedAt_.contains(identity)) {
    // The size before the append is the new entry's index.
    removedAt_.insert(identity, qsizetype(removed_.size()));
    removed_.emplace_back(identity, path);
  }
  return true;
}

std::vector<std::pair<QString, QString>> GroupMembership::PendingRemovals() const {
  std::vector<std::pair<QString, QString>> out;
  // Skips slots emptied by unremove, and members added then deleted before a save, which were
  // never held.
  for (const auto& entry : removed_)
    if (!entry.first.isEmpty() && held_.contains(entry.first)) out.push_back(entry);
  return out;
}

void GroupMembership::Removed(const QString& identity) {
  // No longer held, so adding the member again makes the next save write it.
  held_.remove(identity);
  unremove(identity);
}

void GroupMembership::unremove(const QString& identity) {
  const auto it = removedAt_.constFind(identity);
  if (it == removedAt_.constEnd()) return;
  // The entry stays in place, emptied, so the positions of the others hold.
  removed_[size_t(*it)] = {};
  removedAt_.erase(it);
}
