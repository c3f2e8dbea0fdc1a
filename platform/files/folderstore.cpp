/*
 * Keeps the folders below disk shares and their access lists in the tables folders and folderaces.
 * A folder's hasDacl column tells an empty list from no list, which the entry rows alone could
 * not. Creating a folder and replacing a list both go through writeAces inside a transaction, so a
 * folder and its entries change together or not at all.
 */
#include "platform/files/folderstore_p.h"

#include "platform/world/db.h"

namespace platform::files::store {

using world::Stmt;

namespace {

constexpr qint64 kShareTypeMask = 0xFF;   // the kind of share, without the special bit
constexpr qint64 kDiskShare = 0;

std::optional<qint64> folderId(qint64 shareId, const QString& folder) {
  Stmt s(world::db(), "SELECT id FROM folders WHERE shareId = ?1 AND path = ?2");
  s.bind(1, shareId).bind(2, folder);
  if (!s.step()) return std::nullopt;
  return s.integer("id");
}

// Replaces the whole list: the old entries go first, and without a new list only hasDacl = 0
// remains. The caller must hold a transaction, because a failure between the statements would
// otherwise leave a partial list.
void writeAces(qint64 id, const std::optional<security::Acl>& dacl) {
  Stmt(world::db(), "DELETE FROM folderaces WHERE folderId = ?1").bind(1, id).exec();
  Stmt(world::db(), "UPDATE folders SET hasDacl = ?2 WHERE id = ?1").bind(1, id).bind(2, int(dacl.has_value())).exec();
  if (!dacl) return;
  Stmt ins(world::db(), "INSERT INTO folderaces (folderId, ord, sid, type, flags, mask) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
  // The order of the entries is part of an access list's meaning, so each one's place is stored
  // and folderDacl sorts by it.
  int ord = 0;
  for (const security::Ace& a : dacl->aces) {
    ins.bind(1, id).bind(2, ord++).bind(3, a.sid.toString()).bind(4, int(a.type)).bind(5, int(a.flags)).bind(6, qint64(a.mask));
    ins.exec();
    ins.reset();
  }
}

}  // namespace

std::optional<qint64> diskShare(const world::Target& computer, const QString& share) {
  Stmt s(world::db(), "SELECT id, type FROM shares WHERE computerId = ?1 AND name = ?2");
  s.bind(1, world::rowId(computer)).bind(2, share);
  if (!s.step() || (s.integer("type") & kShareTypeMask) != kDiskShare) return std::nullopt;
  return s.integer("id");
}

std::optional<std::optional<security::Acl>> folderDacl(qint64 shareId, const QString& folder) {
  Stmt s(world::db(), "SELECT id, hasDacl FROM folders WHERE shareId = ?1 AND path = ?2");
  s.bind(1, shareId).bind(2, folder);
  if (!s.step()) return std::nullopt;
  // The outer value is present with nothing inside it; a plain std::nullopt here would mean that
  // the folder does not exist.
  if (!s.integer("hasDacl")) return std::optional<security::Acl>();
  security::Acl acl;
  Stmt aces(world::db(), "SELECT type, flags, mask, sid FROM folderaces WHERE folderId = ?1 ORDER BY ord");
  aces.bind(1, s.integer("id"));
  while (aces.step())
    acl.aces.push_back({quint8(aces.integer("type")), quint8(aces.integer("flags")), quint32(aces.integer("mask")),
                        security::Sid::parse(aces.text("sid")).value_or(security::Sid())});
  return std::optional<security::Acl>(std::move(acl));
}

void addFolder(qint64 shareId, const QString& folder, const std::optional<security::Acl>& dacl) {
  world::Transaction tx(world::db());
  Stmt(world::db(), "INSERT INTO folders (shareId, path) VALUES (?1, ?2)").bind(1, shareId).bind(2, folder).exec();
  // The new folder's id is read before writeAces inserts its own rows, which would change the last
  // insert id.
  writeAces(world::db().lastInsertId(), dacl);
  tx.commit();
}

bool setFolderDacl(qint64 shareId, const QString& folder, const std::optional<security::Acl>& dacl) {
  const auto id = folderId(shareId, folder);
  if (!id) return false;
  world::Transaction tx(world::db());
  writeAces(*id, dacl);
  tx.commit();
  return true;
}

}  // namespace platform::files::store
