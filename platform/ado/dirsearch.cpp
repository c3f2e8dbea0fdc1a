// A directory search: the command text parsed, the candidates found through
// the plan, each checked against scope and filter a batch at a time, and the
// matching objects answered page by page (all at once, sorted, when the
// command asks for an order).
#include "platform/ado/ado.h"

#include "platform/ado/commandtext_p.h"
#include "platform/ado/dirquerystore_p.h"
#include "platform/ado/filtermatch_p.h"
#include "platform/ado/ldapfilter_p.h"
#include "platform/ado/queryplan_p.h"
#include "platform/runtime/clock.h"
#include "platform/world/internal.h"

#include <QDateTime>

#include <algorithm>
#include <iterator>
#include <optional>

namespace platform::ado {

namespace {

// Objects read from the world at a time.
constexpr size_t kBatch = 512;

// The type of a decides how both values are read, so b is converted to it. Types without a case
// compare as text: a Bool reads as "false" or "true", so false sorts first.
int compareValues(const QVariant& a, const QVariant& b) {
  switch (a.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: {
      const qint64 x = a.toLongLong(), y = b.toLongLong();
      return x < y ? -1 : y < x ? 1 : 0;
    }
    case QMetaType::QDateTime: return a.toDateTime() < b.toDateTime() ? -1 : b.toDateTime() < a.toDateTime() ? 1 : 0;
    case QMetaType::QByteArray: return a.toByteArray().compare(b.toByteArray());
    default: return a.toString().compare(b.toString(), Qt::CaseInsensitive);
  }
}

// An attribute with several values sorts by its first one. Without values the result is an invalid
// QVariant, which sortAll() places last.
QVariant sortValue(const EntryView& view, const QString& attr) {
  const QVariantList v = view.values(attr);
  return v.isEmpty() ? QVariant() : v.front();
}

// The attributes the filter's items read, but for the items already decided.
void collectAttributes(const Filter& f, const std::vector<int>& decided, QStringList& names) {
  std::vector<bool> skip(f.nodes.size(), false);
  for (const int d : decided) skip[size_t(d)] = true;
  for (size_t i = 0; i < f.nodes.size(); ++i) {
    const FilterNode& n = f.nodes[i];
    // Composites, and extensible items without an attribute, have an empty attr and add nothing.
    // Names that differ only in case are listed once.
    if (skip[i] || n.attr.isEmpty() || names.contains(n.attr, Qt::CaseInsensitive)) continue;
    names << n.attr;
  }
}

}  // namespace

// Holds one running search. The constructor gathers the candidate ids and, when an order is asked
// for, also reads and sorts every match; otherwise objects are loaded only as nextPage() needs
// them. matcher_ refers to filter_ in the same object, so filter_ must stay declared before it and
// a cursor must not be copied or moved.
class QueryCursor {
public:
  QueryCursor(SearchBase base, CommandText command, Filter filter, std::vector<SortKey> sort, const SearchPreferences& prefs)
      : base_(std::move(base)), command_(std::move(command)), filter_(std::move(filter)), matcher_(filter_),
        sort_(std::move(sort)), started_(runtime::nowUtc()), timeLimit_(prefs.timeLimit) {
    // Without paging the server answers one page of at most its page limit.
    const int serverLimit = prefs.pageSize > 0 ? 0 : kServerPageLimit;
    // Zero in limit_ means no limit. With pageSize 0 and sizeLimit 10 it becomes 10, with both 0
    // it becomes kServerPageLimit, and with pageSize 50 and sizeLimit 0 it stays 0.
    limit_ = prefs.sizeLimit > 0 ? prefs.sizeLimit : 0;
    if (serverLimit && (!limit_ || limit_ > serverLimit)) limit_ = serverLimit;
    pageSize_ = prefs.pageSize > 0 ? std::min(prefs.pageSize, kServerPageLimit) : kServerPageLimit;
    const QueryPlan plan = planQuery(filter_, command_.scope, base_.isDomainRoot);
    matcher_.knowTrue(plan.decided);
    // stored_ gathers what loadEntries() is asked for: the columns answered, the attributes the
    // filter still has to read and the sort keys.
    for (const QString& a : command_.attributes) stored_ << a;
    collectAttributes(filter_, plan.decided, stored_);
    for (const SortKey& k : sort_)
      if (!stored_.contains(k.attr, Qt::CaseInsensitive)) stored_ << k.attr;
    if (plan.byScope()) {
      candidates_ = idsInScope(base_, command_.scope, plan.withinScope);
    } else {
      candidates_ = idsOfAny(base_, plan.lookups);
      for (const std::vector<IndexLookup>& also : plan.alsoIn) {
        const std::vector<qint64> other = idsOfAny(base_, also);
        std::vector<qint64> both;
        // Both id lists must be ascending, as std::set_intersection requires. {2, 5, 9} and {5, 7,
        // 9} leave {5, 9}.
        std::set_intersection(candidates_.begin(), candidates_.end(), other.begin(), other.end(), std::back_inserter(both));
        candidates_ = std::move(both);
      }
    }
    if (!sort_.empty()) sortAll();
  }

