#include "platform/ado/direntry_p.h"

#include "platform/ado/ldapfilter_p.h"
#include "platform/security/sid.h"
#include "platform/world/accountattrs.h"

#include <QDateTime>
#include <QUuid>

#include <algorithm>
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

// A stored value as the directory types it.
QVariant typed(QStringView attr, const QVariant& v) {
  switch (v.typeId()) {
    case QMetaType::LongLong: {
      const qint64 n = v.toLongLong();
      if (isLargeInteger(attr) || n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        return QVariant(qlonglong(n));
      return QVariant(qint32(n));
    }
    case QMetaType::QString:
      if (isBooleanAttribute(attr)) {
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

// The RDNs of a DN, escapes kept, outermost last.
std::vector<QStringView> rdns(QStringView dn) {
  std::vector<QStringView> out;
  qsizetype start = 0;
  for (qsizetype i = 0; i < dn.size(); ++i) {
    if (dn[i] == QLatin1Char('\\')) {
      ++i;
    } else if (dn[i] == QLatin1Char(',')) {
      out.push_back(dn.mid(start, i - start).trimmed());
      start = i + 1;
    }
  }
  if (start < dn.size()) out.push_back(dn.mid(start).trimmed());
  return out;
}

QString unescapeRdnValue(QStringView v) {
  QByteArray out;
  qsizetype run = 0;   // start of the text not yet copied
  for (qsizetype i = 0; i + 1 < v.size(); ++i) {
    if (v[i] != QLatin1Char('\\')) continue;
    out += v.mid(run, i - run).toUtf8();
    const int hi = hexDigit(v[i + 1]);
    const int lo = i + 2 < v.size() ? hexDigit(v[i + 2]) : -1;
    if (hi >= 0 && lo >= 0) {
      out += char(hi * 16 + lo);
      i += 2;
      run = i + 1;
    } else {
      run = i + 1;   // the escaped character itself
      ++i;
    }
  }
  out += v.mid(run).toUtf8();
  return QString::fromUtf8(out);
}

QString rdnValue(QStringView rdn) {
  const qsizetype eq = rdn.indexOf(QLatin1Char('='));
  return unescapeRdnValue(eq < 0 ? rdn : rdn.mid(eq + 1));
}

QString rdnType(QStringView rdn) {
  const qsizetype eq = rdn.indexOf(QLatin1Char('='));
  return eq < 0 ? QString() : rdn.left(eq).trimmed().toString();
}

// "corp.example.test/Staff/East/Ann": the domain's DNS name, then the RDN
// values below the domain from the top.
QString canonicalName(const DirEntry& e, const DomainInfo& d) {
  const std::vector<QStringView> all = rdns(e.dn);
  const qsizetype below = qsizetype(all.size()) - qsizetype(rdns(d.dn).size());
  QString out = d.dns + QLatin1Char('/');
  for (qsizetype i = below - 1; i >= 0; --i) {
    out += rdnValue(all[size_t(i)]).replace(QLatin1Char('/'), QLatin1String("\\/"));
    if (i > 0) out += QLatin1Char('/');
  }
  return out;
}

int accountAttributeIndex(QStringView attr) {
  for (size_t i = 0; i < std::size(world::kAccountAttributes); ++i)
    if (attr.compare(QLatin1String(world::kAccountAttributes[i].attribute), Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

QVariant accountValue(QStringView attr, const QVariant& v) {
  if (attr.compare(QLatin1String("accountExpires"), Qt::CaseInsensitive) == 0) return accountExpires(v.toLongLong());
  if (v.isNull()) return {};
  if (v.typeId() == QMetaType::QString && v.toString().isEmpty()) return {};
  return typed(attr, v);
}

}  // namespace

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
                    "objectSid", "canonicalName", "whenCreated", "whenChanged", "primaryGroupToken"});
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
  const std::vector<QStringView> r = rdns(dn);
  return r.empty() ? QString() : rdnValue(r.front());
}

QString firstRdnType(QStringView dn) {
  const std::vector<QStringView> r = rdns(dn);
  return r.empty() ? QString() : rdnType(r.front());
}

std::vector<std::pair<QString, QString>> rdnsOf(QStringView dn) {
  std::vector<std::pair<QString, QString>> out;
  for (const QStringView r : rdns(dn)) out.emplace_back(rdnType(r), rdnValue(r));
  return out;
}

QString normalizedDn(const QString& dn) {
  QStringList parts;
  for (const QStringView r : rdns(dn)) {
    const qsizetype eq = r.indexOf(QLatin1Char('='));
    parts << (eq < 0 ? r.toString() : r.left(eq).trimmed().toString() + QLatin1Char('=') + r.mid(eq + 1).trimmed().toString());
  }
  return parts.join(QLatin1Char(','));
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
  if (e_.hasAccount) {
    const int i = accountAttributeIndex(attr);
    if (i >= 0) {
      if (e_.group && !groupHas(attr)) return out;
      const QVariant v = accountValue(attr, e_.accountValues[size_t(i)]);
      if (v.isValid()) out << v;
      return out;
    }
  }
  for (const auto& [name, value] : e_.attrs)
    if (attr.compare(name, Qt::CaseInsensitive) == 0) out << typed(attr, value);
  if (!out.isEmpty() || !isComputedAttribute(attr)) return out;

  auto is = [&](const char* n) { return attr.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
  if (is("distinguishedName")) {
    out << e_.dn;
  } else if (is("ADsPath")) {
    out << (server_.isEmpty() ? QStringLiteral("LDAP://") + e_.dn : QStringLiteral("LDAP://%1/%2").arg(server_, e_.dn));
  } else if (is("name")) {
    out << firstRdnValue(e_.dn);
  } else if (is("cn") || is("ou") || is("dc")) {
    if (firstRdnType(e_.dn).compare(attr, Qt::CaseInsensitive) == 0) out << firstRdnValue(e_.dn);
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
    out << QDateTime::fromSecsSinceEpoch(is("whenCreated") ? e_.created : e_.changed, Qt::UTC);
  } else if (is("primaryGroupToken")) {
    if (e_.group) out << qint32(e_.rid);
  }
  return out;
}

QVariant EntryView::column(QStringView attr) const {
  QVariantList v = values(attr);
  if (v.isEmpty()) return QVariant::fromValue(nullptr);
  if (v.size() > 1 || isMultiValued(attr)) return v;
  return v.front();
}

}  // namespace platform::ado
