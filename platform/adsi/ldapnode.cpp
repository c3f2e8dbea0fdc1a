/*
 * Implements one object of an LDAP directory as a node: reading its attributes, changing them, and
 * working on the tree below it. An object's data comes from its directory entry and, for users,
 * computers and groups, from its account; load merges the two and apply sends each change to the
 * side that holds it. Tree and attribute operations that use the store first check that the server
 * can be reached, and those that write do so inside one world::Change. A node from createChild
 * lives in memory until commit stores it.
 */
#include "platform/adsi/ldapnode_p.h"

#include "platform/adsi/dn.h"
#include "platform/adsi/namelimits_p.h"
#include "platform/adsi/propertycache_p.h"
#include "platform/adsi/syntax_p.h"
#include "platform/net/groups.h"
#include "platform/net/localgroups.h"
#include "platform/net/users.h"
#include "platform/runtime/clock.h"
#include "platform/security/sid.h"
#include "platform/world/accountattrs_p.h"
#include "platform/world/accountobject_p.h"
#include "platform/world/internal.h"

#include <QRandomGenerator>
#include <QTimeZone>
#include <QUuid>

namespace platform::adsi {

namespace {

using dirstore::Entry;

// An account that does not expire, as the account column holds it: 32 one bits.
constexpr qint64 kNeverSeconds = 4294967295LL;
// The same state as the directory writes it: the largest signed 64-bit number.
constexpr qint64 kNeverFileTime = 0x7FFFFFFFFFFFFFFFLL;
// The time from 1601 to 1970 in units of 100 nanoseconds: 11644473600 seconds times 10000000.
constexpr qint64 kFileTimeEpochOffset = 116444736000000000LL;

// Indexes into world::kAccountAttributes.
enum AccountAttr { kSamName = 0, kDescription = 1, kUserAccountControl = 3, kLogonHours = 9, kAccountExpires = 10 };
constexpr int kGroupAccountAttributes = 2;   // a group account has a name and a description

// The result also indexes the column lists that dirstore returns for an account, so the table and
// those lists must keep the same order. The match ignores case; -1 means the name has no account
// column.
int accountAttributeIndex(const QString& name) {
  int i = 0;
  for (const auto& a : world::kAccountAttributes) {
    if (name.compare(QLatin1String(a.attribute), Qt::CaseInsensitive) == 0) return i;
    ++i;
  }
  return -1;
}

// True for an attribute an object takes from its account.
bool isAccountAttribute(const QString& name) {
  if (accountAttributeIndex(name) >= 0) return true;
  // load works these out from the account's SID, kind, state and group links. A name missing from
  // this list would make a load of that attribute alone skip the account lookup and come back
  // without it.
  for (const char* a : {"objectSid", "groupType", "member", "sAMAccountType", "pwdLastSet", "lastLogon", "lastLogonTimestamp", "memberOf"})
    if (name.compare(QLatin1String(a), Qt::CaseInsensitive) == 0) return true;
  return false;
}

qint64 nowSeconds() { return runtime::nowUtc().toSecsSinceEpoch(); }

// RFC 4122 order keeps the bytes as the text spells them, so text that begins 00112233 gives 00 11
// 22 33. Text that is no GUID gives sixteen zero bytes.
QByteArray guidBytes(const QString& guid) { return QUuid::fromString(guid).toRfc4122(); }

// Lists the classes from top down to the object's own. The classes known here come out in their
// usual spelling whatever the caller typed; another class, group among them, gets top and its own
// name as given.
QStringList classChain(const QString& cls) {
  const QString c = cls.toLower();
  if (c == QLatin1String("user")) return {QStringLiteral("top"), QStringLiteral("person"), QStringLiteral("organizationalPerson"), QStringLiteral("user")};
  if (c == QLatin1String("computer"))
    return {QStringLiteral("top"), QStringLiteral("person"), QStringLiteral("organizationalPerson"), QStringLiteral("user"), QStringLiteral("computer")};
  if (c == QLatin1String("contact"))
    return {QStringLiteral("top"), QStringLiteral("person"), QStringLiteral("organizationalPerson"), QStringLiteral("contact")};
  if (c == QLatin1String("volume") || c == QLatin1String("printqueue"))
    return {QStringLiteral("top"), QStringLiteral("leaf"), QStringLiteral("connectionPoint"), c == QLatin1String("volume") ? QStringLiteral("volume") : QStringLiteral("printQueue")};
  return {QStringLiteral("top"), cls};
}

// Objects of these classes are backed by an account, which create makes through the network calls;
// another class gets a plain entry.
bool isAccountClass(const QString& cls) {
  return cls.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0 || cls.compare(QLatin1String("computer"), Qt::CaseInsensitive) == 0 ||
         cls.compare(QLatin1String("group"), Qt::CaseInsensitive) == 0;
}

// The category a class's objects are filed under: people under Person, any
// other class under its name with a capital and a dash between words
// ("organizationalUnit" -> "Organizational-Unit", "domainDNS" -> "Domain-DNS").
QString categoryOf(const QString& cls) {
  for (const char* person : {"user", "inetOrgPerson", "contact", "person", "organizationalPerson"})
    if (cls.compare(QLatin1String(person), Qt::CaseInsensitive) == 0) return QStringLiteral("Person");
  QString out;
  for (qsizetype i = 0; i < cls.size(); ++i) {
    const QChar c = cls[i];
    // Only the first capital of a run gets a dash: in domainDNS the N follows a capital, so DNS
    // stays in one piece.
    if (i > 0 && c.isUpper() && (cls[i - 1].isLower() || cls[i - 1].isDigit())) out += QLatin1Char('-');
    out += i == 0 ? c.toUpper() : c;
  }
  return out;
}

// The attribute that names a class's objects in their DN.
QString namingAttributeOf(const QString& cls) {
  if (cls.compare(QLatin1String("organizationalUnit"), Qt::CaseInsensitive) == 0) return QStringLiteral("OU");
  if (cls.compare(QLatin1String("domainDNS"), Qt::CaseInsensitive) == 0) return QStringLiteral("DC");
  if (cls.compare(QLatin1String("organization"), Qt::CaseInsensitive) == 0) return QStringLiteral("O");
  if (cls.compare(QLatin1String("locality"), Qt::CaseInsensitive) == 0) return QStringLiteral("L");
  return QStringLiteral("CN");
}

// The relative name an object of class cls may be given at dn: one value, not
// blank, of the class's naming attribute.
HRESULT checkNewRdn(const QString& dn, const QString& cls) {
  Rdn first;
  if (!parseFirstRdn(dn, first)) return HRESULT_INVALID_DN_SYNTAX;
  // Tested before the attribute type, so a blank name is reported as bad syntax even when its type
  // is wrong too.
  if (first.front().value.trimmed().isEmpty()) return HRESULT_INVALID_DN_SYNTAX;
  // A name of two parts such as CN=a+OU=b is refused here, and so is OU=Sales for a user, while
  // OU=Sales for an organizationalUnit passes.
  if (first.size() != 1 || first.front().type.compare(namingAttributeOf(cls), Qt::CaseInsensitive) != 0)
    return HRESULT_NAMING_VIOLATION;
  return S_OK;
}

// The containers every domain keeps where they are, below its root.
bool isSystemContainer(const Entry& e, const QString& domainDn) {
  // Only direct children of the domain root count: a CN=Users further down is an ordinary
  // container and may be moved.
  if (world::parentDn(e.dn).compare(domainDn, Qt::CaseInsensitive) != 0) return false;
  Rdn first;
  if (!parseFirstRdn(e.dn, first)) return false;
  const QString rdn = formatRdn(first);
  for (const char* kept : {"CN=Users", "CN=Computers", "CN=System", "CN=Builtin", "CN=ForeignSecurityPrincipals",
                           "CN=Program Data", "CN=LostAndFound", "CN=Infrastructure", "OU=Domain Controllers"})
    if (rdn.compare(QLatin1String(kept), Qt::CaseInsensitive) == 0) return true;
  return false;
}

// Attributes the directory keeps itself: never written by a caller.
bool isReadOnly(const QString& name) {
  static const QStringList names = {QStringLiteral("distinguishedName"), QStringLiteral("objectGUID"), QStringLiteral("objectSid"),
                                    QStringLiteral("whenCreated"),       QStringLiteral("whenChanged"), QStringLiteral("memberOf"),
                                    QStringLiteral("sAMAccountType"),    QStringLiteral("name"),        QStringLiteral("objectClass"),
                                    QStringLiteral("objectCategory"),    QStringLiteral("instanceType")};
  return names.contains(name, Qt::CaseInsensitive);
}

// The values after one change; member-style changes fail on a value already
// there (append) or missing (delete).
HRESULT applyControl(const Values& current, const Change& c, Values& out, HRESULT exists, HRESULT missing) {
  // Append and Delete edit this copy value by value, so after a failure out may hold part of the
  // change and callers must drop it.
  out = current;
  switch (c.control) {
    case Control::Clear: out.clear(); return S_OK;
    case Control::Update: out = c.values; return S_OK;
    case Control::Append:
      for (const QVariant& v : c.values) {
        // Compares with out rather than current, so a value given twice in one change fails as
        // well: appending a and a to an empty attribute stops at the second.
        if (std::any_of(out.begin(), out.end(), [&](const QVariant& x) { return sameValue(x, v); })) return exists;
        out.append(v);
      }
      return S_OK;
    case Control::Delete:
      for (const QVariant& v : c.values) {
        const auto it = std::find_if(out.begin(), out.end(), [&](const QVariant& x) { return sameValue(x, v); });
        if (it == out.end()) return missing;
        out.erase(it);
      }
      return S_OK;
  }
  return E_ADS_BAD_PARAMETER;
}

// A world account column as its directory value (null: the object has none).
QVariant accountToLdap(int index, const QVariant& column) {
  if (column.isNull()) return {};
  switch (index) {
    case kAccountExpires: {
      const qint64 s = column.toLongLong();
      // Seconds since 1970 become 100-nanosecond units since 1601: 86400 gives 864000000000 +
      // 116444736000000000 = 116445600000000000. Zero, a negative number or kNeverSeconds and
      // above reads as no expiry, which also keeps the product far below the 64-bit limit.
      return largeInteger(s >= kNeverSeconds || s <= 0 ? kNeverFileTime : s * 10000000 + kFileTimeEpochOffset);
    }
    case kLogonHours: return column.toByteArray();
    default: break;
  }
  // Empty text reads as no value. ldapToAccount stores an empty string for a cleared text column,
  // so a cleared attribute disappears from later loads.
  if (column.metaType().id() == QMetaType::QString) return column.toString().isEmpty() ? QVariant() : column;
  return qint32(column.toLongLong());
}

// The account columns that hold text (the others hold numbers or bytes).
bool isTextColumn(int index) { return index <= 8 && index != kUserAccountControl; }

// The reverse of accountToLdap. It takes the whole set of values left after a change, not the
// change itself, and reduces it to the one value a column can hold; two or more are refused.
HRESULT ldapToAccount(int index, const Values& values, QVariant& column) {
  const bool text = isTextColumn(index);
  if (values.size() > 1) return HRESULT_ATTRIBUTE_EXISTS;
  if (values.isEmpty()) {
    // Each column has its own form of empty. An account must keep a name, no expiry is stored as
    // kNeverSeconds, and the rest become empty text or zero.
    switch (index) {
      case kSamName: return HRESULT_UNWILLING_TO_PERFORM;
      case kLogonHours: column = QVariant(); return S_OK;   // every hour
      case kAccountExpires: column = kNeverSeconds; return S_OK;
      default: column = text ? QVariant(QString()) : QVariant(qint64(0)); return S_OK;
    }
  }
  const QVariant& v = values.first();
  if (index == kAccountExpires) {
    qint64 ft = 0;
    if (!largeIntegerValue(v, ft)) return E_ADS_CANT_CONVERT_DATATYPE;
    // Undoes the conversion in accountToLdap: 116445600000000000 gives 86400. The division drops
    // fractions of a second. Zero, a negative number and the largest value are the ways a caller
    // says the account does not expire.
    column = ft <= 0 || ft == kNeverFileTime ? kNeverSeconds : (ft - kFileTimeEpochOffset) / 10000000;
    return S_OK;
  }
  if (index == kLogonHours) {
    if (v.metaType().id() != QMetaType::QByteArray) return E_ADS_CANT_CONVERT_DATATYPE;
    column = v.toByteArray();
    return S_OK;
  }
  QVariant stored;
  if (const HRESULT hr = toStored(text ? Syntax::String : Syntax::Integer, v, stored); hr != S_OK) return hr;
  // An attribute that holds one empty string is not an empty set, so it got past the check above
  // and has to be caught here.
  if (index == kSamName && stored.toString().isEmpty()) return HRESULT_UNWILLING_TO_PERFORM;
  column = stored;
  return S_OK;
}

QString randomSecret() {
  static const char kChars[] = "abcdefghijkmnopqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789!#%+-";
  QString s;
  // Draws from the operating system's generator. sizeof counts the terminating zero of kChars, and
  // the - 1 keeps it from being picked.
  for (int i = 0; i < 32; ++i) s += QLatin1Char(kChars[QRandomGenerator::system()->bounded(int(sizeof kChars - 1))]);
  return s;
}

// Gives the network calls' status codes the meaning they have in a directory. A code not listed is
// wrapped as a Win32 HRESULT, so 5 becomes 0x80070005.
HRESULT fromNet(Status st) {
  switch (st) {
    case NERR_Success: return S_OK;
    case NERR_UserExists:
    case NERR_GroupExists:
    case ERROR_ALIAS_EXISTS: return HRESULT_OBJECT_EXISTS;
    case ERROR_BAD_NETPATH: return HRESULT_SERVER_NOT_OPERATIONAL;
    case NERR_UserNotFound:
    case NERR_GroupNotFound: return HRESULT_NO_SUCH_OBJECT;
    default: return HRESULT_FROM_WIN32(st);
  }
}

QString rdnText(const QString& dn) {
  QList<Rdn> parsed;
  // Text that does not parse comes back unchanged, so a node still has a name to show; rdnValue
  // and rdnType return an empty string instead.
  if (!parseDn(dn, parsed) || parsed.isEmpty()) return dn;
  return formatRdn(parsed.first());
}

QString rdnValue(const QString& dn) {
  QList<Rdn> parsed;
  if (!parseDn(dn, parsed) || parsed.isEmpty() || parsed.first().isEmpty()) return QString();
  // For a relative name of several parts this is the first part's value, and rdnType returns the
  // type of that same part.
  return parsed.first().first().value;
}

QString rdnType(const QString& dn) {
  QList<Rdn> parsed;
  if (!parseDn(dn, parsed) || parsed.isEmpty() || parsed.first().isEmpty()) return QString();
  return parsed.first().first().type;
}

// The DN of an LDAP path, or of a DN given as it is.
HRESULT dnOfPath(const QString& path, QString& dn) {
  // The scheme is matched in exact case; text that does not start with it is read as a bare DN.
  if (!path.startsWith(QLatin1String("LDAP:"))) return canonicalDn(path, dn) ? S_OK : HRESULT_INVALID_DN_SYNTAX;
  AdsPath p;
  if (const HRESULT hr = parseAdsPath(path, p); hr != S_OK) return hr;
  // A path to RootDSE or to a server alone names no object that could be a member or be moved.
  if (p.rootDse || p.dn.isEmpty()) return E_ADS_BAD_PATHNAME;
  dn = p.dn;
  return S_OK;
}

}  // namespace

LdapNode::LdapNode(QString server, dirstore::Server directory, Entry entry)
    : server_(std::move(server)), directory_(std::move(directory)), entry_(std::move(entry)) {}

// Describes an object that is not stored yet: its DN, class and domain are known, and the
// remaining fields arrive when create reads the stored entry back.
LdapNode::LdapNode(QString server, dirstore::Server directory, Entry parent, QString dn, QString cls)
    : server_(std::move(server)), directory_(std::move(directory)), parent_(std::move(parent)), isNew_(true) {
  entry_.dn = std::move(dn);
  entry_.objectClass = std::move(cls);
  // Uses the member parent_, since the parameter has been moved from by now.
  entry_.domainId = parent_.domainId;
}

// A class not named here, contact included, counts as a container.
Kind LdapNode::kind() const {
  const QString c = entry_.objectClass.toLower();
  if (c == QLatin1String("user") || c == QLatin1String("inetorgperson")) return Kind::User;
  if (c == QLatin1String("computer")) return Kind::Computer;
  if (c == QLatin1String("group")) return Kind::Group;
  return Kind::Container;
}

QString LdapNode::name() const { return rdnText(entry_.dn); }
QString LdapNode::className() const { return entry_.objectClass; }
// Thirty-two hex digits without dashes. A new object has no GUID before its first commit.
QString LdapNode::guid() const { return isNew_ ? QString() : QString::fromLatin1(guidBytes(entry_.guid).toHex()); }
QString LdapNode::pathOf(const QString& dn) const { return ldapPath(server_, dn); }
QString LdapNode::adsPath() const { return pathOf(entry_.dn); }
QString LdapNode::parentPath() const { return pathOf(world::parentDn(entry_.dn)); }
QString LdapNode::schemaPath() const {
  return (server_.isEmpty() ? QStringLiteral("LDAP://schema/") : QStringLiteral("LDAP://%1/schema/").arg(server_)) + entry_.objectClass;
}

QString LdapNode::domainDn() const {
  dirstore::Domain d;
  return dirstore::domain(entry_.domainId, d) ? d.dn : QString();
}

bool LdapNode::isGroupAccount() const {
  // Both parts matter: an entry of class group without an account has no member list in the
  // account database, so apply treats its member values as plain attributes.
  return entry_.accountId && entry_.objectClass.compare(QLatin1String("group"), Qt::CaseInsensitive) == 0;
}

HRESULT reachDirectory(const dirstore::Server& directory) {
  world::Target target;
  switch (const Status st = world::reach(QStringLiteral("\\\\") + directory.computer, "ldap", target)) {
    case NERR_Success: return S_OK;
    case ERROR_BAD_NETPATH:
    case ERROR_INVALID_NAME: return HRESULT_SERVER_NOT_OPERATIONAL;
    // A status with the top bit set is an HRESULT already and passes through. Anything else is a
    // Win32 code and gets wrapped.
    default: return (st & 0x80000000u) ? HRESULT(st) : HRESULT_FROM_WIN32(st);
  }
}

HRESULT LdapNode::reachServer() const { return reachDirectory(directory_); }

QString LdapNode::attributeOf(const QString& property) const {
  // The keys must be lower case, because the lookup lowers the property name first. A property
  // without an entry gives a null string.
  static const QHash<QString, QString> table = {
      {QStringLiteral("fullname"), QStringLiteral("displayName")},
      {QStringLiteral("description"), QStringLiteral("description")},
      {QStringLiteral("homedirectory"), QStringLiteral("homeDirectory")},
      {QStringLiteral("loginscript"), QStringLiteral("scriptPath")},
      {QStringLiteral("profile"), QStringLiteral("profilePath")},
      {QStringLiteral("loginworkstations"), QStringLiteral("userWorkstations")},
      {QStringLiteral("accountexpirationdate"), QStringLiteral("accountExpires")},
      {QStringLiteral("emailaddress"), QStringLiteral("mail")},
      {QStringLiteral("firstname"), QStringLiteral("givenName")},
      {QStringLiteral("lastname"), QStringLiteral("sn")},
      {QStringLiteral("telephonenumber"), QStringLiteral("telephoneNumber")},
      {QStringLiteral("title"), QStringLiteral("title")},
      {QStringLiteral("department"), QStringLiteral("department")},
      {QStringLiteral("manager"), QStringLiteral("manager")},
      {QStringLiteral("badlogincount"), QStringLiteral("badPwdCount")},
      {QStringLiteral("lastlogin"), QStringLiteral("lastLogon")},
      {QStringLiteral("passwordlastchanged"), QStringLiteral("pwdLastSet")},
      {QStringLiteral("userflags"), QStringLiteral("userAccountControl")},
      {QStringLiteral("operatingsystem"), QStringLiteral("operatingSystem")},
      {QStringLiteral("operatingsystemversion"), QStringLiteral("operatingSystemVersion")},
      {QStringLiteral("location"), QStringLiteral("location")},
      {QStringLiteral("owner"), QStringLiteral("managedBy")},
      {QStringLiteral("division"), QStringLiteral("division")},
  };
  return table.value(property.toLower());
}

// ---- reading ----

HRESULT LdapNode::load(const QStringList& names, AttrMap& out) {
  // Stored attributes go into the map first and constructed fills in names that are still absent,
  // so a stored value wins over a computed one. Account columns are set without that test. A new
  // object has nothing to read yet.
  if (isNew_) return E_ADS_OBJECT_UNBOUND;
  if (const HRESULT hr = reachServer(); hr != S_OK) return hr;
  return guarded([&]() -> HRESULT {
    world::Snapshot read;
    // Marks the moment of this read. The kept load and the entry are reused while the counter
    // stays the same and read again once it differs.
    const quint64 counter = world::changeCounter();
    // The load kept holds directory objects of its own, and every answer from
    // it gets new ones: a caller may change those it is given.
    const auto renewed = [](const AttrMap& from) {
      AttrMap copy = from;
      // Walks the source while writing to the copy, so the copy detaching from the data they share
      // leaves these iterators valid.
      for (auto it = from.byLower.cbegin(); it != from.byLower.cend(); ++it) {
        const Values& values = it->second;
        for (qsizetype i = 0; i < values.size(); ++i)
          if (isObjectValue(values[i])) copy.byLower[it.key()].second[i] = renewedValue(values[i]);
      }
      return copy;
    };
    // Only a load of the whole object is kept, since a partial one could not answer for the names
    // it left out.
    if (names.isEmpty() && haveLastLoad_ && lastLoadAt_ == counter) {
      out = renewed(lastLoad_);
      return S_OK;
    }
    AttrMap all;
    if (entry_.id && entryReadAt_ != counter) {
      Entry now;
      // Reads by id rather than by DN, so the node follows its object through a move or rename. If
      // the object has been deleted since, the load fails here.
      if (!dirstore::findById(entry_.id, now)) return HRESULT_NO_SUCH_OBJECT;
      entry_ = now;
      entryReadAt_ = counter;
    } else if (!entry_.id) {
      // A foreign principal: its name is its SID.
      all.set(QStringLiteral("objectClass"), {QStringLiteral("top"), entry_.objectClass});
      all.set(QStringLiteral("objectSid"), {sidBytes(rdnValue(entry_.dn))});
    }
    for (const auto& [name, stored] : dirstore::attributes(entry_.id, names)) {
      const Syntax syntax = syntaxOf(name);
      Values values;
      for (const QVariant& v : stored) values << fromStored(syntax, v);
      all.set(name, values);
    }
    // A load of some attributes works out only those: a report reads one
    // attribute of each of thousands of objects to order them.
    auto wanted = [&](const QString& name) { return names.isEmpty() || names.contains(name, Qt::CaseInsensitive); };
    auto wantedAny = [&](std::initializer_list<const char*> some) {
      return names.isEmpty() || std::any_of(some.begin(), some.end(), [&](const char* n) { return wanted(QLatin1String(n)); });
    };
    // Takes a function instead of values, so nothing is computed for a name that is not wanted or
    // already present. An empty result sets nothing: the attribute is then absent, not empty.
    auto constructed = [&](const QString& name, const auto& values) {
      if (!wanted(name) || all.find(name)) return;
      if (const Values v = values(); !v.isEmpty()) all.set(name, v);
    };
    QList<Rdn> dn;
    const bool parsed = parseDn(entry_.dn, dn) && !dn.isEmpty() && !dn.first().isEmpty();
    const QString rdnTypeName = parsed ? dn.first().first().type : QString();
    const QString rdnValueText = parsed ? dn.first().first().value : QString();
    constructed(QStringLiteral("distinguishedName"), [&] { return Values{entry_.dn}; });
    constructed(QStringLiteral("name"), [&] { return Values{rdnValueText}; });
    // The naming attribute can also be read under its own type: an entry OU=Sales has an OU of
    // Sales. For CN the name is put in lower case however the DN spells it.
    constructed(rdnTypeName.toLower() == QLatin1String("cn") ? QStringLiteral("cn") : rdnTypeName, [&] { return Values{rdnValueText}; });
    constructed(QStringLiteral("objectGUID"), [&] { return Values{guidBytes(entry_.guid)}; });
    constructed(QStringLiteral("instanceType"), [&] { return Values{qint32(4)}; });
    dirstore::Domain domain;
    // The domain is read just for the attributes listed here. Code below that comes to need the
    // domain for another attribute must add its name, or a load of that attribute alone will find
    // haveDomain false.
    const bool haveDomain =
        wantedAny({"objectCategory", "msDS-Behavior-Version", "ntMixedDomain", "objectSid", "member"}) && dirstore::domain(entry_.domainId, domain);
    constructed(QStringLiteral("objectCategory"), [&] {
      // A domain without a forest name is its own forest root. A user in such a domain named
      // corp.example is filed under CN=Person,CN=Schema,CN=Configuration,DC=corp,DC=example.
      const QString forestDn = haveDomain ? dnOfDnsName(domain.forest.isEmpty() ? domain.dns : domain.forest) : QString();
      return Values{QStringLiteral("CN=%1,CN=Schema,CN=Configuration,%2").arg(categoryOf(entry_.objectClass), forestDn)};
    });
    // Zero means no time was recorded; without this test the attribute would show 1970.
    if (entry_.created)
      constructed(QStringLiteral("whenCreated"), [&] { return Values{QDateTime::fromSecsSinceEpoch(entry_.created, QTimeZone::utc())}; });
    if (entry_.changed)
      constructed(QStringLiteral("whenChanged"), [&] { return Values{QDateTime::fromSecsSinceEpoch(entry_.changed, QTimeZone::utc())}; });
    // These attributes belong to the domain's root object alone. It takes its SID from the domain
    // record.
    if (haveDomain && entry_.dn.compare(domain.dn, Qt::CaseInsensitive) == 0) {
      // The domain's functional level.
      if (const qint32 v = world::behaviorVersion(domain.mode); v >= 0) constructed(QStringLiteral("msDS-Behavior-Version"), [&] { return Values{v}; });
      constructed(QStringLiteral("ntMixedDomain"), [&] { return Values{world::ntMixedDomain(domain.mode)}; });
      if (!domain.sid.isEmpty()) constructed(QStringLiteral("objectSid"), [&] { return Values{sidBytes(domain.sid)}; });
    }
    dirstore::Account account;
    QVariantList columns;
    dirstore::AccountState state;
    const bool accountWanted = names.isEmpty() || std::any_of(names.begin(), names.end(), isAccountAttribute);
    // The account is read last in this chain, so a load of plain attributes skips that cost. When
    // the account cannot be found, the object shows just what its entry holds.
    if (entry_.accountId && accountWanted && dirstore::accountWithValues(entry_.accountId, account, columns, state)) {
      const bool group = account.kind != QLatin1String("user");
      // Columns past the first two describe users. Without this limit a group would show a
      // userAccountControl and an expiry.
      const int count = group ? kGroupAccountAttributes : int(columns.size());
      for (int i = 0; i < count && i < columns.size(); ++i) {
        const QLatin1String attribute(world::kAccountAttributes[i].attribute);
        if (!wanted(attribute)) continue;
        const QVariant v = accountToLdap(i, columns[i]);
        // A null column or empty text leaves the attribute out.
        if (v.isValid()) all.set(attribute, {v});
      }
      constructed(QStringLiteral("objectSid"), [&] { return Values{sidBytes(account.sid)}; });
      if (group) {
        // Bit 0x2 marks a global group, 0x4 a local one, and 0x1 is added for a built-in one. The
        // top bit, set below, marks a security group, so a global group reads 0x80000002, which is
        // -2147483646 as a signed number.
        const qint32 scope = account.kind == QLatin1String("local") ? (account.builtin ? 0x5 : 0x4) : 0x2;
        constructed(QStringLiteral("groupType"), [&] { return Values{qint32(quint32(scope) | 0x80000000u)}; });
        constructed(QStringLiteral("member"), [&] {
          Values members;
          for (const auto& [sid, dn] : dirstore::memberDns(account.id)) {
            // A member without an entry in the directory is shown under ForeignSecurityPrincipals
            // by its SID. memberSid accepts that same form, so a value read here can be written
            // back or deleted.
            if (!dn.isEmpty()) members << dn;
            else if (haveDomain) members << QStringLiteral("CN=%1,CN=ForeignSecurityPrincipals,%2").arg(sid, domain.dn);
          }
          return members;
        });
        constructed(QStringLiteral("sAMAccountType"), [&] { return Values{world::samAccountType(true, account.kind == QLatin1String("local"), 0)}; });
      } else {
        const qint64 flags = columns.size() > kUserAccountControl ? columns[kUserAccountControl].toLongLong() : 0;
        constructed(QStringLiteral("sAMAccountType"), [&] { return Values{world::samAccountType(false, false, flags)}; });
        // Without values of their own, the password and logon times are the account's.
        if (wantedAny({"pwdLastSet", "lastLogon", "lastLogonTimestamp"})) {
          // An expired password is converted from time 0 in place of the moment it was set.
          constructed(QStringLiteral("pwdLastSet"),
                      [&] { return Values{largeInteger(world::fileTimeOfSeconds(state.passwordExpired ? 0 : state.passwordSet))}; });
          // An account that never logged on has no logon time at all.
          if (state.lastLogon > 0) {
            const QVariant logon = largeInteger(world::fileTimeOfSeconds(state.lastLogon));
            constructed(QStringLiteral("lastLogon"), [&] { return Values{logon}; });
            constructed(QStringLiteral("lastLogonTimestamp"), [&] { return Values{logon}; });
          }
        }
      }
      constructed(QStringLiteral("memberOf"), [&] {
        Values memberOf;
        for (const qint64 g : dirstore::groupsHolding(account.sid)) {
          Entry e;
          // A group that has no directory entry has no DN to show and is left out.
          if (dirstore::findByAccount(g, e)) memberOf << e.dn;
        }
        return memberOf;
      });
    }
    if (names.isEmpty()) {
      // The map all goes to the caller below, so the kept load needs value objects of its own that
      // the caller cannot change.
      lastLoad_ = renewed(all);
      lastLoadAt_ = counter;
      haveLastLoad_ = true;
    }
    std::move(all).select(names, out);
    return S_OK;
  });
}

void LdapNode::forgetLoad() {
  lastLoad_ = AttrMap();
  // This flag alone decides whether lastLoad_ may be used, so lastLoadAt_ can keep its old number.
  haveLastLoad_ = false;
}

// ---- writing ----

HRESULT LdapNode::memberSid(const QString& text, QString& sid, bool isPath) const {
  // Finds the SID of the account behind a DN, or behind an LDAP path when isPath is set. Groups
  // hold their members by SID, so a member value has to pass through here before it is stored or
  // compared.
  QString dn = text;
  if (isPath) {
    if (const HRESULT hr = dnOfPath(text, dn); hr != S_OK) return hr;
  } else if (!canonicalDn(text, dn)) {
    return HRESULT_INVALID_DN_SYNTAX;
  }
  Entry e;
  if (!dirstore::find(dn, e)) {
    // A foreign security principal is named by its SID.
    if (dn.startsWith(QLatin1String("CN=S-1-"), Qt::CaseInsensitive)) {
      // With no entry to ask, the SID is the name itself: CN=S-1-5-21-1-2-3-1104 gives
      // S-1-5-21-1-2-3-1104.
      sid = rdnValue(dn);
      return S_OK;
    }
    return HRESULT_NO_SUCH_OBJECT;
  }
  dirstore::Account a;
  // An object without an account, such as an organizational unit, has no SID and cannot be a
  // member.
  if (!e.accountId || !dirstore::account(e.accountId, a)) return HRESULT_UNWILLING_TO_PERFORM;
  sid = a.sid;
  return S_OK;
}

HRESULT LdapNode::applyMembers(const Change& c) {
  // All names are resolved before the first write, so one bad name fails the change with the group
  // still untouched.
  QStringList given;
  for (const QVariant& v : c.values) {
    QString sid;
    if (const HRESULT hr = memberSid(v.toString(), sid, false); hr != S_OK) return hr;
    given << sid;
  }
  switch (c.control) {
    case Control::Clear:
    case Control::Update:
      // A replacement empties the group and then adds the new list. The results of adding are not
      // checked here, unlike in Append, so a name given twice does not fail the update.
      for (const QString& s : dirstore::memberSids(entry_.accountId)) dirstore::removeMemberSid(entry_.accountId, s);
      if (c.control == Control::Update)
        for (const QString& s : given) dirstore::addMemberSid(entry_.accountId, s);
      return S_OK;
    case Control::Append:
      // A failure may come after some members were added; apply passes it up to commit, which then
      // returns without committing the transaction.
      for (const QString& s : given)
        if (!dirstore::addMemberSid(entry_.accountId, s)) return HRESULT_OBJECT_EXISTS;
      return S_OK;
    case Control::Delete:
      for (const QString& s : given)
        if (!dirstore::removeMemberSid(entry_.accountId, s)) return HRESULT_UNWILLING_TO_PERFORM;
      return S_OK;
  }
  return E_ADS_BAD_PARAMETER;
}

// Reads the column as directory values, applies the change to them and converts the result back,
// so Append and Delete act on what is stored now. Appending a second value to a filled column
// fails, either as a duplicate or in ldapToAccount.
HRESULT LdapNode::applyAccount(const Change& c, int index) {
  const QVariantList columns = dirstore::accountValues(entry_.accountId);
  Values current;
  if (index < columns.size()) {
    if (const QVariant v = accountToLdap(index, columns[index]); v.isValid()) current << v;
  }
  Values after;
  if (const HRESULT hr = applyControl(current, c, after, HRESULT_ATTRIBUTE_EXISTS, HRESULT_NO_SUCH_ATTRIBUTE); hr != S_OK) return hr;
  QVariant column;
  if (const HRESULT hr = ldapToAccount(index, after, column); hr != S_OK) return hr;
  if (index == kSamName) {
    dirstore::Account a;
    if (!dirstore::account(entry_.accountId, a)) return HRESULT_NO_SUCH_OBJECT;
    // The account database's rules hold here too, or the account could no longer be named.
    const int longest = a.kind == QLatin1String("user") ? world::kMaxUserName : world::kMaxGroupName;
    if (!world::validAccountName(column.toString(), longest)) return HRESULT_CONSTRAINT_VIOLATION;
    if (dirstore::nameTaken(a.samId, column.toString(), a.id)) return HRESULT_OBJECT_EXISTS;
  }
  if (index == kUserAccountControl) {
    // The account type stays what the account is.
    const qint64 was = index < columns.size() ? columns[index].toLongLong() : 0;
    // The bits in 0x3B00 come from the stored flags and the others from the change: writing 0x1002
    // over 0x200 keeps 0x2 from the new value and 0x200 from the old, and stores 0x202.
    column = (column.toLongLong() & ~qint64(0x3B00)) | (was & 0x3B00);
  }
  dirstore::setAccountColumn(entry_.accountId, world::kAccountAttributes[index].column, column);
  return S_OK;
}

HRESULT LdapNode::apply(const Change& c) {
  // The naming attribute is part of the DN, and writing it alone would make the two disagree. A
  // rename goes through moveHere.
  if (isReadOnly(c.name) || c.name.compare(rdnType(entry_.dn), Qt::CaseInsensitive) == 0) return HRESULT_UNWILLING_TO_PERFORM;
  if (entry_.accountId) {
    const int index = accountAttributeIndex(c.name);
    const bool group = isGroupAccount();
    // For a group only the name and the description live in the account. Other account attributes
    // fall through and are stored with the entry.
    if (index >= 0 && (!group || index < kGroupAccountAttributes)) return applyAccount(c, index);
    if (group && c.name.compare(QLatin1String("member"), Qt::CaseInsensitive) == 0) return applyMembers(c);
    // Unlike the branches above, this one does not return. Bit 0x4 of the last value makes the
    // account local, its absence makes it global, and the value is then stored as an attribute
    // too. A built-in group keeps its kind.
    if (group && c.name.compare(QLatin1String("groupType"), Qt::CaseInsensitive) == 0 && !c.values.isEmpty()) {
      QVariant stored;
      if (const HRESULT hr = toStored(Syntax::Integer, c.values.last(), stored); hr != S_OK) return hr;
      dirstore::Account a;
      if (dirstore::account(entry_.accountId, a) && !a.builtin)
        dirstore::setAccountKind(entry_.accountId, (stored.toLongLong() & 0x4) ? QStringLiteral("local") : QStringLiteral("global"));
    }
  }
  const Syntax syntax = syntaxOf(c.name);
  Values current;
  for (const auto& [name, stored] : dirstore::attributes(entry_.id, {c.name}))
    for (const QVariant& v : stored) current << fromStored(syntax, v);
  Values after;
  if (const HRESULT hr = applyControl(current, c, after, HRESULT_ATTRIBUTE_EXISTS, HRESULT_NO_SUCH_ATTRIBUTE); hr != S_OK) return hr;
  QVariantList stored;
  // Every value is converted before the single write below, so one of the wrong type leaves the
  // attribute as it was.
  for (const QVariant& v : after) {
    QVariant s;
    if (const HRESULT hr = toStored(syntax, v, s); hr != S_OK) return hr;
    stored << s;
  }
  dirstore::writeAttribute(entry_.id, c.name, stored);
  return S_OK;
}

// Stores a new object, account first and entry second, because the entry refers to the account. It
// must run inside the transaction that commit opens, and commit applies the changes to the object
// afterwards.
HRESULT LdapNode::create(const std::vector<Change>& changes, qint64 now) {
  Entry parent;
  // The parent was read when createChild ran and may have been deleted or moved since.
  if (!dirstore::findById(parent_.id, parent)) return HRESULT_NO_SUCH_OBJECT;
  Entry taken;
  if (dirstore::find(entry_.dn, taken)) return HRESULT_OBJECT_EXISTS;
  const QStringList classes = classChain(entry_.objectClass);
  qint64 accountId = 0;
  if (isAccountClass(entry_.objectClass)) {
    const bool computer = entry_.objectClass.compare(QLatin1String("computer"), Qt::CaseInsensitive) == 0;
    // A computer's account name ends in a dollar sign: CN=WS1 gives WS1$. A sAMAccountName among
    // the changes replaces this default.
    QString samName = rdnValue(entry_.dn) + (computer ? QStringLiteral("$") : QString());
    qint64 groupType = qint64(qint32(0x80000002));
    // The account has to be made under its final name and as the right kind of group, so these two
    // values are picked out ahead of time. Where an attribute is updated more than once, the last
    // change counts.
    for (const Change& c : changes) {
      if (c.control != Control::Update || c.values.isEmpty()) continue;
      if (c.name.compare(QLatin1String("sAMAccountName"), Qt::CaseInsensitive) == 0) samName = c.values.first().toString();
      if (c.name.compare(QLatin1String("groupType"), Qt::CaseInsensitive) == 0) groupType = c.values.first().toLongLong();
    }
    const QString dc = QStringLiteral("\\\\") + directory_.computer;
    Status st = NERR_Success;
    if (entry_.objectClass.compare(QLatin1String("group"), Qt::CaseInsensitive) == 0) {
      // Bit 0x4 asks for a local group. The default, 0x80000002, lacks it and makes a global one.
      st = (groupType & 0x4) ? net::NetLocalGroupAdd(dc, 0, net::LocalGroupInfo{samName, QString()})
                             : net::NetGroupAdd(dc, 0, net::GroupInfo{samName, QString()});
    } else {
      net::UserInfo u;
      u.name = samName;
      u.password = randomSecret();   // nobody knows it: the account waits, disabled, for SetPassword
      // A computer account starts enabled, a user account starts disabled.
      u.flags = computer ? (net::UF_WORKSTATION_TRUST_ACCOUNT | 0x20) : (net::UF_NORMAL_ACCOUNT | net::UF_ACCOUNTDISABLE | 0x20);
      st = net::NetUserAdd(dc, 1, u);
    }
    if (st != NERR_Success) return fromNet(st);
    // The network call returns just a status, so the new account's id has to be found by its name.
    accountId = dirstore::accountNamed(entry_.domainId, samName);
    if (!accountId) return E_FAIL;
  }
  Entry made;
  // Where the account already has an entry, that one is put at the requested DN and given the
  // class chain; inserting another would leave two entries for one account.
  if (accountId && dirstore::findByAccount(accountId, made)) {
    dirstore::place(made.id, parent.id, entry_.dn, classes);
  } else {
    dirstore::insert(entry_.domainId, parent.id, entry_.dn, classes, world::directoryGuid(entry_.dn), accountId, now);
  }
  // Reads the entry back so that entry_ has the id and account id that apply works with.
  if (!dirstore::find(entry_.dn, made)) return E_FAIL;
  entry_ = made;
  return S_OK;
}

// Stores the changes as one unit. Names are checked before the transaction opens; then the object
// is created or read again, the changes are applied in order and the entry gets its new time. The
// first failure returns before tx.commit.
HRESULT LdapNode::commit(const std::vector<Change>& changes) {
  if (!isNew_ && !entry_.id) return HRESULT_UNWILLING_TO_PERFORM;   // a foreign principal keeps no entry
  if (const HRESULT hr = reachServer(); hr != S_OK) return hr;
  if (isNew_) {
    if (const HRESULT hr = checkNewRdn(entry_.dn, entry_.objectClass); hr != S_OK) return hr;
    if (const HRESULT hr = checkNameLimits(QStringLiteral("name"), {rdnValue(entry_.dn)}); hr != S_OK) return hr;
  }
  for (const Change& c : changes) {
    // Clear and Delete bring in no new values, so there is nothing to measure.
    if (c.control != Control::Update && c.control != Control::Append) continue;
    if (const HRESULT hr = checkNameLimits(c.name, c.values); hr != S_OK) return hr;
  }
  // Both create and the fresh read below overwrite entry_. Putting the old one back after a
  // failure keeps the node in step with the store, and a new object stays new, so its commit can
  // be tried again.
  const Entry before = entry_;
  const HRESULT result = guarded([&]() -> HRESULT {
    world::Change tx;
    const qint64 now = nowSeconds();
    if (isNew_) {
      if (const HRESULT hr = create(changes, now); hr != S_OK) return hr;
    } else {
      Entry current;
      if (!dirstore::findById(entry_.id, current)) return HRESULT_NO_SUCH_OBJECT;
      entry_ = current;
    }
    for (const Change& c : changes) {
      // The class was fixed by createChild. apply refuses objectClass as read-only, so a caller
      // that sets it on a new object would otherwise have the whole creation fail.
      if (isNew_ && c.name.compare(QLatin1String("objectClass"), Qt::CaseInsensitive) == 0) continue;
      if (const HRESULT hr = apply(c); hr != S_OK) return hr;
    }
    dirstore::touch(entry_.id, now);
    tx.commit();
    return S_OK;
  });
  if (result == S_OK) isNew_ = false;
  else entry_ = before;
  return result;
}

// ---- the tree ----

HRESULT LdapNode::children(const QStringList& classes, std::vector<std::unique_ptr<Node>>& out) {
  if (isNew_) return E_ADS_OBJECT_UNBOUND;
  if (const HRESULT hr = reachServer(); hr != S_OK) return hr;
  return guarded([&]() -> HRESULT {
    // The returned list lives until the loop ends, so its entries can be moved into the nodes
    // rather than copied.
    for (Entry& e : dirstore::children(entry_.id, classes))
      out.push_back(std::make_unique<LdapNode>(server_, directory_, std::move(e)));
    return S_OK;
  });
}

namespace {

// The DN of a child: its relative name (one RDN) before the container's DN.
HRESULT childDn(const QString& relativeName, const QString& parentDn, QString& out) {
  QList<Rdn> rdn;
  // Just one level is accepted: CN=Ann below OU=Sales,DC=corp gives CN=Ann,OU=Sales,DC=corp, while
  // CN=Ann,OU=Sales as the relative name is refused.
  if (!parseDn(relativeName, rdn) || rdn.size() != 1) return HRESULT_INVALID_DN_SYNTAX;
  out = formatRdn(rdn.first()) + (parentDn.isEmpty() ? QString() : QLatin1Char(',') + parentDn);
  return S_OK;
}

// An empty class asks for an object of whatever class.
bool classMatches(const QString& wanted, const QString& cls) {
  return wanted.isEmpty() || wanted.compare(cls, Qt::CaseInsensitive) == 0;
}

}  // namespace

HRESULT LdapNode::child(const QString& cls, const QString& relativeName, std::unique_ptr<Node>& out) {
  if (isNew_) return E_ADS_OBJECT_UNBOUND;
  QString dn;
  if (const HRESULT hr = childDn(relativeName, entry_.dn, dn); hr != S_OK) return hr;
  if (const HRESULT hr = reachServer(); hr != S_OK) return hr;
  return guarded([&]() -> HRESULT {
    Entry e;
    // An object of another class is reported exactly like a missing one.
    if (!dirstore::find(dn, e) || !classMatches(cls, e.objectClass)) return HRESULT_NO_SUCH_OBJECT;
    out = std::make_unique<LdapNode>(server_, directory_, std::move(e));
    return S_OK;
  });
}

// Stores nothing and does not contact the server. A taken name, a name of the wrong type or a
// missing parent comes to light when the new node is committed.
HRESULT LdapNode::createChild(const QString& cls, const QString& relativeName, std::unique_ptr<Node>& out) {
  if (isNew_) return E_ADS_OBJECT_UNBOUND;
  if (cls.isEmpty()) return E_ADS_BAD_PARAMETER;
  QString dn;
  if (const HRESULT hr = childDn(relativeName, entry_.dn, dn); hr != S_OK) return hr;
  out = std::make_unique<LdapNode>(server_, directory_, entry_, dn, cls);
  return S_OK;
}

HRESULT LdapNode::deleteChild(const QString& cls, const QString& relativeName) {
  if (isNew_) return E_ADS_OBJECT_UNBOUND;
  QString dn;
  if (const HRESULT hr = childDn(relativeName, entry_.dn, dn); hr != S_OK) return hr;
  if (const HRESULT hr = reachServer(); hr != S_OK) return hr;
  return guarded([&]() -> HRESULT {
    world::Change tx;
    Entry e;
    if (!dirstore::find(dn, e) || !classMatches(cls, e.objectClass)) return HRESULT_NO_SUCH_OBJECT;
    // Deletes one leaf at a time; a container has to be emptied first.
    if (dirstore::hasChildren(e.id)) return HRESULT_CANT_ON_NON_LEAF;
    dirstore::Account a;
    if (e.accountId && dirstore::account(e.accountId, a)) {
      // The account goes with its object, as the network calls delete it.
      const QString dc = QStringLiteral("\\\\") + directory_.computer;
      // The account's kind, not the entry's class, picks the call. If the call fails, the entry
      // stays, because the function returns before the commit.
      const Status st = a.kind == QLatin1String("user")   ? net::NetUserDel(dc, a.name)
                        : a.kind == QLatin1String("local") ? net::NetLocalGroupDel(dc, a.name)
                                                           : net::NetGroupDel(dc, a.name);
      if (st != NERR_Success) return fromNet(st);
    }
    dirstore::remove(e.id);
    tx.commit();
    return S_OK;
  });
}

// This node is the container that receives the object. With an empty newName the object keeps its
// relative name, and moving an object into the container it is already in with a new name is a
// rename.
HRESULT LdapNode::moveHere(const QString& sourcePath, const QString& newName, std::unique_ptr<Node>& out) {
  if (isNew_) return E_ADS_OBJECT_UNBOUND;
  QString sourceDn;
  if (const HRESULT hr = dnOfPath(sourcePath, sourceDn); hr != S_OK) return hr;
  if (const HRESULT hr = reachServer(); hr != S_OK) return hr;
  return guarded([&]() -> HRESULT {
    world::Change tx;
    Entry source, here;
    if (!dirstore::find(sourceDn, source) || !dirstore::findById(entry_.id, here)) return HRESULT_NO_SUCH_OBJECT;
    if (source.domainId != here.domainId) return HRESULT_UNWILLING_TO_PERFORM;
    dirstore::Domain domain;
    // The domain root and the containers the domain keeps in place cannot be moved.
    if (!dirstore::domain(source.domainId, domain) || source.dn.compare(domain.dn, Qt::CaseInsensitive) == 0 ||
        isSystemContainer(source, domain.dn))
      return HRESULT_UNWILLING_TO_PERFORM;
    QString dn;
    if (const HRESULT hr = childDn(newName.isEmpty() ? rdnText(source.dn) : newName, here.dn, dn); hr != S_OK) return hr;
    // A kept name needs no check of its type, since neither it nor the class changes.
    if (!newName.isEmpty())
      if (const HRESULT hr = checkNewRdn(dn, source.objectClass); hr != S_OK) return hr;
    if (const HRESULT hr = checkNameLimits(QStringLiteral("name"), {rdnValue(dn)}); hr != S_OK) return hr;
    // Nothing moves below itself.
    if (here.id == source.id || here.dn.endsWith(QLatin1Char(',') + source.dn, Qt::CaseInsensitive)) return HRESULT_UNWILLING_TO_PERFORM;
    Entry taken;
    // Finding the source itself under the new DN is no clash, so giving an object the name it
    // already has succeeds.
    if (dirstore::find(dn, taken) && taken.id != source.id) return HRESULT_OBJECT_EXISTS;
    dirstore::move(source, here.id, dn);
    dirstore::touch(source.id, nowSeconds());
    tx.commit();
    Entry moved;
    // The entry is read again so that the returned node has the new DN.
    if (!dirstore::findById(source.id, moved)) return HRESULT_NO_SUCH_OBJECT;
    out = std::make_unique<LdapNode>(server_, directory_, std::move(moved));
    return S_OK;
  });
}

// ---- users and groups ----

HRESULT LdapNode::pathsIn(const QString& attribute, QStringList& paths) {
  // Loads the one attribute and turns its DNs into paths on the same server. An object without the
  // attribute gives an empty list and success, which is what an empty group or a user in no group
  // looks like.
  AttrMap a;
  if (const HRESULT hr = load({attribute}, a); hr != S_OK) return hr;
  if (const auto* v = a.find(attribute))
    for (const QVariant& dn : v->second) paths << pathOf(dn.toString());
  return S_OK;
}

HRESULT LdapNode::groups(QStringList& paths) { return pathsIn(QStringLiteral("memberOf"), paths); }

HRESULT LdapNode::members(QStringList& paths) { return pathsIn(QStringLiteral("member"), paths); }

HRESULT LdapNode::addMember(const QString& path) {
  QString dn;
  if (const HRESULT hr = dnOfPath(path, dn); hr != S_OK) return hr;
  // Goes through commit to get its server check and transaction. The path is reduced to a DN first
  // because applyMembers accepts DNs alone. Adding a member the group already has fails with
  // HRESULT_OBJECT_EXISTS.
  return commit({Change{Control::Append, QStringLiteral("member"), {dn}}});
}

HRESULT LdapNode::removeMember(const QString& path) {
  QString dn;
  if (const HRESULT hr = dnOfPath(path, dn); hr != S_OK) return hr;
  // Removing an account that is not in the group fails with HRESULT_UNWILLING_TO_PERFORM.
  return commit({Change{Control::Delete, QStringLiteral("member"), {dn}}});
}

HRESULT LdapNode::isMember(const QString& path, bool& out) {
  if (isNew_) return E_ADS_OBJECT_UNBOUND;
  if (!isGroupAccount()) return ERR_OBJECT_DOESNT_SUPPORT;
  if (const HRESULT hr = reachServer(); hr != S_OK) return hr;
  return guarded([&]() -> HRESULT {
    QString sid;
    const HRESULT hr = memberSid(path, sid, true);
    // An object that does not exist, or has no account, is simply not a member. A malformed path
    // is still returned as an error.
    if (hr == HRESULT_NO_SUCH_OBJECT || hr == HRESULT_UNWILLING_TO_PERFORM) {
      out = false;
      return S_OK;
    }
    if (hr != S_OK) return hr;
    out = dirstore::memberSids(entry_.accountId).contains(sid);
    return S_OK;
  });
}

HRESULT LdapNode::setPassword(const QString& password) {
  if (isNew_) return E_ADS_OBJECT_UNBOUND;
  dirstore::Account a;
  const HRESULT found = guarded([&]() -> HRESULT { return dirstore::account(entry_.accountId, a) ? S_OK : HRESULT_NO_SUCH_OBJECT; });
  // A failed lookup is reported ahead of the wrong kind, since a.kind means something only once
  // the account was found.
  if (found != S_OK || a.kind != QLatin1String("user")) return found != S_OK ? found : ERR_OBJECT_DOESNT_SUPPORT;
  net::UserInfo u;
  u.password = password;
  // Level 1003 sets the password alone, so the fields of u left at their defaults do not reach the
  // account.
  return fromNet(net::NetUserSetInfo(QStringLiteral("\\\\") + directory_.computer, a.name, 1003, u));
}

HRESULT LdapNode::changePassword(const QString& oldPassword, const QString& newPassword) {
  if (isNew_) return E_ADS_OBJECT_UNBOUND;
  dirstore::Account a;
  dirstore::Domain d;
  const HRESULT found = guarded([&]() -> HRESULT {
    return dirstore::account(entry_.accountId, a) && dirstore::domain(entry_.domainId, d) ? S_OK : HRESULT_NO_SUCH_OBJECT;
  });
  if (found != S_OK || a.kind != QLatin1String("user")) return found != S_OK ? found : ERR_OBJECT_DOESNT_SUPPORT;
  // This call is given the domain's NetBIOS name, where setPassword names the server's computer.
  // It also needs the old password, which setPassword does not ask for.
  return fromNet(net::NetUserChangePassword(d.netbios, a.name, oldPassword, newPassword));
}

}  // namespace platform::adsi
