/*
 * Decides whether a directory object satisfies a parsed filter. The constructor turns each
 * assertion into the forms a comparison may need, and knowTrue() may then mark nodes that need no
 * evaluation. For each object matches() walks the node tree from the root: eval() combines the
 * three truth values, item() fetches an attribute's values, and compare() or extensible() tests
 * one value according to its stored type. The value caches belong to the object being matched and
 * are overwritten as evaluation goes on, so one matcher must not serve two threads at once.
 */
#include "platform/ado/filtermatch_p.h"

#include "platform/runtime/asciicase.h"

#include <QDateTime>

#include <algorithm>

namespace platform::ado {

namespace {

using runtime::asciiFolded;

bool is(const QString& s, const char* name) { return s.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

constexpr const char kBitAnd[] = "1.2.840.113556.1.4.803";
constexpr const char kBitOr[] = "1.2.840.113556.1.4.804";

// Gives nothing for empty text, for trailing characters as in "12abc" and for numbers beyond 64
// bits; such an assertion is Undefined against an integer value.
std::optional<qint64> integerOf(const QString& text) {
  const QString trimmed = text.trimmed();
  // Only a sign or a digit starts a number.
  if (trimmed.isEmpty() || !(trimmed.front().isDigit() || trimmed.front() == QLatin1Char('-') || trimmed.front() == QLatin1Char('+')))
    return std::nullopt;
  bool ok = false;
  const qint64 n = trimmed.toLongLong(&ok);
  if (ok) return n;
  const quint64 u = trimmed.toULongLong(&ok);
  if (ok && u <= quint64(std::numeric_limits<qint64>::max())) return qint64(u);
  return std::nullopt;
}

// A 32-bit value and its unsigned spelling are the same bits ("groupType:...:=2147483648").
quint64 bitsOf(qint64 n) {
  // A stored -2147483646 becomes 0x80000002, so a mask of 2147483648 (0x80000000) finds its top
  // bit. Negative numbers below the 32-bit range keep all 64 bits.
  return n < 0 && n >= std::numeric_limits<qint32>::min() ? quint64(n) & 0xFFFFFFFFu : quint64(n);
}

// Generalized time: "20240131235959.0Z" (fraction and zone optional).
std::optional<QDateTime> timeOf(const QString& text) {
  // Takes the first 14 characters as UTC, so the example gives 2024-01-31 23:59:59. Shorter text
  // or an impossible date gives nothing.
  const QDateTime t = QDateTime::fromString(text.left(14), QStringLiteral("yyyyMMddHHmmss"));
  if (!t.isValid()) return std::nullopt;
  return QDateTime(t.date(), t.time(), Qt::UTC);
}

// value.toCaseFolded().compare(folded), without making the folded copy when
// value is plain ASCII (whose folding is its lower case).
int compareFolded(const QString& value, const QString& folded) {
  const qsizetype n = std::min(value.size(), folded.size());
  for (qsizetype i = 0; i < n; ++i) {
    char16_t c = value[i].unicode();
    // Outside ASCII, folding is not a fixed offset and may change the length, so the whole
    // comparison starts again on a folded copy.
    if (c >= 0x80) return value.toCaseFolded().compare(folded);
    if (c >= 'A' && c <= 'Z') c = char16_t(c + ('a' - 'A'));
    const char16_t f = folded[i].unicode();
    if (c != f) return c < f ? -1 : 1;
  }
  // The common part is equal here, but the rest of value may still hold a character that needs
  // real folding before the lengths can be compared.
  for (qsizetype i = n; i < value.size(); ++i)
    if (value[i].unicode() >= 0x80) return value.toCaseFolded().compare(folded);
  return value.size() == folded.size() ? 0 : value.size() < folded.size() ? -1 : 1;
}

// The folded text an equality compares: a DN in its canonical form first.
QString foldedText(const QString& text, bool dn) { return asciiFolded(dn ? normalizedDn(text) : text); }

// Whether an item with op holds, for c the sign of the value against the assertion.
FilterMatcher::Truth ordered(FilterOp op, int c) {
  switch (op) {
    case FilterOp::GreaterOrEqual: return c >= 0 ? FilterMatcher::Truth::True : FilterMatcher::Truth::False;
    case FilterOp::LessOrEqual: return c <= 0 ? FilterMatcher::Truth::True : FilterMatcher::Truth::False;
    // Equal and Approx both end here: "~=" is treated as plain equality.
    default: return c == 0 ? FilterMatcher::Truth::True : FilterMatcher::Truth::False;
  }
}

// Needs only operator<, so integers, Bools (false before true), byte arrays and times share it.
template <typename T>
int order(const T& a, const T& b) {
  return a < b ? -1 : b < a ? 1 : 0;
}

bool substringsMatch(const QString& value, const QString& initial, const QString& final, const std::vector<QString>& any) {
  const QString v = asciiFolded(value);
  qsizetype from = 0;
  if (!v.startsWith(initial)) return false;
  from = initial.size();
  // Each middle part takes its leftmost place after the one before. That leaves the most text for
  // the parts that follow, so no other placement has to be tried.
  for (const QString& part : any) {
    const qsizetype at = v.indexOf(part, from);
    if (at < 0) return false;
    from = at + part.size();
  }
  // The final part may not overlap what is already used. For "ab*ba" and the value "aba", from is
  // 2 and one character is left for a part of two, so it fails although the value ends in "ba".
  return v.size() - from >= final.size() && v.endsWith(final);
}

}  // namespace

// Keeps a reference to filter, which must outlive the matcher and keep its nodes unchanged, since
// prepared_ runs parallel to them by index.
FilterMatcher::FilterMatcher(const Filter& filter) : f_(filter), prepared_(filter.nodes.size()) {
  // What an attribute's name tells, worked out again only when the name changes
  // (a filter naming many objects names one attribute many times).
  const QString* named = nullptr;
  bool dn = false, sid = false, category = false;
  for (size_t i = 0; i < filter.nodes.size(); ++i) {
    const FilterNode& n = filter.nodes[i];
    Prepared& p = prepared_[i];
    if (!named || *named != n.attr) {
      named = &n.attr;
      dn = isDnAttribute(n.attr);
      sid = is(n.attr, "objectSid");
      category = is(n.attr, "objectCategory");
    }
    p.dn = dn;
    p.folded = foldedText(n.text, p.dn);
    p.number = integerOf(n.text);
    p.octets = n.value;
    // A SID may be asserted as text or as raw bytes. Text that sidBytes() cannot read leaves the
    // octets as they were given.
    if (sid && !n.value.isEmpty() && (n.value[0] == 'S' || n.value[0] == 's'))
      if (const QByteArray bytes = sidBytes(n.text); !bytes.isEmpty()) p.octets = bytes;
    // Only equality goes by category name; presence, ordering and substring items on
    // objectCategory use the attribute's values like any other.
    p.objectCategory = category && (n.op == FilterOp::Equal || n.op == FilterOp::Approx);
    if (p.objectCategory) p.category = categoryNamed(n.text);
    p.initial = asciiFolded(n.initial);
    p.final = asciiFolded(n.final);
    for (const QString& a : n.any) p.any.push_back(asciiFolded(a));
  }
  // A second pass, because a composite comes before its children in the nodes and their folded
  // texts must be ready first.
  for (size_t i = 0; i < filter.nodes.size(); ++i) {
    const FilterNode& n = filter.nodes[i];
    if (n.op != FilterOp::Or || n.children.empty()) continue;
    const QString& attr = filter.nodes[size_t(n.children.front())].attr;
    const bool sameEqualities = std::all_of(n.children.begin(), n.children.end(), [&](int c) {
      const FilterNode& part = filter.nodes[size_t(c)];
      // objectCategory items are left out since they are decided by hasCategory(), not by
      // comparing folded text.
      return (part.op == FilterOp::Equal || part.op == FilterOp::Approx) && !prepared_[size_t(c)].objectCategory &&
             (part.attr == attr || part.attr.compare(attr, Qt::CaseInsensitive) == 0);
    });
    if (!sameEqualities) continue;
    Prepared& p = prepared_[i];
    p.anyOfAttr = attr;
    // The composite node has no attribute of its own, so the first pass could not tell whether its
    // parts compare DNs.
    p.dn = isDnAttribute(attr);
    for (const int c : n.children) p.anyOf.insert(prepared_[size_t(c)].folded);
  }
}

// Indexes must be valid for the filter. Marking a composite also spares everything below it.
void FilterMatcher::knowTrue(const std::vector<int>& nodes) {
  for (const int n : nodes) prepared_[size_t(n)].knownTrue = true;
}

bool FilterMatcher::matches(const EntryView& entry) const {
  // The cached DN values belong to the previous object and would otherwise be matched against this
  // one.
  dnValues_.clear();
  return f_.root >= 0 && eval(f_.root, entry) == Truth::True;
}

// Composites nest at most kMaxFilterDepth deep (the parser refuses deeper ones).
FilterMatcher::Truth FilterMatcher::eval(int index, const EntryView& entry) const {
  if (prepared_[size_t(index)].knownTrue) return Truth::True;
  const FilterNode& n = f_.nodes[size_t(index)];
  switch (n.op) {
    case FilterOp::And: {
      Truth t = Truth::True;
      for (const int c : n.children) {
        const Truth r = eval(c, entry);
        // False settles an "&" whatever else it holds, but Undefined does not, as a later part may
        // still be False. An "&" without parts is True, and an "|" without parts is False.
        if (r == Truth::False) return Truth::False;
        if (r == Truth::Undefined) t = Truth::Undefined;
      }
      return t;
    }
    case FilterOp::Or: {
      // The set lookup replaces the walk over the parts. When it gives no answer, the parts are
      // evaluated one by one below.
      if (const Prepared& p = prepared_[size_t(index)]; !p.anyOfAttr.isEmpty())
        if (const std::optional<Truth> r = anyOf(p, entry)) return *r;
      Truth t = Truth::False;
      for (const int c : n.children) {
        const Truth r = eval(c, entry);
        if (r == Truth::True) return Truth::True;
        if (r == Truth::Undefined) t = Truth::Undefined;
      }
      return t;
    }
    case FilterOp::Not: {
      // Relies on the parser, which refuses a "!" without exactly one filter inside.
      const Truth r = eval(n.children.front(), entry);
      return r == Truth::Undefined ? r : r == Truth::True ? Truth::False : Truth::True;
    }
    default:
      return item(n, prepared_[size_t(index)], entry);
  }
}

FilterMatcher::Truth FilterMatcher::item(const FilterNode& n, const Prepared& p, const EntryView& entry) const {
  if (n.op == FilterOp::Extensible) {
    Truth t = Truth::False;
    // Returns whether the search can stop with True, and remembers an Undefined in case no later
    // value matches.
    auto take = [&](Truth r) {
      if (r == Truth::Undefined) t = r;
      return r == Truth::True;
    };
    if (!n.attr.isEmpty())
      for (const QVariant& v : entry.values(n.attr))
        if (take(extensible(n, p, v))) return Truth::True;
    // With ":dn" (or no attribute) the values of the DN's RDNs take part as well.
    if (n.dnAttributes || n.attr.isEmpty())
      for (const auto& [type, value] : rdnsOf(entry.entry().dn))
        if ((n.attr.isEmpty() || type.compare(n.attr, Qt::CaseInsensitive) == 0) && take(extensible(n, p, value)))
          return Truth::True;
    return t;
  }
  if (p.objectCategory) {
    // The assertion names no known category, so it can be neither confirmed nor denied, and a "!"
    // around it does not match either.
    if (p.category.isEmpty()) return Truth::Undefined;
    return entry.hasCategory(p.category) ? Truth::True : Truth::False;
  }
  // DN values are compared in canonical form, made once per object.
  const bool canonical = p.dn && n.op != FilterOp::Substrings;
  if (!canonical) entry.valuesInto(n.attr, scratch_);
  const QVariantList& values = canonical ? dnValues(n.attr, entry) : scratch_;
  if (n.op == FilterOp::Present) return values.isEmpty() ? Truth::False : Truth::True;
  // An object without the attribute skips the loop and stays False, not Undefined; "(!(attr=x))"
  // therefore matches objects that have no attr.
  Truth t = Truth::False;
  for (const QVariant& v : values) {
    const Truth r = canonical && v.typeId() == QMetaType::QString ? ordered(n.op, v.toString().compare(p.folded)) : compare(n, p, v);
    if (r == Truth::True) return r;
    if (r == Truth::Undefined) t = r;
  }
  return t;
}

std::optional<FilterMatcher::Truth> FilterMatcher::anyOf(const Prepared& p, const EntryView& entry) const {
  if (!p.dn) entry.valuesInto(p.anyOfAttr, scratch_);
  const QVariantList& values = p.dn ? dnValues(p.anyOfAttr, entry) : scratch_;
  // Values of other types need compare(), which may answer Undefined; the set can only tell True
  // from False. Without any values this holds and the result is False.
  if (!std::all_of(values.begin(), values.end(), [](const QVariant& v) { return v.typeId() == QMetaType::QString; }))
    return std::nullopt;
  for (const QVariant& v : values)
    if (p.anyOf.contains(p.dn ? v.toString() : asciiFolded(v.toString()))) return Truth::True;
  return Truth::False;
}

const QVariantList& FilterMatcher::dnValues(const QString& attr, const EntryView& entry) const {
  for (const DnValues& d : dnValues_)
    if (d.attr.compare(attr, Qt::CaseInsensitive) == 0) return d.values;
  // Adding an element may move the others, so a returned reference is good only until the next
  // call for a new attribute.
  DnValues& d = dnValues_.emplace_back(DnValues{attr, entry.values(attr)});
  for (QVariant& v : d.values)
    if (v.typeId() == QMetaType::QString) v = foldedText(v.toString(), true);
  return d.values;
}

FilterMatcher::Truth FilterMatcher::compare(const FilterNode& n, const Prepared& p, const QVariant& v) const {
  const auto result = [&](int c) { return ordered(n.op, c); };
  switch (v.typeId()) {
    case QMetaType::QString: {
      if (n.op == FilterOp::Substrings) return substringsMatch(v.toString(), p.initial, p.final, p.any) ? Truth::True : Truth::False;
      // item() compares DN texts from its cache, so a DN arrives here by way of extensible(), with
      // its value not yet in canonical form.
      return result(compareFolded(p.dn ? normalizedDn(v.toString()) : v.toString(), p.folded));
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
      // An assertion such as "abc" against an integer is Undefined, so neither the item nor its
      // negation matches.
      if (n.op == FilterOp::Substrings || !p.number) return Truth::Undefined;
      return result(order(v.toLongLong(), *p.number));
    case QMetaType::Bool:
      if (n.op == FilterOp::Substrings || !(is(n.text, "TRUE") || is(n.text, "FALSE"))) return Truth::Undefined;
      return result(order(v.toBool(), is(n.text, "TRUE")));
    case QMetaType::QByteArray:
      if (n.op == FilterOp::Substrings) return Truth::Undefined;
      return result(order(v.toByteArray(), p.octets));
    case QMetaType::QDateTime: {
      const std::optional<QDateTime> t = timeOf(n.text);
      if (n.op == FilterOp::Substrings || !t) return Truth::Undefined;
      return result(order(v.toDateTime(), *t));
    }
    default:
      return Truth::Undefined;
  }
}

FilterMatcher::Truth FilterMatcher::extensible(const FilterNode& n, const Prepared& p, const QVariant& v) const {
  const QString& rule = n.rule;
  if (rule == QLatin1String(kBitAnd) || rule == QLatin1String(kBitOr)) {
    if (!p.number || (v.typeId() != QMetaType::Int && v.typeId() != QMetaType::LongLong)) return Truth::Undefined;
    const quint64 bits = bitsOf(v.toLongLong()), mask = bitsOf(*p.number);
    // For AND every bit of the mask must be set, for OR one is enough. 514 with mask 2 passes, 512
    // with mask 2 does not. A mask of 0 is True for AND and False for OR.
    const bool hit = rule == QLatin1String(kBitAnd) ? (bits & mask) == mask : (bits & mask) != 0;
    return hit ? Truth::True : Truth::False;
  }
  if (is(rule, "caseExactMatch") || rule == QLatin1String("2.5.13.5")) {
    if (v.typeId() != QMetaType::QString) return Truth::Undefined;
    return v.toString() == n.text ? Truth::True : Truth::False;
  }
  if (rule.isEmpty() || is(rule, "caseIgnoreMatch") || rule == QLatin1String("2.5.13.2") || is(rule, "distinguishedNameMatch") ||
      rule == QLatin1String("2.5.13.1") || is(rule, "integerMatch") || rule == QLatin1String("2.5.13.14") ||
      is(rule, "octetStringMatch") || rule == QLatin1String("2.5.13.17")) {
    // The remaining rules all mean equality, with the stored value's type choosing the comparison,
    // whichever rule was named. p already holds the folded, numeric and byte forms; compare()
    // takes Bool and time assertions from text.
    FilterNode equal;
    equal.op = FilterOp::Equal;
    equal.value = n.value;
    equal.text = n.text;
    return compare(equal, p, v);
  }
  return Truth::Undefined;
}

}  // namespace platform::ado
