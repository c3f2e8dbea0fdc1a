/*
 * Collects rows for the dirlookup table in memory, sorts them by the table's key and copies them
 * into the world in one pass. Values arrive through add, which also marks their object as covered.
 * A background thread started by writeAhead waits until the last value is in, seals the
 * collection, sorts it in parts and merges them into a side table. refillDirectoryLookup clears
 * the old rows, reads back the objects not covered, then joins that thread and copies the side
 * table in. The mutex and condition variable carry only the start and cancel signals.
 */
#include "platform/world/dirlookup_p.h"

#include "platform/world/db.h"
#include "platform/world/sidetable_p.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace platform::world {

// A row of dirlookup, small: a large world has millions. Its name is one of
// the few attribute names kept once; a text or blob value is bytes in one
// shared buffer.
struct DirLookupRows::Row {
  qint64 objectId;
  // The type field tells which member holds the value; texts and blobs use neither and leave
  // integer at 0.
  union {
    qint64 integer;
    double number;
  };
  // An offset into the shared buffer and a length, not a pointer, so the buffer may move as it
  // grows.
  quint32 value, valueSize;
  qint32 ord;
  // An index into names_: in order of first appearance while gathering, in key order after
  // orderNames.
  quint16 name;
  quint8 type;   // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
};

namespace {

using Row = DirLookupRows::Row;

// Bytes compare unsigned, so those above 0x7F sort after ASCII. "ab" against "ABC" ties over two
// bytes, then the shorter length gives -1.
int compareNoCase(const char* a, size_t na, const char* b, size_t nb) {
  const size_t n = std::min(na, nb);
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
    if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
    if (x != y) return x < y ? -1 : 1;
  }
  return na == nb ? 0 : na < nb ? -1 : 1;
}

int rank(int type) {
  switch (type) {
    case SQLITE_NULL: return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return 1;
    case SQLITE_TEXT: return 2;
    default: return 3;
  }
}

// The order of dirlookup's key (name, value, objectId, ord): values as SQLite
// orders them (null, numbers, texts without regard to case, blobs). A row
// out of order would still be written correctly, only more slowly.
struct KeyOrder {
  const std::vector<QByteArray>& names;   // sorted as the key sorts them
  const char* bytes;

  bool operator()(const Row& a, const Row& b) const {
    if (a.name != b.name) return a.name < b.name;
    const int ra = rank(a.type), rb = rank(b.type);
    if (ra != rb) return ra < rb;
    int c = 0;
    if (ra == 1) {
      // Large integers can round to the same double, as 2^53 and 2^53 + 1 do; such rows then fall
      // through to objectId and ord.
      const double x = a.type == SQLITE_INTEGER ? double(a.integer) : a.number;
      const double y = b.type == SQLITE_INTEGER ? double(b.integer) : b.number;
      c = x < y ? -1 : x > y ? 1 : 0;
    } else if (ra == 2) {
      c = compareNoCase(bytes + a.value, a.valueSize, bytes + b.value, b.valueSize);
    } else if (ra == 3) {
      c = std::memcmp(bytes + a.value, bytes + b.value, std::min(a.valueSize, b.valueSize));
      if (!c && a.valueSize != b.valueSize) c = a.valueSize < b.valueSize ? -1 : 1;
    }
    if (c) return c < 0;
    if (a.objectId != b.objectId) return a.objectId < b.objectId;
    return a.ord < b.ord;
  }
};

// Whether searches look objects up by the attribute (its name without
// regard to ASCII case), as dirlookup_rows selects them.
bool looksUp(QByteArrayView name) {
  for (const QByteArrayView n : kLookupAttributes)
    if (n.size() == name.size() && compareNoCase(n.data(), size_t(n.size()), name.data(), size_t(name.size())) == 0) return true;
  return false;
}

