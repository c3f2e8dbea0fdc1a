#include "platform/ado/dirquerystore_p.h"

#include "platform/world/accountattrs_p.h"
#include "platform/world/accountobject_p.h"
#include "platform/world/db.h"
#include "platform/world/dirlookup_p.h"
#include "platform/world/internal.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <iterator>

namespace platform::ado {

namespace {

using world::Db;
using world::Stmt;

Db& db() { return world::db(); }

bool withinDn(const QString& dn, const QString& root) {
  return dn.compare(root, Qt::CaseInsensitive) == 0 || dn.endsWith(QLatin1Char(',') + root, Qt::CaseInsensitive);
}

std::vector<qint64> ids(Stmt& s) {
  std::vector<qint64> out;
  while (s.step()) out.push_back(s.integer(0));
  return out;
}

// Ids look-ups found, in order and without repeats. Each look-up mostly
// finds its ids in order: a few such runs are merged instead of sorted.
void sortUnique(std::vector<qint64>& v) {
  constexpr size_t kMergedRuns = 8;
  std::vector<size_t> runEnds;
  for (size_t i = 1; i < v.size() && runEnds.size() < kMergedRuns; ++i)
    if (v[i] < v[i - 1]) runEnds.push_back(i);
  if (runEnds.size() < kMergedRuns) {
    runEnds.push_back(v.size());
    for (size_t r = 1; r < runEnds.size(); ++r)
      std::inplace_merge(v.begin(), v.begin() + qsizetype(runEnds[r - 1]), v.begin() + qsizetype(runEnds[r]));
  } else {
    std::sort(v.begin(), v.end());
  }
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

// A domain of the world by a column's value.
bool readDomain(const char* sql, const QString& key, DomainInfo& d) {
  Stmt s(db(), sql);
  s.bind(1, key);
  if (!s.step()) return false;
  d.id = s.integer(0);
  d.netbios = s.text(1);
  d.dns = s.text(2);
  d.dn = s.text(3);
  d.sid = s.text(4);
  d.mode = s.integer(6);
  const QString forest = s.text(5).isEmpty() ? d.dns : s.text(5);
  d.schemaDn = QStringLiteral("CN=Schema,CN=Configuration,") + dnOfDnsName(forest);
  return true;
}

constexpr const char kDomainColumns[] = "SELECT id, netbios, dns, dn, sid, forest, mode FROM domains WHERE kind = 'ad' AND ";

QString domainSql(const char* where) { return QString::fromLatin1(kDomainColumns) + QString::fromLatin1(where); }

// The directory domain a server name stands for: a domain named by its DNS
// or NetBIOS name, or the domain a reachable controller serves.
HRESULT domainOfServer(const QString& server, DomainInfo& d, QString* error) {
  if (readDomain(domainSql("(dns = ?1 OR netbios = ?1)").toUtf8().constData(), server, d)) return S_OK;
  QString computer = world::bareName(server);
  if (computer.contains(QLatin1Char('.'))) {
    Stmt s(db(), "SELECT name FROM computers WHERE dns = ?1");
    s.bind(1, computer);
    if (s.step()) computer = s.text(0);
  }
  world::Target target;
  const Status st = world::reach(computer, "DirectorySearch", target);
  if (st == ERROR_ACCESS_DENIED) {
    if (error) *error = QStringLiteral("%1 refuses the search").arg(server);
    return HRESULT_ACCESS_DENIED;
  }
  if (st != NERR_Success) {
    if (error) *error = QStringLiteral("The server %1 is not operational").arg(server);
    return HRESULT_SERVER_NOT_OPERATIONAL;
  }
  Stmt c(db(), "SELECT domain FROM computers WHERE id = ?1 AND productType = 2");
  c.bind(1, world::rowId(target));
  if (!c.step() || !readDomain(domainSql("netbios = ?1").toUtf8().constData(), c.text(0), d)) {
    if (error) *error = QStringLiteral("%1 is not a directory server").arg(server);
    return HRESULT_SERVER_NOT_OPERATIONAL;
  }
  return S_OK;
}

// The directory domain whose naming context holds dn (the innermost one).
bool domainOfDn(const QString& dn, DomainInfo& d) {
  Stmt s(db(), kDomainColumns + QByteArray("1"));
  qsizetype best = -1;
  while (s.step()) {
    const QString domainDn = s.text(3);
    if (domainDn.isEmpty() || !withinDn(dn, normalizedDn(domainDn)) || domainDn.size() <= best) continue;
    best = domainDn.size();
    readDomain(domainSql("id = ?1").toUtf8().constData(), s.text(0), d);
  }
  return best >= 0;
}

// A range [lo, hi) of texts that holds every text starting with prefix,
// compared as the index compares (ASCII letters folded to lower case).
std::pair<QString, QString> prefixRange(const QString& prefix) {
  QString lo = prefix.toLower();
  QString hi = lo;
  hi.back() = QChar(hi.back().unicode() + 1);
  return {lo, hi};
}

std::vector<qint64> valueIds(const QString& attr, const QString& text, bool prefix) {
  // The table compares names and values without regard to case.
  static const QByteArray kRange = "SELECT objectId FROM dirlookup WHERE name = ?1 AND value >= ?2 AND value < ?3";
  static const QByteArray kEqual = "SELECT objectId FROM dirlookup WHERE name = ?1 AND value = ?2";
  if (prefix) {
    const auto [lo, hi] = prefixRange(text);
    Stmt s(db(), kRange.constData());
    s.bind(1, attr).bind(2, lo).bind(3, hi);
    return ids(s);
  }
  Stmt s(db(), kEqual.constData());
  s.bind(1, attr).bind(2, text);
  std::vector<qint64> out = ids(s);
  // Numbers are stored as numbers.
  bool isNumber = false;
  const qint64 n = text.toLongLong(&isNumber);
  if (isNumber) {
    s.reset();
    s.bind(1, attr).bind(2, n);
    for (qint64 id : ids(s)) out.push_back(id);
  }
  return out;
}

std::vector<qint64> rdnIds(const IndexLookup& l) {
  // cn names the RDN type; name any of the usual ones.
  const QStringList types = l.attr.compare(QLatin1String("cn"), Qt::CaseInsensitive) == 0
                                ? QStringList{QStringLiteral("CN")}
                                : QStringList{QStringLiteral("CN"), QStringLiteral("OU"), QStringLiteral("DC"),
                                              QStringLiteral("O"), QStringLiteral("L")};
  std::vector<qint64> out;
  Stmt s(db(), "SELECT id FROM dirobjects WHERE (dn >= ?1 AND dn < ?2) OR dn = ?3");
  for (const QString& type : types) {
    const QString rdn = type + QLatin1Char('=') + l.text;
    const auto [lo, hi] = prefixRange(l.prefix ? rdn : rdn + QLatin1Char(','));
    s.bind(1, lo).bind(2, hi).bind(3, rdn);
    for (qint64 id : ids(s)) out.push_back(id);
    s.reset();
  }
  return out;
}

std::vector<qint64> accountIds(const SearchBase& base, const IndexLookup& l) {
  if (l.prefix) {
    const auto [lo, hi] = prefixRange(l.text);
    Stmt s(db(), "SELECT d.id FROM accounts a JOIN dirobjects d ON d.accountId = a.id "
                 "WHERE a.samId = ?1 AND a.name >= ?2 AND a.name < ?3");
    s.bind(1, base.samId).bind(2, lo).bind(3, hi);
    return ids(s);
  }
  Stmt s(db(), "SELECT d.id FROM accounts a JOIN dirobjects d ON d.accountId = a.id WHERE a.samId = ?1 AND a.name = ?2");
  s.bind(1, base.samId).bind(2, l.text);
  return ids(s);
}

std::vector<qint64> categoryIds(const SearchBase& base, const QString& category) {
  std::vector<qint64> out;
  {
    Stmt s(db(), "SELECT id FROM dirobjects WHERE domainId = ?1 AND objectClass = ?2");
    for (const QString& cls : classesOfCategory(category)) {
      s.bind(1, base.domain.id).bind(2, cls);
      for (qint64 id : ids(s)) out.push_back(id);
      s.reset();
    }
  }
  // Objects that carry their category themselves.
  for (qint64 id : valueIds(QStringLiteral("objectCategory"), QStringLiteral("CN=") + category + QLatin1Char(','), true))
    out.push_back(id);
  return out;
}

// The SID an object's account holds (the domain's own for the domain object,
// the one its name spells for a foreign principal); "" for none.
QString sidOfObject(const QString& dn) {
  Stmt s(db(), "SELECT CASE WHEN a.builtin THEN 'S-1-5-32-' || a.rid ELSE dm.sid || '-' || a.rid END "
               "FROM dirobjects o JOIN accounts a ON a.id = o.accountId JOIN sams m ON m.id = a.samId "
               "JOIN domains dm ON dm.id = m.domainId WHERE o.dn = ?1");
  s.bind(1, normalizedDn(dn));
  if (s.step()) return s.text(0);
  const QString rdn = firstRdnValue(dn);
  return rdn.startsWith(QLatin1String("S-1-"), Qt::CaseInsensitive) ? rdn : QString();
}

// The groups whose members hold the account of the object named dn.
std::vector<qint64> groupIdsOf(const QString& dn) {
  const QString sid = sidOfObject(dn);
  if (sid.isEmpty()) return {};
  Stmt s(db(), "SELECT g.id FROM members m JOIN dirobjects g ON g.accountId = m.groupId WHERE m.sid = ?1");
  s.bind(1, sid);
  return ids(s);
}

// The objects of the members of the group named dn.
std::vector<qint64> memberIdsOf(const QString& dn) {
  Stmt s(db(), "SELECT m.sid FROM dirobjects g JOIN members m ON m.groupId = g.accountId WHERE g.dn = ?1");
  s.bind(1, normalizedDn(dn));
  QStringList sids;
  while (s.step()) sids << s.text(0);
  std::vector<qint64> out;
  for (const world::SidObject& o : world::objectsOfSids(db(), sids))
    if (o.id) out.push_back(o.id);
  return out;
}

// The object whose account (or, for the domain's SID, whose domain) holds sid.
std::vector<qint64> sidIds(const SearchBase& base, const QString& sid) {
  if (sid.compare(base.domain.sid, Qt::CaseInsensitive) == 0) return {base.domain.rootId};
  std::vector<qint64> out;
  for (const world::SidObject& o : world::objectsOfSids(db(), {sid}))
    if (o.id) out.push_back(o.id);
  return out;
}

// The objects one of whose names holds all of runs, and those with a name
// the runs cannot stand for (the empty run). Each run's objects come in id
// order; the shortest lists are intersected first.
std::vector<qint64> nameRunIds(const std::vector<QString>& runs) {
  Stmt s(db(), "SELECT objectId FROM dirgrams WHERE gram = ?1");
  const auto objectsOf = [&](const QString& run) {
    s.reset();
    s.bind(1, run);
    return ids(s);
  };
  std::vector<std::vector<qint64>> lists;
  for (const QString& run : runs) lists.push_back(objectsOf(run));
  std::sort(lists.begin(), lists.end(), [](const auto& a, const auto& b) { return a.size() < b.size(); });
  std::vector<qint64> out = lists.empty() ? std::vector<qint64>() : std::move(lists.front());
  for (size_t i = 1; i < lists.size() && !out.empty(); ++i) {
    std::vector<qint64> both;
    std::set_intersection(out.begin(), out.end(), lists[i].begin(), lists[i].end(), std::back_inserter(both));
    out = std::move(both);
  }
  for (const qint64 id : objectsOf(QStringLiteral(""))) out.push_back(id);
  return out;
}

// The objects whose account's control bits hold all of bits (any of them),
// and the domain's objects without an account, whose own values are read.
std::vector<qint64> accountBitIds(const SearchBase& base, const IndexLookup& l) {
  // A negative 32-bit value is the same bits as its unsigned spelling.
  Stmt s(db(), l.prefix ? "SELECT d.id FROM accounts a CROSS JOIN dirobjects d ON d.accountId = a.id "
                          "WHERE (CASE WHEN a.flags < 0 AND a.flags >= -2147483648 THEN a.flags & 4294967295 ELSE a.flags END) & ?1 <> 0"
                        : "SELECT d.id FROM accounts a CROSS JOIN dirobjects d ON d.accountId = a.id "
                          "WHERE (CASE WHEN a.flags < 0 AND a.flags >= -2147483648 THEN a.flags & 4294967295 ELSE a.flags END) & ?1 = ?1");
  s.bind(1, qint64(l.bits));
  std::vector<qint64> out = ids(s);
  Stmt other(db(), "SELECT id FROM dirobjects WHERE accountId IS NULL AND domainId = ?1");
  other.bind(1, base.domain.id);
  for (const qint64 id : ids(other)) out.push_back(id);
  return out;
}

// Whether an object may store a value of attr.
bool anyValueOf(const QString& attr) {
  Stmt s(db(), "SELECT 1 FROM dirattrnames WHERE name = ?1");
  s.bind(1, attr);
  return s.step();
}

// Texts that repeat, each kept once: an equal text is answered by the kept
// one. Only the first few texts are kept.
class SharedTexts {
public:
  QString shared(const QString& text) {
    for (const Kept& k : kept_)
      if (k.text == text) return k.text;
    keep(text.toUtf8(), text);
    return text;
  }
  // The text of a column: a kept one is found by its stored bytes, without
  // converting them.
  QString shared(const Stmt& s, int column) {
    if (s.type(column) != SQLITE_TEXT) return s.text(column);
    const QByteArrayView utf8 = s.bytesInPlace(column);
    for (const Kept& k : kept_)
      if (k.utf8 == utf8) return k.text;
    const QString text = QString::fromUtf8(utf8);
    keep(utf8.toByteArray(), text);
    return text;
  }

private:
  struct Kept {
    QByteArray utf8;
    QString text;
  };
  void keep(QByteArray utf8, const QString& text) {
    if (kept_.size() < kKept) kept_.push_back({std::move(utf8), text});
  }
  static constexpr size_t kKept = 64;
  std::vector<Kept> kept_;
};

// A DN look-up: a DN the index can compare is gathered into dns, to be
// looked up after the others; one it cannot (letters beyond ASCII, whose
// case it does not fold) finds the objects whose DN starts as its plain
// part does, or, with none, every object of the domain.
std::vector<qint64> dnIds(const SearchBase& base, const QString& dn, QStringList& dns) {
  const QString normal = normalizedDn(dn);
  const qsizetype plain = std::find_if(normal.begin(), normal.end(), [](QChar c) { return c.unicode() >= 128 || c.unicode() == 0; }) -
                          normal.begin();
  if (plain == normal.size()) {
    dns << normal;
    return {};
  }
  if (plain == 0) return idsInScope(base, Scope::Subtree);
  const auto [lo, hi] = prefixRange(normal.left(plain));
  Stmt s(db(), "SELECT id FROM dirobjects WHERE dn >= ?1 AND dn < ?2");
  s.bind(1, lo).bind(2, hi);
  return ids(s);
}

QByteArray jsonIds(std::span<const qint64> ids) {
  QByteArray out = "[";
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i) out += ',';
    out += QByteArray::number(ids[i]);
  }
  return out + ']';
}

// The account-backed attributes among attrs, as their indexes in kAccountAttributes.
std::vector<int> accountAttributesOf(const QStringList& attrs) {
  std::vector<int> out;
  for (int i = 0; i < int(std::size(world::kAccountAttributes)); ++i)
    if (attrs.contains(QLatin1String(world::kAccountAttributes[i].attribute), Qt::CaseInsensitive)) out.push_back(i);
  return out;
}

// Whether a search of attrs needs the linked account's row: for its values
// (accountAttributes), its state (withState), or its kind, RID and built-in
// mark, which objectSid, primaryGroupToken and groupType show. Without it the
// rows of the objects are all that is read, and an object has an account
// when it names one (the world removes the link with the account).
bool needsAccountRow(const QStringList& attrs, const std::vector<int>& accountAttributes, bool withState) {
  if (!accountAttributes.empty() || withState) return true;
  return std::any_of(attrs.begin(), attrs.end(), [](const QString& a) {
    return a.compare(QLatin1String("objectSid"), Qt::CaseInsensitive) == 0 ||
           a.compare(QLatin1String("primaryGroupToken"), Qt::CaseInsensitive) == 0 ||
           a.compare(QLatin1String("groupType"), Qt::CaseInsensitive) == 0;
  });
}

// The objects' rows with the account columns given: those with ids ?1 to ?2
// in id order (range), or those of the id list ?1. Without the account's row
// its columns read as the link and nulls.
QByteArray entrySql(const std::vector<int>& accountAttributes, bool withState, bool withAccount, bool range) {
  if (!withAccount)
    return QByteArray("SELECT d.id, d.parentId, d.domainId, d.dn, d.objectClass, d.guid, d.created, d.changed, "
                      "d.accountId, NULL, NULL, NULL") +
           (range ? " FROM dirobjects d WHERE d.id BETWEEN ?1 AND ?2 ORDER BY d.id"
                  : " FROM json_each(?1) j JOIN dirobjects d ON d.id = j.value");
  QByteArray sql = "SELECT d.id, d.parentId, d.domainId, d.dn, d.objectClass, d.guid, d.created, d.changed, "
                   "a.id, a.kind, a.rid, a.builtin";
  for (const int i : accountAttributes) sql += ", a." + QByteArray(world::kAccountAttributes[i].column);
  if (withState) sql += ", a.flags, a.passwordSet, a.passwordExpired, a.lastLogon";
  return sql + (range ? " FROM dirobjects d LEFT JOIN accounts a ON a.id = d.accountId WHERE d.id BETWEEN ?1 AND ?2 ORDER BY d.id"
                      : " FROM json_each(?1) j JOIN dirobjects d ON d.id = j.value LEFT JOIN accounts a ON a.id = d.accountId");
}

// The ids of entries' objects that are accounts, as the list json_each reads.
QString accountObjectIds(const std::vector<DirEntry>& entries) {
  std::vector<qint64> withAccount;
  for (const DirEntry& e : entries)
    if (e.hasAccount) withAccount.push_back(e.id);
  return withAccount.empty() ? QString() : QString::fromLatin1(jsonIds(withAccount));
}

// The DNs of the groups' members, in the order they joined; a member that is
// no account of a directory domain is named as a foreign principal.
void readMembers(std::vector<DirEntry>& entries, const QHash<qint64, size_t>& at) {
  const QString list = accountObjectIds(entries);
  if (list.isEmpty()) return;
  Stmt s(db(), "SELECT o.id, m.sid, dm.dn FROM json_each(?1) j JOIN dirobjects o ON o.id = j.value "
               "JOIN members m ON m.groupId = o.accountId JOIN domains dm ON dm.id = o.domainId ORDER BY o.id, m.rowid");
  s.bind(1, list);
  std::vector<std::pair<size_t, QString>> owners;   // entry, the domain's DN
  QStringList sids;
  while (s.step()) {
    owners.emplace_back(at.value(s.integer(0)), s.text(2));
    sids << s.text(1);
  }
  const std::vector<world::SidObject> objects = world::objectsOfSids(db(), sids);
  for (size_t i = 0; i < objects.size(); ++i) {
    const auto& [entry, domainDn] = owners[i];
    entries[entry].members.push_back(objects[i].id ? objects[i].dn
                                                   : QStringLiteral("CN=%1,CN=ForeignSecurityPrincipals,%2").arg(sids[qsizetype(i)], domainDn));
  }
}

// The DNs of the directory groups each account is a member of.
void readMemberOf(std::vector<DirEntry>& entries, const QHash<qint64, size_t>& at) {
  const QString list = accountObjectIds(entries);
  if (list.isEmpty()) return;
  Stmt s(db(), "SELECT o.id, g.dn FROM json_each(?1) j JOIN dirobjects o ON o.id = j.value "
               "JOIN accounts a ON a.id = o.accountId JOIN sams sm ON sm.id = a.samId JOIN domains dm ON dm.id = sm.domainId "
               "JOIN members m ON m.sid = CASE WHEN a.builtin THEN 'S-1-5-32-' || a.rid ELSE dm.sid || '-' || a.rid END "
               "JOIN dirobjects g ON g.accountId = m.groupId ORDER BY o.id, g.id");
  s.bind(1, list);
  while (s.step()) entries[at.value(s.integer(0))].memberOf.push_back(s.text(1));
}

}  // namespace

