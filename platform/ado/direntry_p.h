// A directory object as a search sees it: what the world stores for it (its
// row, its attribute values, the account it is linked to) and the values of
// the attributes the directory works out (distinguishedName, ADsPath, name,
// cn, objectCategory, objectGUID, objectSid, canonicalName, whenCreated...).
#pragma once

#include "platform/private.h"
#include <QString>
#include <QStringView>
#include <QVariant>
#include <QVariantList>

#include <utility>
#include <vector>

namespace platform::ado {

struct DomainInfo {
  qint64 id = 0;
  qint64 rootId = 0;    // the domain object
  QString netbios, dns, dn, sid;
  QString schemaDn;     // "CN=Schema,CN=Configuration," + the forest root's DN
  qint64 mode = 0;      // the functional mode code the world keeps (1, 2, 4, 8, 16)
};

struct DirEntry {
  qint64 id = 0, parentId = 0, domainId = 0;
  QString dn;
  QString objectClass;   // the most specific class
  QString guid;
  qint64 created = 0, changed = 0;   // seconds since 1970
  // The linked account, when there is one. Its kind, RID and built-in mark
  // are read only when the search names an attribute that shows one.
  bool hasAccount = false;
  qint64 rid = 0;
  bool builtin = false;
  bool group = false;
  bool localGroup = false;
  // The account-backed values a search asked for, each with its index in kAccountAttributes.
  std::vector<std::pair<int, QVariant>> accountValues;
  // The account's state behind its operational attributes (sAMAccountType,
  // pwdLastSet, lastLogon), read when a search names one of them.
  qint64 flags = 0, passwordSet = 0, lastLogon = 0;
  bool passwordExpired = false;
  // The linked attributes, read when a search names them: the DNs of the
  // group's members (member) and of the groups the account is in (memberOf).
  std::vector<QString> members, memberOf;
  // Stored values, grouped by attribute name, each group in order.
  std::vector<std::pair<QString, QVariant>> attrs;
};

// The attribute values of one entry. server is the server part of the ADsPaths
// it gives ("" for paths without one).
class EntryView {
public:
  EntryView(const DirEntry& entry, const DomainInfo& domain, const QString& server)
      : e_(entry), d_(domain), server_(server) {}
  const DirEntry& entry() const { return e_; }
  // The typed values of attr (names compare without regard to case); empty
  // when the object has no value.
  QVariantList values(QStringView attr) const;
  // The same into out, which is emptied first (its storage kept); answers
  // whether the attribute is multi-valued.
  bool valuesInto(QStringView attr, QVariantList& out) const;
  // The value of a result column: Null when there is none, a list for a
  // multi-valued attribute, else the single value.
  QVariant column(QStringView attr) const;
  // True when one of the object's categories is category (a category's name,
  // "Person"), as its objectCategory values name them.
  bool hasCategory(QStringView category) const;

private:
  const DirEntry& e_;
  const DomainInfo& d_;
  const QString& server_;
};

// True for the attributes a result always answers as a list.
bool isMultiValued(QStringView attr);
// True for attributes the world keeps in the account database.
bool isAccountAttribute(QStringView attr);
// True for attributes the directory works out instead of storing.
bool isComputedAttribute(QStringView attr);
// True for the operational attributes worked out from an account's state
// (sAMAccountType, pwdLastSet, lastLogon, lastLogonTimestamp).
bool isAccountStateAttribute(QStringView attr);
// The binary form of a SID's text ("S-1-5-21-...-500"); empty when it is none.
QByteArray sidBytes(const QString& text);
// The SID a filter's objectSid assertion names, in its text form: the
// assertion is the SID's bytes, or its text as directory servers also accept
// it. "" when it names none.
QString sidOfAssertion(const QByteArray& value);

// The category of objects of a class ("user" -> "Person", "organizationalUnit"
// -> "Organizational-Unit") and the classes whose objects have a category.
QString categoryOfClass(QStringView cls);
std::vector<QString> classesOfCategory(QStringView category);
// The category named by a filter value: a short name ("person", "user") or the
// category's DN; "" when the value names none.
QString categoryNamed(QStringView value);

// The value of an RDN, unescaped (RFC 4514), and the type of the first RDN of a DN.
QString firstRdnValue(QStringView dn);
QString firstRdnType(QStringView dn);
// Every RDN of a DN as its type and unescaped value, the first RDN first.
std::vector<std::pair<QString, QString>> rdnsOf(QStringView dn);
// A DN without the blanks around its separators (the directory compares DNs
// so, and without regard to case).
QString normalizedDn(const QString& dn);
// True for attributes whose values are DNs.
bool isDnAttribute(QStringView attr);
// "DC=a,DC=b" for "a.b".
QString dnOfDnsName(const QString& dns);

}  // namespace platform::ado
