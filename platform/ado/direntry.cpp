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

// What the directory knows of an attribute by its name alone.
struct Traits {
  int accountIndex = -1;   // in kAccountAttributes
  bool groupHas = false, multiValued = false, computed = false, boolean = false, largeInteger = false;
  bool accountState = false, time = false;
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

// A "/" inside a part of a canonical name is written "\/".
QString escapedSlashes(const QString& value) {
  if (!value.contains(QLatin1Char('/'))) return value;
  return QString(value).replace(QLatin1Char('/'), QLatin1String("\\/"));
}

// "corp.example.test/Staff/East/Ann": the domain's DNS name, then the RDN
// values below the domain (domainRdns of them at the end of all) from the top.
QString canonicalName(const QList<adsi::Rdn>& all, qsizetype domainRdns, const QString& dns) {
  QString out = dns + QLatin1Char('/');
  for (qsizetype i = all.size() - domainRdns - 1; i >= 0; --i) {
    out += escapedSlashes(all[i].front().value);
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
  adsi::Rdn first;
  if (!p.wellFormed || p.below < 0 || !adsi::parseFirstRdn(e.dn, first)) return d.dns + QLatin1Char('/');
  const QString value = escapedSlashes(first.front().value);
  QString out;
  out.reserve(p.canonical.size() + 1 + value.size());
  out += p.canonical;
  if (p.below > 0) out += QLatin1Char('/');
  return out += value;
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
  t.computed = isComputedAttribute(attr);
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

bool isComputedAttribute(QStringView a) {
  return inList(a, {"distinguishedName", "ADsPath", "name", "cn", "ou", "dc", "objectCategory", "objectGUID",
                    "objectSid", "canonicalName", "whenCreated", "whenChanged", "primaryGroupToken", "groupType",
                    "member", "memberOf", "instanceType", "msDS-Behavior-Version", "ntMixedDomain", "sAMAccountType",
                    "pwdLastSet", "lastLogon", "lastLogonTimestamp"});
}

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

void EntryView::valuesInto(QStringView attr, QVariantList& out) const {
  out.clear();
  const Traits& t = knownTraits(attr);
  if (e_.hasAccount && t.accountIndex >= 0) {
    if (e_.group && !t.groupHas) return;
    for (const auto& [index, stored] : e_.accountValues) {
      if (index != t.accountIndex) continue;
      const QVariant v = accountValue(t, stored);
      if (v.isValid()) out << v;
      break;
    }
    return;
  }
  for (const auto& [name, value] : e_.attrs)
    if (attr.compare(name, Qt::CaseInsensitive) == 0) out << typed(t, value);
  if (!out.isEmpty() || !t.computed) return;

  auto is = [&](const char* n) { return attr.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
  if (t.accountState) {
    // Without a value of its own, an account's object shows the account's state.
    if (!e_.hasAccount) return;
    if (is("sAMAccountType")) out << world::samAccountType(e_.group, e_.localGroup, e_.flags);
    else if (e_.group) return;
    else if (is("pwdLastSet")) out << qlonglong(world::fileTimeOfSeconds(e_.passwordExpired ? 0 : e_.passwordSet));
    else if (e_.lastLogon > 0) out << qlonglong(world::fileTimeOfSeconds(e_.lastLogon));   // none when never logged on
    return;
  }
  if (is("distinguishedName")) {
    out << e_.dn;
  } else if (is("ADsPath")) {
    out << adsi::ldapPath(server_, e_.dn);  // a "/" inside the DN written "\/"
  } else if (is("name") || is("cn") || is("ou") || is("dc")) {
    // The world keeps DNs well formed: the first relative name is all that is read.
    adsi::Rdn first;
    if (adsi::parseFirstRdn(e_.dn, first) && (is("name") || first.front().type.compare(attr, Qt::CaseInsensitive) == 0))
      out << first.front().value;
  } else if (is("objectCategory")) {
    out << QStringLiteral("CN=%1,%2").arg(categoryOfClass(e_.objectClass), d_.schemaDn);
  } else if (is("objectGUID")) {
    const QByteArray b = guidBytes(e_.guid);
    if (!b.isEmpty()) out << b;
  } else if (is("objectSid")) {
    if (e_.hasAccount) {
      const QString sid = e_.builtin ? QStringLiteral("S-1-5-32-%1").arg(e_.rid) : QStringLiteral("%1-%2").arg(d_.sid).arg(e_.rid);
      const QByteArray b = sidBytes(sid);
      if (!b.isEmpty()) out << b;
    } else if (e_.id == d_.rootId) {
      const QByteArray b = sidBytes(d_.sid);
      if (!b.isEmpty()) out << b;
    }
  } else if (is("canonicalName")) {
    out << canonicalName(e_, d_);
  } else if (is("whenCreated") || is("whenChanged")) {
    const qint64 at = is("whenCreated") ? e_.created : e_.changed;
    if (at > 0) out << QDateTime::fromSecsSinceEpoch(at, Qt::UTC);
  } else if (is("member")) {
    for (const QString& dn : e_.members) out << dn;
  } else if (is("memberOf")) {
    for (const QString& dn : e_.memberOf) out << dn;
  } else if (is("instanceType")) {
    out << qint32(4);   // a writable object of this naming context
  } else if (is("msDS-Behavior-Version") || is("ntMixedDomain")) {
    if (e_.id != d_.rootId) return;
    if (is("ntMixedDomain")) out << world::ntMixedDomain(d_.mode);
    else if (const qint32 v = world::behaviorVersion(d_.mode); v >= 0) out << v;
  } else if (is("primaryGroupToken")) {
    if (e_.group) out << qint32(e_.rid);
  } else if (is("groupType")) {
    // A group of the account database: a security group of its scope, as
    // the directory object of the account shows it.
    if (e_.hasAccount && e_.group) out << qint32(quint32(e_.localGroup ? (e_.builtin ? 0x5 : 0x4) : 0x2) | 0x80000000u);
  }
  return;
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
  valuesInto(attr, v);
  if (v.isEmpty()) return QVariant::fromValue(nullptr);
  if (v.size() > 1 || knownTraits(attr).multiValued) return QVariantList(v.cbegin(), v.cend());
  return v.front();
}

}  // namespace platform::ado