bool isLookupAttribute(QStringView attr) {
  for (const char* name : world::kLookupAttributes)
    if (attr.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

const QByteArray& lookupAttributeList() {
  static const QByteArray list = [] {
    QByteArrayList quoted;
    for (const char* name : world::kLookupAttributes) quoted << "'" + QByteArray(name) + "'";
    return "(" + quoted.join(", ") + ")";
  }();
  return list;
}

HRESULT findSearchBase(const QString& server, const QString& dn, SearchBase& out, QString* error) {
  out = SearchBase();
  if (!world::isOpen()) {
    if (error) *error = QStringLiteral("No directory is open");
    return HRESULT_SERVER_NOT_OPERATIONAL;
  }
  const QString wanted = normalizedDn(dn);
  world::ReadTransaction read(db());
  if (server.isEmpty()) {
    if (wanted.isEmpty() || !domainOfDn(wanted, out.domain)) {
      if (error) *error = QStringLiteral("No directory server holds %1").arg(dn);
      return HRESULT_SERVER_NOT_OPERATIONAL;
    }
  } else if (const HRESULT hr = domainOfServer(server, out.domain, error); hr != S_OK) {
    return hr;
  }
  const QString domainDn = normalizedDn(out.domain.dn);
  const QString target = wanted.isEmpty() ? domainDn : wanted;
  if (!withinDn(target, domainDn)) {
    if (error) *error = QStringLiteral("%1 is not in the directory of %2").arg(dn, out.domain.dns);
    return HRESULT_NO_SUCH_OBJECT;
  }
  Stmt s(db(), "SELECT d.id, d.dn, (SELECT id FROM sams WHERE domainId = d.domainId) FROM dirobjects d "
               "WHERE d.dn = ?1 AND d.domainId = ?2");
  s.bind(1, target).bind(2, out.domain.id);
  if (!s.step()) {
    if (error) *error = QStringLiteral("There is no such object on the server: %1").arg(target);
    return HRESULT_NO_SUCH_OBJECT;
  }
  out.objectId = s.integer(0);
  out.dn = s.text(1);
  out.samId = s.integer(2);
  Stmt r(db(), "SELECT id FROM dirobjects WHERE dn = ?1");
  r.bind(1, out.domain.dn);
  if (r.step()) out.domain.rootId = r.integer(0);
  out.isDomainRoot = out.objectId == out.domain.rootId;
  return S_OK;
}

std::vector<qint64> idsInScope(const SearchBase& base, Scope scope, const std::optional<IndexLookup>& holding) {
  std::vector<qint64> out;
  // The value test, on ?2 and ?3, of the object named d.id.
  const QByteArray holds = holding ? " AND EXISTS (SELECT 1 FROM dirattrs t WHERE t.objectId = d.id AND t.name = ?2 AND "
                                     "t.value = ?3 COLLATE NOCASE)"
                                   : "";
  const auto run = [&](const QByteArray& sql, qint64 id) {
    Stmt s(db(), sql.constData());
    s.bind(1, id);
    if (holding) s.bind(2, holding->attr).bind(3, holding->text);
    out = ids(s);
  };
  switch (scope) {
    case Scope::Base:
      out.push_back(base.objectId);
      break;
    case Scope::OneLevel:
      run("SELECT d.id FROM dirobjects d WHERE d.parentId = ?1" + holds, base.objectId);
      break;
    case Scope::Subtree:
      if (base.isDomainRoot)
        run("SELECT d.id FROM dirobjects d WHERE d.domainId = ?1" + holds, base.domain.id);
      else
        run("WITH RECURSIVE below(id) AS (SELECT ?1 UNION ALL SELECT c.id FROM dirobjects c JOIN below ON c.parentId = below.id) "
            "SELECT d.id FROM below d WHERE 1" + holds,
            base.objectId);
      break;
  }
  sortUnique(out);
  return out;
}

std::vector<qint64> idsOfAny(const SearchBase& base, const std::vector<IndexLookup>& lookups) {
  std::vector<qint64> out;
  const auto take = [&](const std::vector<qint64>& found) { out.insert(out.end(), found.begin(), found.end()); };
  QStringList dns;
  world::ReadTransaction read(db());
  for (const IndexLookup& l : lookups) {
    switch (l.kind) {
      case IndexLookup::Dn: take(dnIds(base, l.text, dns)); break;
      case IndexLookup::Rdn: take(rdnIds(l)); break;
      case IndexLookup::AccountName: take(accountIds(base, l)); break;
      case IndexLookup::Value: take(valueIds(l.attr, l.text, l.prefix)); break;
      case IndexLookup::Category: take(categoryIds(base, l.text)); break;
      case IndexLookup::MemberOf: take(memberIdsOf(l.text)); break;
      case IndexLookup::Member: take(groupIdsOf(l.text)); break;
      case IndexLookup::Sid: take(sidIds(base, l.text)); break;
      case IndexLookup::NameRuns: take(nameRunIds(l.runs)); break;
      case IndexLookup::AccountBits: take(accountBitIds(base, l)); break;
    }
  }
  if (!dns.isEmpty()) {
    // One prepared look-up by key for each: cheaper than passing them all as one list to parse.
    Stmt s(db(), "SELECT id FROM dirobjects WHERE dn = ?1");
    for (const QString& dn : dns) {
      s.reset();
      s.bind(1, dn);
      take(ids(s));
    }
  }
  sortUnique(out);
  return out;
}

std::vector<DirEntry> loadEntries(std::span<const qint64> wanted, const QStringList& attrs) {
  std::vector<DirEntry> out;
  if (wanted.empty()) return out;
  out.reserve(wanted.size());
  world::ReadTransaction read(db());
  // Ids close together are read as one range of rows in key order, which
  // needs no sorting; others through the list of ids.
  const bool range = std::is_sorted(wanted.begin(), wanted.end()) && wanted.back() - wanted.front() < qint64(2 * wanted.size());
  const QString list = range ? QString() : QString::fromLatin1(jsonIds(wanted));
  const auto bindIds = [&](Stmt& s) {
    if (range) s.bind(1, wanted.front()).bind(2, wanted.back());
    else s.bind(1, list);
  };
  QHash<qint64, size_t> at;
  at.reserve(qsizetype(wanted.size()));
  // Class names, attribute names and the values of objectClass repeat from
  // object to object: each is kept once.
  SharedTexts classes, attributeNames;
  const bool withGuid = attrs.contains(QLatin1String("objectGUID"), Qt::CaseInsensitive);
  const bool withState = std::any_of(attrs.begin(), attrs.end(), [](const QString& a) { return isAccountStateAttribute(a); });
  {
    // Only the account columns asked for are read.
    const std::vector<int> accountAttributes = accountAttributesOf(attrs);
    const bool withAccount = needsAccountRow(attrs, accountAttributes, withState);
    Stmt s(db(), entrySql(accountAttributes, withState, withAccount, range).constData());
    bindIds(s);
    constexpr int kFirstAccountColumn = 12;
    size_t next = 0;   // in a range: the first wanted id not yet read
    while (s.step()) {
      const qint64 id = s.integer(0);
      if (range) {
        while (next < wanted.size() && wanted[next] < id) ++next;
        if (next == wanted.size() || wanted[next] != id) continue;
      }
      DirEntry e;
      e.id = id;
      e.parentId = s.integer(1);
      e.domainId = s.integer(2);
      e.dn = s.text(3);
      e.objectClass = classes.shared(s, 4);
      if (withGuid) e.guid = s.text(5);
      e.created = s.integer(6);
      e.changed = s.integer(7);
      e.hasAccount = !s.isNull(8);
      if (e.hasAccount && withAccount) {
        const QByteArrayView kind = s.bytesInPlace(9);
        e.group = kind != "user";
        e.localGroup = kind == "local";
        e.rid = s.integer(10);
        e.builtin = s.integer(11) != 0;
        e.accountValues.reserve(accountAttributes.size());
        for (size_t i = 0; i < accountAttributes.size(); ++i)
          e.accountValues.emplace_back(accountAttributes[i], s.value(kFirstAccountColumn + int(i)));
        if (withState) {
          const int at = kFirstAccountColumn + int(accountAttributes.size());
          e.flags = s.integer(at);
          e.passwordSet = s.integer(at + 1);
          e.passwordExpired = s.integer(at + 2) != 0;
          e.lastLogon = s.integer(at + 3);
        }
      }
      at.insert(e.id, out.size());
      out.push_back(std::move(e));
    }
  }
  if (attrs.isEmpty()) return out;
  if (attrs.contains(QLatin1String("member"), Qt::CaseInsensitive)) readMembers(out, at);
  if (attrs.contains(QLatin1String("memberOf"), Qt::CaseInsensitive)) readMemberOf(out, at);
  // The stored values of each attribute asked for, read by key for the
  // objects that may hold one: none when the world stores no value of the
  // attribute, and no account's object for an account-backed attribute,
  // whose values are the account's.
  // The rows come in no particular order: each object's values are put in
  // their stored order here, which costs less than having SQLite sort them.
  Stmt s(db(), "SELECT t.objectId, t.ord, t.value FROM json_each(?1) j CROSS JOIN dirattrs t ON t.objectId = j.value AND t.name = ?2");
  struct Stored {
    size_t entry;
    qint64 ord;
    QVariant value;
  };
  std::vector<Stored> rows;
  QStringList named;
  for (const QString& name : attrs) {
    if (named.contains(name, Qt::CaseInsensitive) || !anyValueOf(name)) continue;
    named << name;
    const bool accountBacked = isAccountAttribute(name);
    std::vector<qint64> holders;
    for (const DirEntry& e : out)
      if (!(accountBacked && e.hasAccount)) holders.push_back(e.id);
    if (holders.empty()) continue;
    const QString shared = attributeNames.shared(name);
    const bool isClass = name.compare(QLatin1String("objectClass"), Qt::CaseInsensitive) == 0;
    s.reset();
    s.bind(1, QString::fromLatin1(jsonIds(holders))).bind(2, name);
    rows.clear();
    while (s.step()) {
      const auto it = at.constFind(s.integer(0));
      if (it != at.constEnd()) rows.push_back({*it, s.integer(1), isClass && s.type(2) == SQLITE_TEXT ? QVariant(classes.shared(s, 2)) : s.value(2)});
    }
    std::sort(rows.begin(), rows.end(), [](const Stored& a, const Stored& b) { return a.entry != b.entry ? a.entry < b.entry : a.ord < b.ord; });
    for (Stored& r : rows) out[r.entry].attrs.emplace_back(shared, std::move(r.value));
  }
  return out;
}

}  // namespace platform::ado