  bool nextPage(std::vector<QVariantList>& rows) {
    rows.clear();
    if (sort_.empty())
      while (pending_.size() - next_ < size_t(pageSize_) && !done())
        readBatch([&](const EntryView& v) { pending_.push_back(row(v)); });
    while (next_ < pending_.size() && rows.size() < size_t(pageSize_)) rows.push_back(std::move(pending_[next_++]));
    if (next_ == pending_.size()) {
      pending_.clear();
      next_ = 0;
    }
    return !rows.empty();
  }

private:
  struct Sorted {
    QVariantList keys;
    QVariantList row;
  };

  bool done() const {
    // Ends the reading only: rows already in pending_ are still answered after a time-out or once
    // the size limit is reached.
    return position_ >= candidates_.size() || (limit_ && returned_ >= limit_) || timedOut_;
  }

  // Checks the next batch of candidates, answering each match to sink.
  template <typename Sink>
  void readBatch(Sink&& sink) {
    // The last batch may be shorter than kBatch. Callers check done() first, so position_ is below
    // the number of candidates here.
    const size_t count = std::min(kBatch, candidates_.size() - position_);
    const std::vector<DirEntry> entries = loadEntries({candidates_.data() + position_, count}, stored_);
    position_ += count;
    for (const DirEntry& e : entries) {
      // The view lives for one turn of the loop, so sink has to take out the values it wants to
      // keep.
      const EntryView view(e, base_.domain, command_.server);
      if (!inScope(e) || !matcher_.matches(view)) continue;
      sink(view);
      // returned_ advances only while a limit is set. The break drops the rest of the batch, and
      // done() then stops further reading.
      if (limit_ && ++returned_ >= limit_) break;
    }
    // Checked after a batch, so even a very short limit lets one batch through. The time runs from
    // the cursor's construction and includes what the caller spends between pages.
    if (timeLimit_ > 0 && started_.secsTo(runtime::nowUtc()) >= timeLimit_) timedOut_ = true;
  }

  bool inScope(const DirEntry& e) const {
    switch (command_.scope) {
      case Scope::Base: return e.id == base_.objectId;
      case Scope::OneLevel: return e.parentId == base_.objectId;
      case Scope::Subtree:
        // The leading comma makes the base DN match from the start of one of its components, not
        // from the middle of a longer name. The base object itself has no such suffix and is
        // tested by id.
        return e.domainId == base_.domain.id &&
               (base_.isDomainRoot || e.id == base_.objectId || e.dn.endsWith(QLatin1Char(',') + base_.dn, Qt::CaseInsensitive));
    }
    return false;
  }

  QVariantList row(const EntryView& v) const {
    QVariantList r;
    r.reserve(command_.attributes.size());
    for (const QString& a : command_.attributes) r << v.column(a);
    return r;
  }

