/*
 * Turns an event query into a tree of filters and tests events against it. parseQuery strips the
 * outer *[...] and hands the rest to Parser, a recursive descent whose levels share one read
 * position: expression for or, conjunction for and, primary and term for brackets and comparisons.
 * A null from one level passes up through the others, so one unreadable piece refuses the whole
 * query.
 */
#include "platform/wevt/query_p.h"

#include <QRegularExpression>

#include <vector>

namespace platform::wevt {

namespace {

struct Compare : Filter {
  QString field, op;
  quint64 number = 0;
  QString text;
  bool matches(const EventFacts& e) const override {
    if (field == QLatin1String("Provider")) return e.provider.compare(text, Qt::CaseInsensitive) == 0;
    // Opcode is what remains when no other name fits, as >= is among the operators below; term
    // makes only the fields and operators handled here.
    const quint64 v = field == QLatin1String("EventID") ? e.eventId : field == QLatin1String("EventRecordID") ? e.recordId
                    : field == QLatin1String("Level") ? e.level : field == QLatin1String("Task") ? e.task : e.opcode;
    if (op == QLatin1String("=")) return v == number;
    if (op == QLatin1String("!=")) return v != number;
    if (op == QLatin1String("<")) return v < number;
    if (op == QLatin1String("<=")) return v <= number;
    if (op == QLatin1String(">")) return v > number;
    return v >= number;
  }
};

struct Junction : Filter {
  bool all = true;
  std::vector<std::shared_ptr<const Filter>> parts;
  bool matches(const EventFacts& e) const override {
    // Stops at the first part that settles the result: a false one when all are needed, a true one
    // when any will do.
    for (const auto& p : parts)
      if (p->matches(e) != all) return !all;
    return all;
  }
};

class Parser {
public:
  explicit Parser(const QString& text) : t_(text) {}

  std::shared_ptr<const Filter> run() {
    skip();
    auto f = expression();
    skip();
    // Text left over after a full expression, as in Level=2 foo, refuses the query.
    return f && p_ == t_.size() ? f : nullptr;
  }

private:
  void skip() {
    while (p_ < t_.size() && t_[p_].isSpace()) ++p_;
  }
  bool eat(const QString& s) {
    skip();
    if (t_.mid(p_, s.size()).compare(s, Qt::CaseSensitive) != 0) return false;
    p_ += s.size();
    return true;
  }
  bool word(const char* w) {
    skip();
    const QString s = QString::fromLatin1(w);
    if (t_.mid(p_, s.size()) != s) return false;
    // The name must end here, or EventID would be taken as Event with ID left over, and term would
    // refuse it.
    const qsizetype after = p_ + s.size();
    if (after < t_.size() && (t_[after].isLetterOrNumber() || t_[after] == QLatin1Char('_'))) return false;
    p_ = after;
    return true;
  }

  std::shared_ptr<const Filter> expression() {
    auto j = std::make_shared<Junction>();
    j->all = false;
    do {
      auto a = conjunction();
      if (!a) return nullptr;
      j->parts.push_back(a);
    } while (word("or"));
    return j->parts.size() == 1 ? j->parts.front() : j;
  }

  std::shared_ptr<const Filter> conjunction() {
    auto j = std::make_shared<Junction>();
    do {
      auto a = primary();
      if (!a) return nullptr;
      j->parts.push_back(a);
    } while (word("and"));
    return j->parts.size() == 1 ? j->parts.front() : j;
  }

  // Nesting deeper than any real query is refused rather than followed down the stack.
  std::shared_ptr<const Filter> primary() {
    if (depth_ == kMaxNesting) return nullptr;
    // The count goes back down after term, so it measures nesting and not length: two hundred
    // comparisons joined by and still pass.
    ++depth_;
    auto f = term();
    --depth_;
    return f;
  }

  std::shared_ptr<const Filter> term() {
    if (eat(QStringLiteral("("))) {
      auto e = expression();
      return e && eat(QStringLiteral(")")) ? e : nullptr;
    }
    if (word("System") || word("Event")) {
      if (eat(QStringLiteral("/"))) return primary();
      if (!eat(QStringLiteral("["))) return nullptr;
      auto e = expression();
      return e && eat(QStringLiteral("]")) ? e : nullptr;
    }
    if (word("Provider")) {
      static const QRegularExpression name(QStringLiteral("^\\s*\\[\\s*@Name\\s*=\\s*(['\"])([^'\"]*)\\1\\s*\\]"));
      const QRegularExpressionMatch m = name.match(QStringView(t_).mid(p_));
      if (!m.hasMatch()) return nullptr;
      p_ += m.capturedLength(0);
      auto c = std::make_shared<Compare>();
      c->field = QStringLiteral("Provider");
      c->text = m.captured(2);
      return c;
    }
    for (const char* field : {"EventRecordID", "EventID", "Level", "Task", "Opcode"}) {
      if (!word(field)) continue;
      // The pattern also takes operators escaped as in XML; they are turned back below so that
      // Compare sees one spelling.
      static const QRegularExpression cmp(QStringLiteral("^\\s*(!=|<=|>=|=|<|>|&lt;=|&gt;=|&lt;|&gt;)\\s*(\\d+)"));
      const QRegularExpressionMatch m = cmp.match(QStringView(t_).mid(p_));
      if (!m.hasMatch()) return nullptr;
      p_ += m.capturedLength(0);
      auto c = std::make_shared<Compare>();
      c->field = QString::fromLatin1(field);
      c->op = m.captured(1).replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
      bool ok = false;
      c->number = m.captured(2).toULongLong(&ok);
      // Digits too large for 64 bits, such as 18446744073709551616, refuse the query instead of
      // wrapping.
      return ok ? c : nullptr;
    }
    return nullptr;
  }

  static constexpr int kMaxNesting = 100;
  QString t_;
  qsizetype p_ = 0;
  int depth_ = 0;
};

}  // namespace

std::optional<std::shared_ptr<const Filter>> parseQuery(const QString& query) {
  const QString q = query.trimmed();
  if (q.isEmpty() || q == QLatin1String("*")) return std::shared_ptr<const Filter>();
  QString body = q;
  // *[Level=2] has 10 characters; dropping the two in front and the one at the end leaves the 7 of
  // Level=2.
  if (body.startsWith(QLatin1String("*[")) && body.endsWith(QLatin1Char(']'))) body = body.mid(2, body.size() - 3);
  else return std::nullopt;
  std::shared_ptr<const Filter> f = Parser(body).run();
  // A failed parse must not go out as a null filter, which stands for every event.
  if (!f) return std::nullopt;
  return f;
}

}  // namespace platform::wevt
