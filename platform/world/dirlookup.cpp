#include "platform/world/dirlookup_p.h"

#include "platform/world/db.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace platform::world {

namespace {

// A row of dirlookup, small: a large world has millions. Its name is one of
// the few attribute names kept once; a text or blob value is bytes in one
// shared buffer.
struct Row {
  qint64 objectId;
  union {
    qint64 integer;
    double number;
  };
  quint32 value, valueSize;
  qint32 ord;
  quint16 name;
  quint8 type;   // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL
};

// Texts compared as NOCASE compares them: bytes, ASCII letters folded, a
// shorter text that begins a longer one first.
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

struct Rows {
  std::vector<Row> rows;
  std::vector<char> bytes;
  std::vector<QByteArray> names;
};

quint16 nameIndex(std::vector<QByteArray>& names, const char* text, int size) {
  const QByteArrayView name(text, size);
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return quint16(i);
  if (names.size() == std::numeric_limits<quint16>::max()) throw DbError{QStringLiteral("too many attribute names to look up by")};
  names.emplace_back(name.toByteArray());
  return quint16(names.size() - 1);
}

Rows readRows(Db& db) {
  Rows out;
  Stmt s(db, "SELECT name, value, objectId, ord FROM dirlookup_rows");
  while (s.step()) {
    Row r{};
    const QByteArrayView name = s.bytesInPlace(0);
    r.name = nameIndex(out.names, name.data(), int(name.size()));
    r.type = quint8(s.type(1));
    if (r.type == SQLITE_INTEGER) {
      r.integer = s.integer(1);
    } else if (r.type == SQLITE_FLOAT) {
      r.number = s.number(1);
    } else if (r.type == SQLITE_TEXT || r.type == SQLITE_BLOB) {
      const QByteArrayView data = s.bytesInPlace(1);
      if (out.bytes.size() + size_t(data.size()) > std::numeric_limits<quint32>::max())
        throw DbError{QStringLiteral("the directory's values to look up by are too large")};
      r.value = quint32(out.bytes.size());
      r.valueSize = quint32(data.size());
      out.bytes.insert(out.bytes.end(), data.begin(), data.end());
    }
    r.objectId = s.integer(2);
    r.ord = qint32(s.integer(3));
    out.rows.push_back(r);
  }
  return out;
}

// Renumbers the names in the key's order, so rows compare them by number.
void orderNames(Rows& in) {
  std::vector<quint16> byKey(in.names.size());
  for (size_t i = 0; i < byKey.size(); ++i) byKey[i] = quint16(i);
  std::sort(byKey.begin(), byKey.end(), [&](quint16 a, quint16 b) {
    return compareNoCase(in.names[a].constData(), size_t(in.names[a].size()), in.names[b].constData(), size_t(in.names[b].size())) < 0;
  });
  std::vector<quint16> renumbered(byKey.size());
  std::vector<QByteArray> names(byKey.size());
  for (size_t i = 0; i < byKey.size(); ++i) {
    renumbered[byKey[i]] = quint16(i);
    names[i] = in.names[byKey[i]];
  }
  for (Row& r : in.rows) r.name = renumbered[r.name];
  in.names = std::move(names);
}

}  // namespace

void refillDirectoryLookup(Db& db) {
  Rows in = readRows(db);
  orderNames(in);
  const KeyOrder order{in.names, in.bytes.data()};
  // Sorted in parts on threads of their own; the parts are merged as they are
  // written, which needs no second copy of the rows.
  const size_t parts = in.rows.size() < 65536 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
  std::vector<std::pair<const Row*, const Row*>> heads;
  {
    std::vector<std::jthread> threads;
    for (size_t i = 0; i < parts; ++i) {
      Row* from = in.rows.data() + in.rows.size() * i / parts;
      Row* to = in.rows.data() + in.rows.size() * (i + 1) / parts;
      heads.emplace_back(from, to);
      threads.emplace_back([=] { std::sort(from, to, order); });
    }
  }
  Transaction tx(db);
  db.exec("DELETE FROM dirlookup");
  Stmt insert(db, "INSERT INTO dirlookup (name, value, objectId, ord) VALUES (?1, ?2, ?3, ?4)");
  for (;;) {
    const Row* r = nullptr;
    size_t from = 0;
    for (size_t i = 0; i < heads.size(); ++i)
      if (heads[i].first != heads[i].second && (!r || order(*heads[i].first, *r))) {
        r = heads[i].first;
        from = i;
      }
    if (!r) break;
    ++heads[from].first;
    insert.bindTextInPlace(1, in.names[r->name]);
    const char* value = in.bytes.data() + r->value;
    switch (r->type) {
      case SQLITE_INTEGER: insert.bind(2, r->integer); break;
      case SQLITE_FLOAT: insert.bind(2, r->number); break;
      case SQLITE_TEXT: insert.bindTextInPlace(2, QByteArrayView(value, r->valueSize)); break;
      case SQLITE_BLOB: insert.bindBlobInPlace(2, QByteArrayView(value, r->valueSize)); break;
      default: insert.bindNull(2);
    }
    insert.bind(3, r->objectId).bind(4, int(r->ord)).run();
  }
  tx.commit();
}

}  // namespace platform::world
