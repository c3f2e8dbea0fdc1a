#include "platform/ado/direntry_p.h"

#include "platform/adsi/adspath.h"
#include "platform/adsi/dn.h"
#include "platform/security/sid.h"
#include "platform/world/accountattrs_p.h"

#include <QDateTime>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <array>
#include <iterator>

namespace platform::ado {

namespace {

bool inList(QStringView attr, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(),
                     [&](const char* n) { return attr.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; });
}

bool isBooleanAttribute(QStringView a) {
  return inList(a, {"showInAdvancedViewOnly", "isCriticalSystemObject", "isDeleted", "msNPAllowDialin", "printColor",
                    "printDuplexSupported", "printStaplingSupported", "printCollate", "printKeepPrintedJobs"});
}

bool isLargeInteger(QStringView a) {
  return inList(a, {"accountExpires", "pwdLastSet", "lastLogon", "lastLogonTimestamp", "lastLogoff", "badPasswordTime",
                    "lockoutTime", "maxPwdAge", "minPwdAge", "lockoutDuration", "lockOutObservationWindow",
                    "forceLogoff", "uSNChanged", "uSNCreated", "creationTime", "modifiedCount"});
}

// Account attributes a group has (the others describe users and computers).
bool groupHas(QStringView a) {
  return inList(a, {"sAMAccountName", "description", "displayName"});
}

// The attributes whose values the directory makes itself, when an object
// stores none.
enum class Computed : quint8 {
  None, SamAccountType, PwdLastSet, LastLogon, Dn, AdsPath, Name, RdnType, Category, Guid, Sid, CanonicalName, Created,
  Changed, Member, MemberOf, InstanceType, BehaviorVersion, MixedDomain, PrimaryGroupToken, GroupType,
};

Computed computedKind(QStringView a) {
  static const std::pair<const char*, Computed> kinds[] = {
      {"sAMAccountType", Computed::SamAccountType}, {"pwdLastSet", Computed::PwdLastSet}, {"lastLogon", Computed::LastLogon},
      {"lastLogonTimestamp", Computed::LastLogon}, {"distinguishedName", Computed::Dn}, {"ADsPath", Computed::AdsPath},
      {"name", Computed::Name}, {"cn", Computed::RdnType}, {"ou", Computed::RdnType}, {"dc", Computed::RdnType},
      {"objectCategory", Computed::Category}, {"objectGUID", Computed::Guid}, {"objectSid", Computed::Sid},
      {"canonicalName", Computed::CanonicalName}, {"whenCreated", Computed::Created}, {"whenChanged", Computed::Changed},
      {"member", Computed::Member}, {"memberOf", Computed::MemberOf}, {"instanceType", Computed::InstanceType},
      {"msDS-Behavior-Version", Computed::BehaviorVersion}, {"ntMixedDomain", Computed::MixedDomain},
      {"primaryGroupToken", Computed::PrimaryGroupToken}, {"groupType", Computed::GroupType}};
  for (const auto& [name, kind] : kinds)
    if (a.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return kind;
  return Computed::None;
}

// What the directory knows of an attribute by its name alone.
struct Traits {
  int accountIndex = -1;   // in kAccountAttributes
  bool groupHas = false, multiValued = false, computed = false, boolean = false, largeInteger = false;
  bool accountState = false, time = false;
  Computed kind = Computed::None;
};

Traits traitsOf(QStringView attr);

// The traits of attr, kept for the last few names asked for: a search asks
// for the same few names for every object it reads.
const Traits& knownTraits(QStringView attr) {
  struct Known {
    QString name;
    Traits traits;
  };
  constexpr size_t kKept = 16;
  thread_local std::array<Known, kKept> known;
  thread_local size_t next = 0;
  for (const Known& k : known)
    if (!k.name.isNull() && QStringView(k.name) == attr) return k.traits;
  Known& k = known[next];
  next = (next + 1) % kKept;
  k = {attr.toString(), traitsOf(attr)};
  return k.traits;
}

// A stored value as the directory types it.
QVariant typed(const Traits& t, const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::LongLong: {
      const qint64 n = v.toLongLong();
      if (t.largeInteger || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return QVariant(qlonglong(n));
      return QVariant(qint32(n));
    }
    case QMetaType::QString:
      if (t.time) {
        // A time as a fixture writes it: generalized time, "20080301120000.0Z".
        const QDateTime at = QDateTime::fromString(v.toString().left(14), QStringLiteral("yyyyMMddHHmmss"));
        if (at.isValid()) return QDateTime(at.date(), at.time(), QTimeZone::utc());
      }
      if (t.boolean) {
        const QString s = v.toString();
        if (s.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0) return true;
        if (s.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) == 0) return false;
      }
      return v;
    default:
      return v;
  }
}

constexpr qint64 kNever = std::numeric_limits<qint64>::max();
constexpr qint64 kEpochDifference = 11644473600LL;   // seconds from 1601 to 1970

// accountExpires: the account database keeps seconds since 1970 (4294967295:
// never); the directory answers 100-nanosecond intervals since 1601.
QVariant accountExpires(qint64 seconds) {
  if (seconds == 4294967295LL || seconds <= 0) return QVariant(qlonglong(seconds <= 0 ? 0 : kNever));
  return QVariant(qlonglong((seconds + kEpochDifference) * 10000000LL));
}

// A GUID in the platform's byte order: the first three fields little-endian.
QByteArray guidBytes(const QString& text) {
  const QUuid u(text);
  if (u.isNull()) return {};
  QByteArray b = u.toRfc4122();
  std::reverse(b.begin(), b.begin() + 4);
  std::reverse(b.begin() + 4, b.begin() + 6);
  std::reverse(b.begin() + 6, b.begin() + 8);
  return b;
}

// The relative names of a DN, the first one first; none when it is malformed.
QList<adsi::Rdn> rdns(QStringView dn) {
  QList<adsi::Rdn> out;
  if (!adsi::parseDn(dn.toString(), out)) out.clear();
  return out;
}

// Appends a part of a canonical name, a "/" inside it written "\/".
void appendPart(QString& out, QStringView value) {
  qsizetype from = 0;
  for (qsizetype at; (at = value.indexOf(QLatin1Char('/'), from)) >= 0; from = at + 1) {
    out += value.mid(from, at - from);
    out += QLatin1String("\\/");
  }
  out += value.mid(from);
}

// The first relative name of a DN as views: of dn itself when it is in
// canonical form, else of parsed. False when it is malformed.
bool firstRdn(const QString& dn, adsi::Rdn& parsed, QStringView& type, QStringView& value) {
  if (adsi::canonicalFirstRdn(dn, type, value)) return true;
  if (!adsi::parseFirstRdn(dn, parsed)) return false;
  type = parsed.front().type;
  value = parsed.front().value;
  return true;
}

// "corp.example.test/Staff/East/Ann": the domain's DNS name, then the RDN
// values below the domain (domainRdns of them at the end of all) from the top.
QString canonicalName(const QList<adsi::Rdn>& all, qsizetype domainRdns, const QString& dns) {
  QString out = dns + QLatin1Char('/');
  for (qsizetype i = all.size() - domainRdns - 1; i >= 0; --i) {
    appendPart(out, all[i].front().value);
    if (i > 0) out += QLatin1Char('/');
  }
  return out;
}

// Where the first relative name of dn ends when no escape or quote comes
// before its separator; -1 otherwise, and for a DN of one relative name.
qsizetype plainFirstSeparator(QStringView dn) {
  for (qsizetype i = 0; i < dn.size(); ++i) {
    const char16_t c = dn[i].unicode();
    if (c == '\\' || c == '"') return -1;
    if (c == ',' || c == ';') return i;
  }
  return -1;
}

bool blank(QStringView text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c == QLatin1Char(' '); });
}