// Renumbers the names in the key's order, so rows compare them by number.
void orderNames(BigArray<Row>& rows, std::vector<QByteArray>& names) {
  std::vector<quint16> byKey(names.size());
  for (size_t i = 0; i < byKey.size(); ++i) byKey[i] = quint16(i);
  std::sort(byKey.begin(), byKey.end(), [&](quint16 a, quint16 b) {
    return compareNoCase(names[a].constData(), size_t(names[a].size()), names[b].constData(), size_t(names[b].size())) < 0;
  });
  std::vector<quint16> renumbered(byKey.size());
  std::vector<QByteArray> sorted(byKey.size());
  for (size_t i = 0; i < byKey.size(); ++i) {
    renumbered[byKey[i]] = quint16(i);
    sorted[i] = names[byKey[i]];
  }
  for (Row& r : rows) r.name = renumbered[r.name];
  names = std::move(sorted);
}

}  // namespace

int compareNoCase(QByteArrayView a, QByteArrayView b) {
  return compareNoCase(a.data(), size_t(a.size()), b.data(), size_t(b.size()));
}

DirLookupRows::DirLookupRows() = default;

DirLookupRows::~DirLookupRows() {
  {
    // Set under the mutex although it is atomic: otherwise the thread could test its condition,
    // miss the change and then sleep through the notification.
    std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  changed_.notify_all();
  // The thread works on this object's members, so it must end before they are destroyed. A sort
  // already running is waited out.
  if (ahead_.joinable()) ahead_.join();
}

void DirLookupRows::cover(qint64 objectId) {
  if (objectId < 0) return;
  // Doubling keeps growth cheap when ids rise one by one: id 100 with 100 entries resizes to 200,
  // the new ones false.
  if (size_t(objectId) >= covered_.size()) covered_.resize(std::max(size_t(objectId) + 1, covered_.size() * 2));
  covered_[size_t(objectId)] = true;
}

bool DirLookupRows::covers(qint64 objectId) const { return objectId >= 0 && size_t(objectId) < covered_.size() && covered_[size_t(objectId)]; }

DirLookupRows::Row& DirLookupRows::add(qint64 objectId, QByteArrayView name, int ord, int type) {
  // Once sealed, the background thread is sorting and reading the buffers, which must no longer
  // grow.
  if (sealed_) throw DbError{QStringLiteral("a directory value came after the lookup rows were written")};
  // Values of one attribute come together: the last name is tried first.
  size_t n = names_.size();
  if (n && names_.back() == name) {
    --n;
  } else {
    n = 0;
    while (n < names_.size() && names_[n] != name) ++n;
    if (n == names_.size()) {
      if (n == std::numeric_limits<quint16>::max()) throw DbError{QStringLiteral("too many attribute names to look up by")};
      names_.emplace_back(name.toByteArray());
    }
  }
  Row& r = rows_.emplace_back();
  r.objectId = objectId;
  r.integer = 0;
  r.value = r.valueSize = 0;
  r.ord = qint32(ord);
  r.name = quint16(n);
  r.type = quint8(type);
  return r;
}

void DirLookupRows::addBytes(Row& r, QByteArrayView bytes) {
  // Offsets and sizes are 32-bit, so the whole buffer must stay within that range.
  if (bytes_.size() + size_t(bytes.size()) > std::numeric_limits<quint32>::max())
    throw DbError{QStringLiteral("the directory's values to look up by are too large")};
  r.value = quint32(bytes_.size());
  r.valueSize = quint32(bytes.size());
  bytes_.append(bytes.data(), size_t(bytes.size()));
}

void DirLookupRows::add(qint64 objectId, QByteArrayView name, int ord, const SideCell& value) {
  // Marked even when the value yields no row; otherwise the refill would read the object back for
  // nothing.
  cover(objectId);
  if (value.type == SideCell::Null || !looksUp(name)) return;
  switch (value.type) {
    case SideCell::Integer: add(objectId, name, ord, SQLITE_INTEGER).integer = value.integer; return;
    case SideCell::Real: add(objectId, name, ord, SQLITE_FLOAT).number = value.real; return;
    case SideCell::Text: addBytes(add(objectId, name, ord, SQLITE_TEXT), value.bytes); return;
    default: addBytes(add(objectId, name, ord, SQLITE_BLOB), value.bytes);
  }
}

void DirLookupRows::writeAhead(Db& world, SideTable* values) {
  // side_ doubles as the mark that writing has begun, so the refill's own call does nothing after
  // an earlier one.
  if (side_) return;
  side_ = std::make_unique<SideTable>(world, "dirlookup");
  const auto complete = [this] {
    {
      std::lock_guard lock(mutex_);
      complete_ = true;
    }
    changed_.notify_all();
  };
  if (values) values->handOver(complete);
  else complete();
  ahead_ = std::thread([this] {
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return complete_ || cancelled_; });
      if (cancelled_) return;
    }
    sealed_ = true;
    try {
      sortAndWrite();
    } catch (const DbError& e) {
      // An exception must not leave the thread, so the message is kept for refillDirectoryLookup
      // to throw after joining.
      fault_ = e.message;
    }
  });
}

