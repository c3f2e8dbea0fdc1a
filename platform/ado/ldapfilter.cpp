/*
 * Turns filter text into a flat list of nodes in which composites name their children by index.
 * parse() walks the text once, keeping the open composites on a stack instead of recursing, and
 * hands each simple item to parseItem(), which splits it at its operator and resolves the escapes
 * in its value. Syntax errors are thrown from any depth through fail() and become an HRESULT in
 * parseFilter(), so no ParseError leaves the file.
 */
#include "platform/ado/ldapfilter_p.h"

#include "platform/ado/ado.h"

#include <cctype>

namespace platform::ado {

namespace {

struct ParseError {
  QString message;
};

// at counts from 0 and the message from 1, in the text parseFilter() prepared: "a" is parsed as
// "(a)", and its missing operator is reported at character 2.
[[noreturn]] void fail(const QString& message, qsizetype at) {
  throw ParseError{QStringLiteral("%1 at character %2").arg(message).arg(at + 1)};
}

// The range test comes first because std::isxdigit() is only defined for values that fit an
// unsigned char.
bool isHexDigit(QChar c) { return c.unicode() < 128 && std::isxdigit(c.unicode()); }

// A value with its \XX escapes resolved, as the bytes it stands for.
QByteArray unescape(QStringView v, qsizetype at) {
  QByteArray out;
  out.reserve(v.size());
  qsizetype run = 0;   // start of the text not yet copied
  for (qsizetype i = 0; i < v.size(); ++i) {
    const QChar c = v[i];
    // An item ends at the first ")", so a bare "(" in a value points to a missing ")" or a missing
    // escape.
    if (c == QLatin1Char('(')) fail(QStringLiteral("unescaped '(' in a value"), at + i);
    if (c != QLatin1Char('\\')) continue;
    out += v.mid(run, i - run).toUtf8();
    if (i + 2 >= v.size() || !isHexDigit(v[i + 1]) || !isHexDigit(v[i + 2]))
      fail(QStringLiteral("a '\\' must be followed by two hexadecimal digits"), at + i);
    // An escape stands for one byte, not one character: "\c3\a9" gives the two bytes that
    // setValue() later decodes as a single letter.
    out += QByteArray::fromHex(v.mid(i + 1, 2).toLatin1());
    i += 2;
    run = i + 1;
  }
  out += v.mid(run).toUtf8();
  return out;
}

bool isKeyChar(QChar c) {
  return c.isLetterOrNumber() && c.unicode() < 128;
}

// An attribute description: a name or an OID, with ";option"s.
void checkAttribute(QStringView a, qsizetype at) {
  if (a.isEmpty() || !isKeyChar(a[0])) fail(QStringLiteral("an attribute name is missing"), at);
  for (qsizetype i = 0; i < a.size(); ++i) {
    const QChar c = a[i];
    if (!isKeyChar(c) && c != QLatin1Char('-') && c != QLatin1Char('.') && c != QLatin1Char(';') && c != QLatin1Char('_'))
      fail(QStringLiteral("'%1' cannot be part of an attribute name").arg(c), at + i);
  }
}

// Both forms are kept: bytes that are not valid UTF-8 would be lost in text, and byte comparisons
// use value.
void setValue(FilterNode& n, QStringView v, qsizetype at) {
  n.value = unescape(v, at);
  n.text = QString::fromUtf8(n.value);
}

// Splits a value at its unescaped "*" into the parts of a substring assertion.
void setSubstrings(FilterNode& n, QStringView v, qsizetype at) {
  std::vector<QString> parts;
  qsizetype start = 0;
  // Runs one step past the end to close the last part. "a*b*c" gives initial "a", any "b" and
  // final "c"; "*b*" gives empty ends. Splitting comes before unescaping, so "\2a" stays a literal
  // star.
  for (qsizetype i = 0; i <= v.size(); ++i) {
    if (i < v.size() && v[i] != QLatin1Char('*')) continue;
    parts.push_back(QString::fromUtf8(unescape(v.mid(start, i - start), at + start)));
    start = i + 1;
  }
  n.op = FilterOp::Substrings;
  n.hasInitial = !parts.front().isEmpty();
  n.initial = parts.front();
  n.hasFinal = !parts.back().isEmpty();
  n.final = parts.back();
  for (size_t i = 1; i + 1 < parts.size(); ++i) {
    if (parts[i].isEmpty()) fail(QStringLiteral("two '*' in a row"), at);
    n.any.push_back(parts[i]);
  }
}

// One simple filter item: the text between its parentheses.
FilterNode parseItem(QStringView item, qsizetype at) {
  // Only the first "=" separates; later ones belong to the value, as in "member=CN=x".
  const qsizetype eq = item.indexOf(QLatin1Char('='));
  if (eq <= 0) fail(QStringLiteral("a filter item needs an attribute, an operator and a value"), at);
  FilterNode n;
  const QStringView value = item.mid(eq + 1);
  const QChar before = item[eq - 1];
  QStringView left = item.left(eq);
  // These operators take the whole value literally, including any "*" in it.
  if (before == QLatin1Char('~') || before == QLatin1Char('>') || before == QLatin1Char('<')) {
    n.op = before == QLatin1Char('~') ? FilterOp::Approx : before == QLatin1Char('>') ? FilterOp::GreaterOrEqual : FilterOp::LessOrEqual;
    left.chop(1);
    checkAttribute(left, at);
    n.attr = left.toString();
    setValue(n, value, at + eq + 1);
    return n;
  }
  if (before == QLatin1Char(':')) {
    n.op = FilterOp::Extensible;
    left.chop(1);
    // "cn:dn:caseExactMatch:=x" splits into "cn", "dn" and "caseExactMatch". "dn" is the flag only
    // directly after the attribute; anywhere else it is read as a rule name.
    const QList<QStringView> parts = left.split(QLatin1Char(':'));
    if (!parts[0].isEmpty()) checkAttribute(parts[0], at);
    n.attr = parts[0].toString();
    for (qsizetype i = 1; i < parts.size(); ++i) {
      if (parts[i].compare(QLatin1String("dn"), Qt::CaseInsensitive) == 0 && i == 1 && n.rule.isEmpty()) {
        n.dnAttributes = true;
      } else if (n.rule.isEmpty()) {
        checkAttribute(parts[i], at);
        n.rule = parts[i].toString();
      } else {
        fail(QStringLiteral("an extensible match names one matching rule"), at);
      }
    }
    // Without either, nothing says which values to compare or how; ":dn:=x" is refused here.
    if (n.attr.isEmpty() && n.rule.isEmpty()) fail(QStringLiteral("an extensible match needs an attribute or a matching rule"), at);
    setValue(n, value, at + eq + 1);
    return n;
  }
  checkAttribute(left, at);
  n.attr = left.toString();
  // A lone "*" must be tested before the substring case, which would otherwise accept it with both
  // ends empty. An escaped "\2a" holds no "*" and falls through to equality.
  if (value == QLatin1String("*")) {
    n.op = FilterOp::Present;
  } else if (value.contains(QLatin1Char('*'))) {
    setSubstrings(n, value, at + eq + 1);
  } else {
    n.op = FilterOp::Equal;
    setValue(n, value, at + eq + 1);
  }
  return n;
}

void parse(const QString& text, Filter& f) {
  std::vector<int> open;   // composites not yet closed, innermost last
  const qsizetype end = text.size();
  qsizetype pos = 0;
  // Links the node to the innermost open composite, or makes it the root. A parent is stored
  // before its children, so its index is always the lower one.
  auto attach = [&](FilterNode&& n) {
    const int index = int(f.nodes.size());
    if (!open.empty()) {
      FilterNode& parent = f.nodes[size_t(open.back())];
      if (parent.op == FilterOp::Not && !parent.children.empty()) fail(QStringLiteral("'!' takes one filter"), pos);
      parent.children.push_back(index);
    } else if (f.root >= 0) {
      fail(QStringLiteral("text after the end of the filter"), pos);
    } else {
      f.root = index;
    }
    // Comes after the last use of parent, since growing the list may move the nodes and invalidate
    // the reference.
    f.nodes.push_back(std::move(n));
    return index;
  };
  while (pos < end) {
    const QChar c = text[pos];
    if (c.isSpace()) {
      ++pos;
    } else if (c == QLatin1Char('(')) {
      if (++pos >= end) fail(QStringLiteral("the filter ends after '('"), pos);
      const QChar k = text[pos];
      if (k == QLatin1Char('&') || k == QLatin1Char('|') || k == QLatin1Char('!')) {
        FilterNode n;
        n.op = k == QLatin1Char('&') ? FilterOp::And : k == QLatin1Char('|') ? FilterOp::Or : FilterOp::Not;
        open.push_back(attach(std::move(n)));
        // Bounds the recursion of later walks over the tree, such as the matcher's eval().
        if (open.size() > size_t(kMaxFilterDepth))
          fail(QStringLiteral("the filter is nested deeper than %1 levels").arg(kMaxFilterDepth), pos);
        ++pos;
      } else {
        // The first ")" ends the item, so one inside a value has to be written "\29".
        const qsizetype close = text.indexOf(QLatin1Char(')'), pos);
        if (close < 0) fail(QStringLiteral("')' is missing"), pos);
        attach(parseItem(QStringView(text).mid(pos, close - pos), pos));
        pos = close + 1;
      }
    } else if (c == QLatin1Char(')')) {
      if (open.empty()) fail(QStringLiteral("')' without '('"), pos);
      const FilterNode& closed = f.nodes[size_t(open.back())];
      // An empty "&" or "|" may close, but a "!" must have its filter, because evaluation takes
      // its first child unchecked.
      if (closed.op == FilterOp::Not && closed.children.empty()) fail(QStringLiteral("'!' takes one filter"), pos);
      open.pop_back();
      ++pos;
    } else {
      fail(QStringLiteral("'(' expected"), pos);
    }
  }
  if (!open.empty()) fail(QStringLiteral("')' is missing"), pos);
  if (f.root < 0) fail(QStringLiteral("the filter is empty"), pos);
}

}  // namespace

HRESULT parseFilter(const QString& text, Filter& out, QString* error) {
  out = Filter();
  QString t = text.trimmed();
  if (t.isEmpty()) t = QStringLiteral("(objectClass=*)");
  else if (!t.startsWith(QLatin1Char('('))) t = QLatin1Char('(') + t + QLatin1Char(')');
  try {
    parse(t, out);
    return S_OK;
  } catch (const ParseError& e) {
    // Parsing may have stopped halfway, so the partial nodes are discarded and the caller gets an
    // empty filter with the error.
    out = Filter();
    if (error) *error = QStringLiteral("The search filter is invalid: %1").arg(e.message);
    return E_ADS_INVALID_FILTER;
  }
}

}  // namespace platform::ado