  // Sorting needs every match first; the size limit then keeps the first ones.
  void sortAll() {
    // With limit_ at 0, done() lets every candidate be read, bounded only by the time limit.
    // Cutting earlier would keep the first matches found instead of the first in order.
    const int limit = limit_;
    limit_ = 0;
    std::vector<Sorted> sorted;
    while (!done())
      readBatch([&](const EntryView& v) {
        Sorted s;
        for (const SortKey& k : sort_) s.keys << sortValue(v, k.attr);
        s.row = row(v);
        sorted.push_back(std::move(s));
      });
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Sorted& a, const Sorted& b) {
      for (size_t i = 0; i < sort_.size(); ++i) {
        const QVariant &x = a.keys[qsizetype(i)], &y = b.keys[qsizetype(i)];
        // Objects without a value go last, in either direction.
        if (!x.isValid() || !y.isValid()) {
          // When just one value is missing, the object that has it goes first. When both are
          // missing the next key decides, and objects equal on all keys keep the order they were
          // read in.
          if (x.isValid() != y.isValid()) return x.isValid();
          continue;
        }
        const int c = compareValues(x, y);
        if (c) return sort_[i].descending ? c > 0 : c < 0;
      }
      return false;
    });
    if (limit && sorted.size() > size_t(limit)) sorted.resize(size_t(limit));
    for (Sorted& s : sorted) pending_.push_back(std::move(s.row));
  }

  SearchBase base_;
  CommandText command_;
  Filter filter_;
  FilterMatcher matcher_;
  std::vector<SortKey> sort_;
  QStringList stored_;
  std::vector<qint64> candidates_;
  size_t position_ = 0;
  int returned_ = 0, limit_ = 0, pageSize_ = 0;
  QDateTime started_;
  int timeLimit_ = 0;
  bool timedOut_ = false;
  std::vector<QVariantList> pending_;   // matches not yet answered
  size_t next_ = 0;
};

DirectoryQuery::DirectoryQuery() = default;
DirectoryQuery::~DirectoryQuery() = default;

HRESULT DirectoryQuery::execute(const QString& commandText, const SearchPreferences& prefs, QString* error) {
  // The former search is dropped before anything can fail, so a refused command leaves neither its
  // rows nor its columns behind.
  cursor_.reset();
  columns_.clear();
  CommandText command;
  if (const HRESULT hr = parseCommandText(commandText, command, error); hr != S_OK) return hr;
  std::vector<SortKey> sort;
  if (!parseSortOn(prefs.sortOn, sort)) {
    if (error) *error = QStringLiteral("The sort order is malformed: %1").arg(prefs.sortOn);
    return DB_E_ERRORSINCOMMAND;
  }
  Filter filter;
  if (const HRESULT hr = parseFilter(command.filter, filter, error); hr != S_OK) return hr;
  try {
    SearchBase base;
    if (const HRESULT hr = findSearchBase(command.server, command.dn, base, error); hr != S_OK) return hr;
    // Copied before command is moved into the cursor. columns_ is set only once the cursor exists,
    // because its constructor reads from the world and may throw.
    const QStringList columns = command.attributes;
    cursor_ = std::make_unique<QueryCursor>(std::move(base), std::move(command), std::move(filter), std::move(sort), prefs);
    columns_ = columns;
    return S_OK;
  } catch (const world::DbError& e) {
    if (error) *error = e.message;
    return world::answerFor<HRESULT>(e, E_FAIL, world::kBusyHresult, world::kDiskFullHresult);
  }
}

const QStringList& DirectoryQuery::columns() const { return columns_; }

bool DirectoryQuery::nextPage(std::vector<QVariantList>& rows) {
  rows.clear();
  // False stands for no search, the end of the rows and a failed read alike; the caller gets no
  // separate error.
  if (!cursor_) return false;
  try {
    return cursor_->nextPage(rows);
  } catch (const world::DbError& e) {
    // The world went away under the search: it ends here, counted as the store's failure.
    world::answerFor(e, false, false);
    cursor_.reset();
    return false;
  }
}

}  // namespace platform::ado