// A parent DN in a domain: how many of its relative names lie below the
// domain's, and its canonical name. A malformed DN has no relative names.
struct ParentName {
  size_t hash = 0;
  QString dn, domainDn, dns;
  bool wellFormed = false;
  qsizetype below = 0;
  QString canonical;
};

// The parents of the last objects named: the objects a search reads mostly
// share a few parents, whose DNs are then parsed once.
const ParentName& parentName(QStringView dn, const DomainInfo& d) {
  constexpr size_t kKept = 32;
  thread_local std::array<ParentName, kKept> known;
  thread_local size_t next = 0;
  const size_t hash = qHash(dn);
  for (const ParentName& p : known)
    if (p.hash == hash && !p.dn.isNull() && QStringView(p.dn) == dn && p.domainDn == d.dn && p.dns == d.dns) return p;
  ParentName& p = known[next];
  next = (next + 1) % kKept;
  const QList<adsi::Rdn> all = rdns(dn);
  const qsizetype domainRdns = rdns(d.dn).size();
  p = {hash, dn.toString(), d.dn, d.dns, !all.isEmpty(), all.size() - domainRdns, canonicalName(all, domainRdns, d.dns)};
  return p;
}

QString canonicalName(const DirEntry& e, const DomainInfo& d) {
  const qsizetype separator = plainFirstSeparator(e.dn);
  const QStringView parent = separator < 0 ? QStringView() : QStringView(e.dn).mid(separator + 1);
  // Only the common case is worked out from the parent: any other DN is parsed whole.
  if (blank(parent)) return canonicalName(rdns(e.dn), rdns(d.dn).size(), d.dns);
  const ParentName& p = parentName(parent, d);
  adsi::Rdn parsed;
  QStringView type, value;
  if (!p.wellFormed || p.below < 0 || !firstRdn(e.dn, parsed, type, value)) return d.dns + QLatin1Char('/');
  QString out;
  out.reserve(p.canonical.size() + 1 + value.size() + value.count(QLatin1Char('/')));
  out += p.canonical;
  if (p.below > 0) out += QLatin1Char('/');
  appendPart(out, value);
  return out;
}

