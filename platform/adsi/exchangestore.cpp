/*
 * Keeps mail recipients as rows of the recipients table in the world database, grouped by server,
 * organization and site. A caller gets a Site from siteOf and passes it on to the lookups, inserts
 * and removals, which use its three fields to stay inside that directory. The row id that a lookup
 * or an insert puts into a Recipient is what update later uses to address the row.
 */
#include "platform/adsi/exchangestore_p.h"

#include "platform/world/db.h"
#include "platform/world/internal.h"

namespace platform::adsi::exchangestore {

namespace {

using world::Stmt;

// Reads columns by name, so a statement handed to it must select these ten; kColumns does.
Recipient recipientOf(const Stmt& s) {
  Recipient r;
  r.id = s.integer("id");
  r.alias = s.text("alias");
  r.displayName = s.text("displayName");
  r.mail = s.text("mail");
  r.ownerSid = s.text("ownerSid");
  r.homeMta = s.text("homeMta");
  r.homeMdb = s.text("homeMdb");
  r.acl = s.text("acl");
  r.mapiRecipient = s.integer("mapiRecipient");
  r.mailPreference = s.integer("mailPreference");
  return r;
}

// Ends in a space because find and all append their WHERE clause directly to it.
constexpr const char* kColumns =
    "SELECT id, alias, displayName, mail, ownerSid, homeMta, homeMdb, acl, mapiRecipient, mailPreference FROM recipients ";

}  // namespace

bool siteOf(const QString& server, Site& out) {
  Stmt s(world::db(), "SELECT name, exchangeOrganization, exchangeSite FROM computers WHERE name = ?1 AND exchangeSite != ''");
  s.bind(1, server);
  if (!s.step()) return false;
  out = {s.text("name"), s.text("exchangeOrganization"), s.text("exchangeSite")};
  return true;
}

bool find(const Site& site, const QString& alias, Recipient& out) {
  Stmt s(world::db(), (QByteArray(kColumns) + "WHERE server = ?1 AND organization = ?2 COLLATE NOCASE AND site = ?3 COLLATE NOCASE "
                                              "AND alias = ?4")
                          .constData());
  s.bind(1, site.server).bind(2, site.organization).bind(3, site.site).bind(4, alias);
  if (!s.step()) return false;
  out = recipientOf(s);
  return true;
}

std::vector<Recipient> all(const Site& site) {
  Stmt s(world::db(), (QByteArray(kColumns) + "WHERE server = ?1 AND organization = ?2 COLLATE NOCASE AND site = ?3 COLLATE NOCASE "
                                              "ORDER BY alias")
                          .constData());
  s.bind(1, site.server).bind(2, site.organization).bind(3, site.site);
  std::vector<Recipient> out;
  while (s.step()) out.push_back(recipientOf(s));
  return out;
}

bool insert(const Site& site, Recipient& r) {
  // The lookup and the INSERT share one transaction, and returning early on a taken alias leaves
  // it uncommitted.
  world::Transaction tx(world::db());
  Recipient existing;
  if (find(site, r.alias, existing)) return false;
  Stmt s(world::db(),
         "INSERT INTO recipients (server, organization, site, alias, displayName, mail, ownerSid, homeMta, homeMdb, acl, "
         "mapiRecipient, mailPreference) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
  s.bind(1, site.server).bind(2, site.organization).bind(3, site.site).bind(4, r.alias).bind(5, r.displayName).bind(6, r.mail);
  s.bind(7, r.ownerSid).bind(8, r.homeMta).bind(9, r.homeMdb).bind(10, r.acl).bind(11, r.mapiRecipient).bind(12, r.mailPreference);
  s.exec();
  // Hands the new row's id back through r, so the caller can pass the same object to update.
  r.id = world::db().lastInsertId();
  tx.commit();
  return true;
}

// The server, organization, site and alias are not written. An id that matches no row is not
// reported.
void update(const Recipient& r) {
  Stmt s(world::db(),
         "UPDATE recipients SET displayName = ?2, mail = ?3, ownerSid = ?4, homeMta = ?5, homeMdb = ?6, acl = ?7, mapiRecipient = ?8, "
         "mailPreference = ?9 WHERE id = ?1");
  s.bind(1, r.id).bind(2, r.displayName).bind(3, r.mail).bind(4, r.ownerSid).bind(5, r.homeMta).bind(6, r.homeMdb).bind(7, r.acl);
  s.bind(8, r.mapiRecipient).bind(9, r.mailPreference);
  s.exec();
}

bool remove(const Site& site, const QString& alias) {
  // Looking the row up first is what lets a missing recipient be told from a deleted one.
  Recipient r;
  if (!find(site, alias, r)) return false;
  Stmt s(world::db(), "DELETE FROM recipients WHERE id = ?1");
  s.bind(1, r.id).exec();
  return true;
}

}  // namespace platform::adsi::exchangestore
