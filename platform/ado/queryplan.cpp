#include "platform/ado/queryplan_p.h"

#include "platform/ado/direntry_p.h"
#include "platform/ado/dirquerystore_p.h"
#include "platform/adsi/dn.h"

namespace platform::ado {

namespace {

// How many candidates a look-up may give, roughly.
enum Cost { kUnique = 1, kSelective = 2, kBroad = 3, kUnplanned = 4 };

struct Candidates {
  int cost = kUnplanned;
  std::vector<IndexLookup> lookups;
};

bool is(QStringView a, const char* name) { return a.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// The index folds the case of ASCII letters only: other texts are not looked up.
bool foldable(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 128 || c.unicode() == 0) return false;
  return true;
}

IndexLookup indexLookup(IndexLookup::Kind kind, const QString& attr, const QString& text = {}, bool prefix = false) {
  IndexLookup l;
  l.kind = kind;
  l.attr = attr;
  l.text = text;
  l.prefix = prefix;
  return l;
}

Candidates lookup(IndexLookup::Kind kind, const QString& attr, const QString& text, bool prefix, int cost) {
  return {cost, {indexLookup(kind, attr, text, prefix)}};
}

bool isNameRunAttribute(QStringView a) {
  return is(a, "name") || is(a, "cn") || is(a, "sAMAccountName") || is(a, "displayName");
}

// A substring match of a name: the runs of its parts (a part with a
// character beyond ASCII gives none). A plain start of a name other than
// displayName is looked up by that start instead.
Candidates nameSubstrings(const FilterNode& n) {
  if (n.any.empty() && !n.hasFinal && !is(n.attr, "displayName")) return {};
  std::vector<QString> runs;
  const auto add = [&](const QString& part) {
    for (QString& r : nameRuns(part)) runs.push_back(std::move(r));
  };
  add(n.initial);
  for (const QString& part : n.any) add(part);
  add(n.final);
  std::sort(runs.begin(), runs.end());
  runs.erase(std::unique(runs.begin(), runs.end()), runs.end());
  if (runs.empty()) return {};
  IndexLookup l = indexLookup(IndexLookup::NameRuns, n.attr);
  l.runs = std::move(runs);
  return {kSelective, {std::move(l)}};
}

constexpr const char kBitAnd[] = "1.2.840.113556.1.4.803";
constexpr const char kBitOr[] = "1.2.840.113556.1.4.804";

// A bitwise match of userAccountControl: the accounts whose control bits
// match, and the objects without an account, which may hold a value of
// their own.
Candidates accountBits(const FilterNode& n) {
  const bool all = n.rule == QLatin1String(kBitAnd);
  if (!is(n.attr, "userAccountControl") || n.dnAttributes || !(all || n.rule == QLatin1String(kBitOr))) return {};
  bool ok = false;
  qint64 mask = n.text.trimmed().toLongLong(&ok);
  if (!ok) {
    const quint64 u = n.text.trimmed().toULongLong(&ok);
    if (!ok || u > quint64(std::numeric_limits<qint64>::max())) return {};
    mask = qint64(u);
  }
  IndexLookup l = indexLookup(IndexLookup::AccountBits, n.attr, {}, !all);
  // A 32-bit value and its unsigned spelling are the same bits.
  l.bits = mask < 0 && mask >= std::numeric_limits<qint32>::min() ? quint64(mask) & 0xFFFFFFFFu : quint64(mask);
  return {kSelective, {std::move(l)}};
}

Candidates item(const FilterNode& n) {
  if (n.op == FilterOp::Substrings && isNameRunAttribute(n.attr))
    if (Candidates c = nameSubstrings(n); c.cost != kUnplanned) return c;
  if (n.op == FilterOp::Extensible) return accountBits(n);
  const bool equal = n.op == FilterOp::Equal || n.op == FilterOp::Approx;
  const bool prefix = n.op == FilterOp::Substrings && n.hasInitial;
  const QString text = prefix ? n.initial : n.text;
  if (!(equal || prefix) || text.isEmpty()) return {};
  // A DN the index cannot compare is looked up by its plain start.
  if (is(n.attr, "distinguishedName") && equal) return lookup(IndexLookup::Dn, n.attr, text, false, kUnique);
  if (is(n.attr, "objectSid") && equal) {
    const QString sid = sidOfAssertion(n.value);
    return sid.isEmpty() ? Candidates{} : lookup(IndexLookup::Sid, n.attr, sid, false, kUnique);
  }
  if (!foldable(text)) return {};
  if (is(n.attr, "memberOf") && equal) return lookup(IndexLookup::MemberOf, n.attr, text, false, kSelective);
  if (is(n.attr, "member") && equal) return lookup(IndexLookup::Member, n.attr, text, false, kSelective);
  // A short prefix finds many objects.
  const int selective = prefix && text.size() < 3 ? kBroad : kSelective;
  if (is(n.attr, "sAMAccountName"))
    return lookup(IndexLookup::AccountName, n.attr, text, prefix, equal ? kUnique : selective);
  if (is(n.attr, "objectCategory") && equal) {
    const QString category = categoryNamed(text);
    if (category.isEmpty()) return {};
    return lookup(IndexLookup::Category, n.attr, category, false, kBroad);
  }
  if (is(n.attr, "objectClass")) return lookup(IndexLookup::Value, n.attr, text, prefix, kBroad);
  if (is(n.attr, "cn") || is(n.attr, "name")) {
    // The DN spells the value with its escapes: only values that need none are looked up there.
    if (adsi::escapeDnValue(text) != text || (prefix && text.endsWith(QLatin1Char(' ')))) return {};
    Candidates c = lookup(IndexLookup::Rdn, n.attr, text, prefix, selective);
    c.lookups.push_back(indexLookup(IndexLookup::Value, n.attr, text, prefix));
    return c;
  }
  if (isLookupAttribute(n.attr) && !isAccountAttribute(n.attr) && !isComputedAttribute(n.attr))
    return lookup(IndexLookup::Value, n.attr, text, prefix, selective);
  return {};
}

// Filters nest at most kMaxFilterDepth deep.
Candidates plan(const Filter& f, int index) {
  const FilterNode& n = f.nodes[size_t(index)];
  switch (n.op) {
    case FilterOp::And: {
      Candidates best;
      for (const int c : n.children) {
        Candidates p = plan(f, c);
        if (p.cost < best.cost) best = std::move(p);
      }
      return best;
    }
    case FilterOp::Or: {
      if (n.children.empty()) return {};
      Candidates all{kUnique, {}};
      for (const int c : n.children) {
        Candidates p = plan(f, c);
        if (p.cost == kUnplanned) return {};
        all.cost = std::max(all.cost, p.cost);
        for (IndexLookup& l : p.lookups) all.lookups.push_back(std::move(l));
      }
      return all;
    }
    case FilterOp::Not:
      return {};
    default:
      return item(n);
  }
}

// An objectClass value every match holds: the filter is that equality, or an
// "&" with it among its parts.
std::optional<IndexLookup> requiredClass(const Filter& f) {
  const auto classEquality = [&](int index) -> std::optional<IndexLookup> {
    const FilterNode& n = f.nodes[size_t(index)];
    if (n.op != FilterOp::Equal || !is(n.attr, "objectClass") || n.text.isEmpty() || !foldable(n.text)) return std::nullopt;
    return indexLookup(IndexLookup::Value, n.attr, n.text);
  };
  const FilterNode& root = f.nodes[size_t(f.root)];
  if (root.op != FilterOp::And) return classEquality(f.root);
  for (const int c : root.children)
    if (auto l = classEquality(c)) return l;
  return std::nullopt;
}

// A look-up that finds only objects whose values match the filter's part: an
// equality item looked up in the lookup table by its ASCII text.
bool decides(const FilterNode& n, const Candidates& c) {
  return (n.op == FilterOp::Equal || n.op == FilterOp::Approx) && c.lookups.size() == 1 &&
         c.lookups.front().kind == IndexLookup::Value && !c.lookups.front().prefix;
}

}  // namespace

std::vector<QString> nameRuns(QStringView text) {
  std::vector<QString> out;
  for (const QChar c : text)
    if (c.unicode() >= 128 || c.unicode() == 0) return out;
  const QString lower = text.toString().toLower();
  for (qsizetype i = 0; i + 2 < lower.size(); ++i) out.push_back(lower.mid(i, 3));
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

QueryPlan planQuery(const Filter& filter, Scope scope, bool baseIsDomainRoot) {
  if (scope == Scope::Base || filter.root < 0) return {};
  Candidates c = plan(filter, filter.root);
  // One level, or the subtree of a container: the objects in scope are
  // fewer than what a broad look-up over the whole domain finds.
  const int worthIt = scope == Scope::OneLevel ? kUnique : baseIsDomainRoot ? kBroad : kSelective;
  if (c.cost > worthIt) {
    // Below a container the objects in scope are read anyway: those without the class are left out first.
    if (scope == Scope::OneLevel || !baseIsDomainRoot) return QueryPlan{{}, {}, requiredClass(filter), {}};
    return {};
  }
  const FilterNode& root = filter.nodes[size_t(filter.root)];
  const bool rootDecided = root.op != FilterOp::And && decides(root, c);
  QueryPlan out{std::move(c.lookups), {}, std::nullopt, {}};
  if (root.op != FilterOp::And) {
    if (rootDecided) out.decided.push_back(filter.root);
    return out;
  }
  // A broad look-up is narrowed by the other parts of an "&" that can be looked up:
  // each of their look-ups costs far less than reading the objects it rules out.
  for (const int child : root.children) {
    Candidates other = plan(filter, child);
    if (other.cost == kUnplanned) continue;
    const bool chosen = other.lookups == out.lookups;
    if (!chosen && c.cost != kBroad) continue;
    if (decides(filter.nodes[size_t(child)], other)) out.decided.push_back(child);
    if (!chosen) out.alsoIn.push_back(std::move(other.lookups));
  }
  return out;
}

}  // namespace platform::ado