int accountAttributeIndex(QStringView attr) {
  for (size_t i = 0; i < std::size(world::kAccountAttributes); ++i)
    if (attr.compare(QLatin1String(world::kAccountAttributes[i].attribute), Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

QVariant accountValue(const Traits& t, const QVariant& v) {
  if (QLatin1String(world::kAccountAttributes[t.accountIndex].attribute) == QLatin1String("accountExpires"))
    return accountExpires(v.toLongLong());
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::QString && v.toString().isEmpty()) return {};
  return typed(t, v);
}

Traits traitsOf(QStringView attr) {
  Traits t;
  t.accountIndex = accountAttributeIndex(attr);
  t.groupHas = groupHas(attr);
  t.multiValued = isMultiValued(attr);
  t.kind = computedKind(attr);
  t.computed = t.kind != Computed::None;
  t.boolean = isBooleanAttribute(attr);
  t.largeInteger = isLargeInteger(attr);
  t.accountState = isAccountStateAttribute(attr);
  t.time = inList(attr, {"whenCreated", "whenChanged"});
  return t;
}

}  // namespace

QByteArray sidBytes(const QString& text) {
  const std::optional<security::Sid> sid = security::Sid::parse(text);
  if (!sid) return {};
  QByteArray b;
  b += char(1);
  b += char(sid->subAuthorityCount());
  for (int shift = 40; shift >= 0; shift -= 8) b += char((sid->authority() >> shift) & 0xFF);
  for (int i = 0; i < sid->subAuthorityCount(); ++i)
    for (int shift = 0; shift < 32; shift += 8) b += char((sid->subAuthority(i) >> shift) & 0xFF);
  return b;
}

QString sidOfAssertion(const QByteArray& value) {
  if (value.startsWith("S-") || value.startsWith("s-")) {
    const std::optional<security::Sid> sid = security::Sid::parse(QString::fromLatin1(value));
    return sid ? sid->toString() : QString();
  }
  // Revision 1, the count of sub-authorities, a 48-bit authority, then each sub-authority.
  if (value.size() < 8 || value[0] != 1 || value.size() != 8 + 4 * qsizetype(quint8(value[1])) || quint8(value[1]) > 15) return {};
  quint64 authority = 0;
  for (int i = 2; i < 8; ++i) authority = (authority << 8) | quint8(value[i]);
  QString text = QStringLiteral("S-1-%1").arg(authority);
  for (int i = 0; i < quint8(value[1]); ++i) {
    quint32 sub = 0;
    for (int b = 3; b >= 0; --b) sub = (sub << 8) | quint8(value[8 + 4 * i + b]);
    text += QLatin1Char('-') + QString::number(sub);
  }
  return text;
}

bool isAccountStateAttribute(QStringView a) {
  return inList(a, {"sAMAccountType", "pwdLastSet", "lastLogon", "lastLogonTimestamp"});
}

bool isMultiValued(QStringView a) {
  return inList(a, {"objectClass", "member", "memberOf", "description", "canonicalName", "otherTelephone",
                    "otherHomePhone", "otherMobile", "otherPager", "otherFacsimileTelephoneNumber", "otherIpPhone",
                    "otherMailbox", "url", "proxyAddresses", "servicePrincipalName", "postalAddress", "postOfficeBox",
                    "seeAlso", "directReports", "managedObjects", "keywords", "portName", "printBinNames",
                    "printMediaSupported", "printMediaReady", "printOrientationsSupported", "printLanguage",
                    "dSCorePropagationData", "userCertificate", "networkAddress", "secretary"});
}

bool isAccountAttribute(QStringView attr) {
  return accountAttributeIndex(attr) >= 0;
}

bool isComputedAttribute(QStringView a) { return computedKind(a) != Computed::None; }

QString categoryOfClass(QStringView cls) {
  if (inList(cls, {"user", "inetOrgPerson", "contact", "person", "organizationalPerson"})) return QStringLiteral("Person");
  QString out;
  for (qsizetype i = 0; i < cls.size(); ++i) {
    const QChar c = cls[i];
    if (i == 0) {
      out += c.toUpper();
      continue;
    }
    if (c.isUpper() && (cls[i - 1].isLower() || cls[i - 1].isDigit())) out += QLatin1Char('-');
    out += c;
  }
  return out;
}

std::vector<QString> classesOfCategory(QStringView category) {
  if (category.compare(QLatin1String("Person"), Qt::CaseInsensitive) == 0)
    return {QStringLiteral("user"), QStringLiteral("inetOrgPerson"), QStringLiteral("contact"), QStringLiteral("person"),
            QStringLiteral("organizationalPerson")};
  QString cls = category.toString().remove(QLatin1Char('-'));
  if (!cls.isEmpty()) cls[0] = cls[0].toLower();
  return {cls};
}

QString categoryNamed(QStringView value) {
  if (value.contains(QLatin1Char('='))) {
    if (firstRdnType(value).compare(QLatin1String("CN"), Qt::CaseInsensitive) != 0) return {};
    return firstRdnValue(value);
  }
  return value.isEmpty() ? QString() : categoryOfClass(value);
}

QString firstRdnValue(QStringView dn) {
  const QList<adsi::Rdn> r = rdns(dn);
  return r.isEmpty() ? QString() : r.front().front().value;
}

QString firstRdnType(QStringView dn) {
  const QList<adsi::Rdn> r = rdns(dn);
  return r.isEmpty() ? QString() : r.front().front().type;
}

std::vector<std::pair<QString, QString>> rdnsOf(QStringView dn) {
  std::vector<std::pair<QString, QString>> out;
  for (const adsi::Rdn& r : rdns(dn))
    for (const adsi::Ava& a : r) out.emplace_back(a.type, a.value);
  return out;
}

QString normalizedDn(const QString& dn) {
  QString out;
  return adsi::canonicalDn(dn, out) ? out : dn;
}

bool isDnAttribute(QStringView a) {
  return inList(a, {"distinguishedName", "member", "memberOf", "manager", "directReports", "managedBy", "managedObjects",
                    "seeAlso", "secretary"});
}

QString dnOfDnsName(const QString& dns) {
  if (dns.isEmpty()) return {};
  return QStringLiteral("DC=") + dns.split(QLatin1Char('.')).join(QStringLiteral(",DC="));
}

QVariantList EntryView::values(QStringView attr) const {
  QVariantList out;
  valuesInto(attr, out);
  return out;
}

bool EntryView::valuesInto(QStringView attr, QVariantList& out) const {
  out.clear();
  const Traits& t = knownTraits(attr);
  if (e_.hasAccount && t.accountIndex >= 0) {
    if (e_.group && !t.groupHas) return t.multiValued;
    for (const auto& [index, stored] : e_.accountValues) {
      if (index != t.accountIndex) continue;
      const QVariant v = accountValue(t, stored);
      if (v.isValid()) out << v;
      break;
    }
    return t.multiValued;
  }
  // Names that differ in length differ without regard to case too (the
  // comparison folds one character to one).
  for (const auto& [name, value] : e_.attrs)
    if (name.size() == attr.size() && attr.compare(name, Qt::CaseInsensitive) == 0) out << typed(t, value);
  if (!out.isEmpty() || !t.computed) return t.multiValued;

  if (t.accountState) {
    // Without a value of its own, an account's object shows the account's state.
    if (!e_.hasAccount) return t.multiValued;
    if (t.kind == Computed::SamAccountType) out << world::samAccountType(e_.group, e_.localGroup, e_.flags);
    else if (e_.group) return t.multiValued;
    else if (t.kind == Computed::PwdLastSet) out << qlonglong(world::fileTimeOfSeconds(e_.passwordExpired ? 0 : e_.passwordSet));
    else if (e_.lastLogon > 0) out << qlonglong(world::fileTimeOfSeconds(e_.lastLogon));   // none when never logged on
    return t.multiValued;
  }
  switch (t.kind) {
    case Computed::Dn: out << e_.dn; break;
    case Computed::AdsPath: out << adsi::ldapPath(server_, e_.dn); break;   // a "/" inside the DN written "\/"
    case Computed::Name:
    case Computed::RdnType: {
      // The world keeps DNs well formed: the first relative name is all that is read.
      adsi::Rdn parsed;
      QStringView type, value;
      if (firstRdn(e_.dn, parsed, type, value) && (t.kind == Computed::Name || type.compare(attr, Qt::CaseInsensitive) == 0))
        out << value.toString();
      break;
    }
    case Computed::Category: out << QStringLiteral("CN=%1,%2").arg(categoryOfClass(e_.objectClass), d_.schemaDn); break;
    case Computed::Guid:
      if (const QByteArray b = guidBytes(e_.guid); !b.isEmpty()) out << b;
      break;
    case Computed::Sid:
      if (e_.hasAccount) {
        const QString sid = e_.builtin ? QStringLiteral("S-1-5-32-%1").arg(e_.rid) : QStringLiteral("%1-%2").arg(d_.sid).arg(e_.rid);
        if (const QByteArray b = sidBytes(sid); !b.isEmpty()) out << b;
      } else if (e_.id == d_.rootId) {
        if (const QByteArray b = sidBytes(d_.sid); !b.isEmpty()) out << b;
      }
      break;
    case Computed::CanonicalName: out << canonicalName(e_, d_); break;
    case Computed::Created:
    case Computed::Changed:
      if (const qint64 at = t.kind == Computed::Created ? e_.created : e_.changed; at > 0) out << QDateTime::fromSecsSinceEpoch(at, Qt::UTC);
      break;
    case Computed::Member:
      for (const QString& dn : e_.members) out << dn;
      break;
    case Computed::MemberOf:
      for (const QString& dn : e_.memberOf) out << dn;
      break;
    case Computed::InstanceType: out << qint32(4); break;   // a writable object of this naming context
    case Computed::MixedDomain:
      if (e_.id == d_.rootId) out << world::ntMixedDomain(d_.mode);
      break;
    case Computed::BehaviorVersion:
      if (e_.id != d_.rootId) break;
      if (const qint32 v = world::behaviorVersion(d_.mode); v >= 0) out << v;
      break;
    case Computed::PrimaryGroupToken:
      if (e_.group) out << qint32(e_.rid);
      break;
    case Computed::GroupType:
      // A group of the account database: a security group of its scope, as
      // the directory object of the account shows it.
      if (e_.hasAccount && e_.group) out << qint32(quint32(e_.localGroup ? (e_.builtin ? 0x5 : 0x4) : 0x2) | 0x80000000u);
      break;
    case Computed::None:
    case Computed::SamAccountType:
    case Computed::PwdLastSet:
    case Computed::LastLogon: break;
  }
  return t.multiValued;
}

bool EntryView::hasCategory(QStringView category) const {
  bool stored = false;
  for (const auto& [name, value] : e_.attrs) {
    if (name.compare(QLatin1String("objectCategory"), Qt::CaseInsensitive) != 0) continue;
    if (categoryNamed(value.toString()).compare(category, Qt::CaseInsensitive) == 0) return true;
    stored = true;
  }
  // Without a value of its own an object has the category of its class.
  return !stored && categoryOfClass(e_.objectClass).compare(category, Qt::CaseInsensitive) == 0;
}

QVariant EntryView::column(QStringView attr) const {
  // Read into one list kept for the thread: most columns answer a single value.
  thread_local QVariantList v;
  const bool multiValued = valuesInto(attr, v);
  if (v.isEmpty()) return QVariant::fromValue(nullptr);
  if (v.size() > 1 || multiValued) return QVariantList(v.cbegin(), v.cend());
  return v.front();
}

}  // namespace platform::ado