void DirLookupRows::sortAndWrite() {
  orderNames(rows_, names_);
  const KeyOrder order{names_, bytes_.data()};
  // Sorted in parts on threads of their own; the parts are merged as they are
  // written, which needs no second copy of the rows.
  const size_t parts = rows_.size() < 65536 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::vector<std::pair<const Row*, const Row*>> heads;
  {
    // Leaving this block joins the threads, so every part is sorted before the merge reads it.
    std::vector<std::jthread> threads;
    for (size_t i = 0; i < parts; ++i) {
      Row* from = rows_.data() + rows_.size() * i / parts;
      Row* to = rows_.data() + rows_.size() * (i + 1) / parts;
      heads.emplace_back(from, to);
      threads.emplace_back([=] { std::sort(from, to, order); });
    }
  }
  // Returns the smallest row among the parts' heads and advances that part, or null once all are
  // used up. A linear scan is enough for at most four parts.
  const auto next = [&]() -> const Row* {
    const Row* r = nullptr;
    size_t from = 0;
    for (size_t i = 0; i < heads.size(); ++i)
      if (heads[i].first != heads[i].second && (!r || order(*heads[i].first, *r))) {
        r = heads[i].first;
        from = i;
      }
    if (r) ++heads[from].first;
    return r;
  };
  SideRows out;
  for (size_t n = 1; const Row* r = next(); ++n) {
    // Cells go out in the column order name, value, objectId, ord.
    out.text(names_[r->name]);
    const QByteArrayView value(bytes_.data() + r->value, r->valueSize);
    switch (r->type) {
      case SQLITE_INTEGER: out.integer(r->integer); break;
      case SQLITE_FLOAT: out.real(r->number); break;
      case SQLITE_TEXT: out.text(value); break;
      default: out.blob(value);
    }
    out.integer(r->objectId);
    out.integer(r->ord);
    out.endRow();
    // Rows are handed over in batches of 4096, which bounds the memory of out and is the only
    // point where the merge notices cancellation.
    if (n % 4096 == 0) {
      if (cancelled_) return;
      side_->add(out);
      out.clear();
    }
  }
  side_->add(out);
}

void refillDirectoryLookup(Db& db, DirLookupRows& in) {
  // Done before the transaction below, since a rollback would take away views made inside it.
  db.ensureDerivedViews();
  // The objects whose values were written elsewhere are read back.
  std::vector<qint64> others;
  {
    Stmt ids(db, "SELECT id FROM dirobjects");
    while (ids.step())
      if (!in.covers(ids.integer(0))) others.push_back(ids.integer(0));
  }
  // Started before the read-back so that sorting runs alongside it.
  in.writeAhead(db);
  {
    Transaction tx(db);
    db.exec("DELETE FROM dirlookup");
    Stmt s(db, "INSERT INTO dirlookup (name, value, objectId, ord) SELECT name, value, objectId, ord FROM dirlookup_rows WHERE objectId = ?1");
    for (const qint64 id : others) {
      s.bind(1, id);
      s.run();
    }
    tx.commit();
  }
  // Needs a thread that has not been joined yet, so one DirLookupRows serves a single refill. The
  // join also makes fault_ readable without the lock. A fault is thrown after the commit above,
  // when the table holds just the rows read back.
  in.ahead_.join();
  if (in.fault_) throw DbError{*in.fault_};
  in.side_->copyIntoWorld();
}

}  // namespace platform::world
