// Private to platform/adsi: the directory tree of the world, in the LDAP
// provider's terms. The only code of the provider that runs SQL. Functions
// raise world::DbError when the store fails; the provider answers for it.
#pragma once

#include "platform/private.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <vector>

namespace platform::adsi::dirstore {

struct CORVANA_PLATFORM_INTERNAL_EXPORT Entry {
  qint64 id = 0;
  qint64 domainId = 0;
  qint64 parentId = 0;
  qint64 accountId = 0;        // the account the object is, 0 for none
  QString dn, objectClass, guid;
  qint64 created = 0, changed = 0;   // seconds since 1970
};

struct CORVANA_PLATFORM_INTERNAL_EXPORT Domain {
  qint64 id = 0;
  QString netbios, dns, dn, sid, kind, forest;
  qint64 mode = 0;
};

// A directory server the LDAP provider can talk to: a controller of an
// Active Directory domain.
struct CORVANA_PLATFORM_INTERNAL_EXPORT Server {
  QString computer;            // the controller's name
  qint64 domainId = 0;
};

CORVANA_PLATFORM_INTERNAL_EXPORT bool find(const QString& dn, Entry& out);
CORVANA_PLATFORM_INTERNAL_EXPORT bool findById(qint64 id, Entry& out);
CORVANA_PLATFORM_INTERNAL_EXPORT bool findByAccount(qint64 accountId, Entry& out);
CORVANA_PLATFORM_INTERNAL_EXPORT bool domain(qint64 id, Domain& out);
// The domain whose DN is dn or an ancestor of it.
CORVANA_PLATFORM_INTERNAL_EXPORT bool domainOfDn(const QString& dn, Domain& out);

// The server text of an LDAP path: a controller (NetBIOS or DNS host name),
// or a directory domain (DNS or NetBIOS name, answered by its first
// controller). Empty: a controller of the local computer's domain.
CORVANA_PLATFORM_INTERNAL_EXPORT bool resolveServer(const QString& server, Server& out);

// The stored attribute rows of an object (names empty: all), in name and
// value order: name -> values.
CORVANA_PLATFORM_INTERNAL_EXPORT std::vector<std::pair<QString, QVariantList>> attributes(qint64 objectId, const QStringList& names);
// Replaces every value of one attribute (none: removes it).
CORVANA_PLATFORM_INTERNAL_EXPORT void writeAttribute(qint64 objectId, const QString& name, const QVariantList& values);
CORVANA_PLATFORM_INTERNAL_EXPORT void touch(qint64 objectId, qint64 now);

// ---- accounts ----

struct CORVANA_PLATFORM_INTERNAL_EXPORT Account {
  qint64 id = 0, samId = 0;
  QString kind;               // "user", "global", "local"
  QString name, sid;          // sid: the database SID and the relative ID
  bool builtin = false;
};
CORVANA_PLATFORM_INTERNAL_EXPORT bool account(qint64 accountId, Account& out);
// The account's values of the columns of world::kAccountAttributes, in that order.
CORVANA_PLATFORM_INTERNAL_EXPORT QVariantList accountValues(qint64 accountId);
// What the account database keeps of a user's password and logons (seconds since 1970).
struct CORVANA_PLATFORM_INTERNAL_EXPORT AccountState {
  qint64 passwordSet = 0, lastLogon = 0;
  bool passwordExpired = false;
};
// The account, its values of the columns of world::kAccountAttributes and its
// state, in one read (a directory object's load needs all three).
CORVANA_PLATFORM_INTERNAL_EXPORT bool accountWithValues(qint64 accountId, Account& out, QVariantList& values, AccountState& state);
CORVANA_PLATFORM_INTERNAL_EXPORT void setAccountColumn(qint64 accountId, const char* column, const QVariant& value);
// The account named name in the database of a domain (0 when none).
CORVANA_PLATFORM_INTERNAL_EXPORT qint64 accountNamed(qint64 domainId, const QString& name);
// A user or group account of the same database named name, other than accountId.
CORVANA_PLATFORM_INTERNAL_EXPORT bool nameTaken(qint64 samId, const QString& name, qint64 accountId);
CORVANA_PLATFORM_INTERNAL_EXPORT void setAccountKind(qint64 accountId, const QString& kind);

// Group membership by SID.
CORVANA_PLATFORM_INTERNAL_EXPORT QStringList memberSids(qint64 groupAccountId);
CORVANA_PLATFORM_INTERNAL_EXPORT bool addMemberSid(qint64 groupAccountId, const QString& sid);
CORVANA_PLATFORM_INTERNAL_EXPORT bool removeMemberSid(qint64 groupAccountId, const QString& sid);
// The group accounts whose members hold sid.
CORVANA_PLATFORM_INTERNAL_EXPORT std::vector<qint64> groupsHolding(const QString& sid);
// A group's members in the order they joined: each SID with the DN of its
// account's object ("" when it has none). One read per domain the SIDs
// name, however many members there are.
CORVANA_PLATFORM_INTERNAL_EXPORT std::vector<std::pair<QString, QString>> memberDns(qint64 groupAccountId);

// ---- the tree ----

// Children of an object (classes empty: all), ordered by DN.
CORVANA_PLATFORM_INTERNAL_EXPORT std::vector<Entry> children(qint64 parentId, const QStringList& classes);
CORVANA_PLATFORM_INTERNAL_EXPORT bool hasChildren(qint64 id);
// Inserts an object with its class chain as objectClass values; answers its id.
CORVANA_PLATFORM_INTERNAL_EXPORT qint64 insert(qint64 domainId, qint64 parentId, const QString& dn, const QStringList& classes, const QString& guid,
              qint64 accountId, qint64 now);
// Gives an existing object (an account's, made by the network calls) its
// place, DN and class chain.
CORVANA_PLATFORM_INTERNAL_EXPORT void place(qint64 id, qint64 parentId, const QString& dn, const QStringList& classes);
// Moves an object and everything below it under newParentId with the new DN.
CORVANA_PLATFORM_INTERNAL_EXPORT void move(const Entry& entry, qint64 newParentId, const QString& newDn);
CORVANA_PLATFORM_INTERNAL_EXPORT void remove(qint64 id);

}  // namespace platform::adsi::dirstore
