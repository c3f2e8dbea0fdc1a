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

Candidates lookup(IndexLookup::Kind kind, const QString& attr, const QString& text, bool prefix, int cost) {
  return {cost, {IndexLookup{kind, attr, text, prefix}}};
}

Candidates item(const FilterNode& n) {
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
    c.lookups.push_back(IndexLookup{IndexLookup::Value, n.attr, text, prefix});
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
    return IndexLookup{IndexLookup::Value, n.attr, n.text, false};
  };
  const FilterNode& root = f.nodes[size_t(f.root)];
  if (root.op != FilterOp::And) return classEquality(f.root);
  for (const int c : root.children)
    if (auto l = classEquality(c)) return l;
  return std::nullopt;
}

}  // namespace

QueryPlan planQuery(const Filter& filter, Scope scope, bool baseIsDomainRoot) {
  if (scope == Scope::Base || filter.root < 0) return {};
  Candidates c = plan(filter, filter.root);
  // One level, or the subtree of a container: the objects in scope are
  // fewer than what a broad look-up over the whole domain finds.
  const int worthIt = scope == Scope::OneLevel ? kUnique : baseIsDomainRoot ? kBroad : kSelective;
  if (c.cost > worthIt) {
    // Below a container the objects in scope are read anyway: those without the class are left out first.
    if (scope == Scope::OneLevel || !baseIsDomainRoot) return QueryPlan{{}, {}, requiredClass(filter)};
    return {};
  }
  QueryPlan out{std::move(c.lookups), {}, std::nullopt};
  // A broad look-up is narrowed by the other parts of an "&" that can be looked up:
  // each of their look-ups costs far less than reading the objects it rules out.
  const FilterNode& root = filter.nodes[size_t(filter.root)];
  if (c.cost == kBroad && root.op == FilterOp::And) {
    for (const int child : root.children) {
      Candidates other = plan(filter, child);
      if (other.cost == kUnplanned || other.lookups == out.lookups) continue;
      out.alsoIn.push_back(std::move(other.lookups));
    }
  }
  return out;
}

}  // namespace platform::ado
