#include "platform/jet/tests/accessfile.h"

#include <QFile>

#include <array>

namespace jettest {

namespace {

constexpr int kPage = 4096;
constexpr int kMapBytes = 64;   // the bitmap of a table's usage map, as Access sizes it

// Jet's column types and flags.
constexpr quint8 kTypeLong = 0x04;
constexpr quint8 kTypeDate = 0x08;
constexpr quint8 kTypeText = 0x0a;
constexpr quint8 kFixed = 0x01;
constexpr quint8 kNullable = 0x02;

void put16(QByteArray& b, int at, int v) {
  b[at] = char(v & 0xff);
  b[at + 1] = char((v >> 8) & 0xff);
}
void put32(QByteArray& b, int at, qint64 v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xff);
}
QByteArray bytes16(int v) {
  QByteArray b(2, '\0');
  put16(b, 0, v);
  return b;
}
QByteArray ucs2(const QString& s) {
  QByteArray b;
  for (QChar c : s) b += bytes16(c.unicode());
  return b;
}

bool fixedKind(AccessColumn::Kind k) { return k != AccessColumn::Text; }
int fixedSize(AccessColumn::Kind k) { return k == AccessColumn::Date ? 8 : 4; }

// A date as Jet keeps it: days since 30 December 1899, the time of day as the fraction.
QByteArray dateBytes(const QDateTime& when) {
  const double days = double(QDate(1899, 12, 30).daysTo(when.date())) + when.time().msecsSinceStartOfDay() / 86400000.0;
  QByteArray b(8, '\0');
  std::memcpy(b.data(), &days, 8);
  return b;
}

// One row: the column count, the fixed columns, the texts, the end of the
// texts and their offsets (last first), the count of texts, the null mask.
QByteArray encodeRow(const std::vector<AccessColumn>& columns, const QVariantList& values) {
  const int n = int(columns.size());
  QByteArray fixed;
  QByteArray texts;
  std::vector<int> textStarts;
  QByteArray nullMask((n + 7) / 8, '\0');
  const int fixedLength = [&] {
    int total = 0;
    for (const AccessColumn& c : columns)
      if (fixedKind(c.kind)) total += fixedSize(c.kind);
    return total;
  }();
  for (int i = 0; i < n; ++i) {
    const QVariant v = i < values.size() ? values[i] : QVariant();
    const bool present = v.isValid() && !v.isNull();
    if (present) nullMask[i / 8] = char(nullMask[i / 8] | (1 << (i % 8)));
    const AccessColumn::Kind kind = columns[size_t(i)].kind;
    if (kind == AccessColumn::Long) {
      QByteArray b(4, '\0');
      if (present) put32(b, 0, v.toLongLong());
      fixed += b;
    } else if (kind == AccessColumn::Date) {
      fixed += present ? dateBytes(v.toDateTime()) : QByteArray(8, '\0');
    } else {
      textStarts.push_back(2 + fixedLength + int(texts.size()));
      if (present) texts += ucs2(v.toString().left(255));
    }
  }
  QByteArray row = bytes16(n) + fixed + texts;
  if (!textStarts.empty()) {
    row += bytes16(2 + fixedLength + int(texts.size()));   // the end of the texts
    for (auto it = textStarts.rbegin(); it != textStarts.rend(); ++it) row += bytes16(*it);
    row += bytes16(int(textStarts.size()));
  }
  return row + nullMask;
}

// A data page of a table: its rows from the end of the page toward the top.
QByteArray dataPage(int tablePage, const std::vector<QByteArray>& rows) {
  QByteArray page(kPage, '\0');
  page[0] = 0x01;
  page[1] = 0x01;
  put32(page, 4, tablePage);
  put16(page, 12, int(rows.size()));
  int end = kPage;
  for (size_t r = 0; r < rows.size(); ++r) {
    end -= int(rows[r].size());
    page.replace(end, int(rows[r].size()), rows[r]);
    put16(page, 14 + 2 * int(r), end);
  }
  put16(page, 2, end - 14 - 2 * int(rows.size()));
  return page;
}

// Rows packed into as few pages as they fit; fits is false when a row is
// too big for a page or the rows need more pages than a usage map can hold.
std::vector<std::vector<QByteArray>> packRows(const std::vector<QByteArray>& rows, bool& fits) {
  std::vector<std::vector<QByteArray>> pages(1);
  int used = 14;
  fits = true;
  for (const QByteArray& row : rows) {
    const int need = int(row.size()) + 2;
    if (need + 14 > kPage) fits = false;
    if (used + need > kPage) {
      pages.emplace_back();
      used = 14;
    }
    pages.back().push_back(row);
    used += need;
  }
  if (pages.size() > size_t(kMapBytes) * 8) fits = false;
  return pages;
}

QByteArray usageMap(int firstPage, int pages) {
  QByteArray map(5 + kMapBytes, '\0');
  put32(map, 1, firstPage);
  for (int p = 0; p < pages; ++p) map[5 + p / 8] = char(map[5 + p / 8] | (1 << (p % 8)));
  return map;
}

QByteArray tableDefinition(const AccessTable& t, bool system, int mapsPage, int mapRow) {
  QByteArray page(kPage, '\0');
  page[0] = 0x02;
  page[1] = 0x01;
  int vars = 0;
  for (const AccessColumn& c : t.columns) vars += fixedKind(c.kind) ? 0 : 1;
  const int n = int(t.columns.size());
  put32(page, 16, qint64(t.rows.size()));
  page[24] = 0x01;
  page[40] = char(system ? 0x53 : 0x4e);
  put16(page, 41, n);
  put16(page, 43, vars);
  put16(page, 45, n);
  put32(page, 55, (qint64(mapsPage) << 8) | mapRow);
  put32(page, 59, (qint64(mapsPage) << 8) | (mapRow + 1));
  int at = 63;
  int fixedOffset = 0;
  int varIndex = 0;
  for (int i = 0; i < n; ++i) {
    const AccessColumn& c = t.columns[size_t(i)];
    const bool fixed = fixedKind(c.kind);
    page[at] = char(c.kind == AccessColumn::Long ? kTypeLong : c.kind == AccessColumn::Date ? kTypeDate : kTypeText);
    put16(page, at + 5, i);
    put16(page, at + 7, fixed ? 0 : varIndex++);
    put16(page, at + 9, i);
    if (!fixed) put16(page, at + 11, 0x409);   // general sort order
    page[at + 15] = char(fixed ? kFixed | kNullable : kNullable);
    put16(page, at + 21, fixed ? fixedOffset : 0);
    put16(page, at + 23, fixed ? fixedSize(c.kind) : 510);
    if (fixed) fixedOffset += fixedSize(c.kind);
    at += 25;
  }
  for (const AccessColumn& c : t.columns) {
    const QByteArray name = ucs2(c.name);
    put16(page, at, int(name.size()));
    page.replace(at + 2, int(name.size()), name);
    at += 2 + int(name.size());
  }
  put32(page, 8, at);
  put16(page, 2, kPage - at - 8);
  return page;
}

// The database page: its fields from 0x18 on are kept under RC4 with Jet's fixed key.
QByteArray databasePage() {
  QByteArray page(kPage, '\0');
  page.replace(0, 20, QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20));
  put32(page, 0x14, 1);   // Jet 4
  put16(page, 0x3c, 1252);
  put32(page, 0x6e, 0x409);
  std::array<quint8, 256> s{};
  for (int i = 0; i < 256; ++i) s[size_t(i)] = quint8(i);
  const quint8 key[4] = {0xc7, 0xda, 0x39, 0x6b};
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[size_t(i)] + key[i % 4]) & 0xff;
    std::swap(s[size_t(i)], s[size_t(j)]);
  }
  for (int k = 0, i = 0, j = 0; k < 128; ++k) {
    i = (i + 1) & 0xff;
    j = (j + s[size_t(i)]) & 0xff;
    std::swap(s[size_t(i)], s[size_t(j)]);
    page[0x18 + k] = char(quint8(page[0x18 + k]) ^ s[size_t((s[size_t(i)] + s[size_t(j)]) & 0xff)]);
  }
  return page;
}

}  // namespace

bool writeAccessFile(const QString& path, const std::vector<AccessTable>& tables) {
  // Pages: 0 the database, 1 the global usage map, 2 the catalog's
  // definition, 3 every table's usage maps, then each table's definition and
  // data pages, then the catalog's data pages.
  constexpr int kCatalogPage = 2;
  constexpr int kMapsPage = 3;
  std::vector<QByteArray> pages{databasePage(), QByteArray(kPage, '\0'), QByteArray(), QByteArray()};
  std::vector<QByteArray> maps;
  bool fits = true;
  const auto addData = [&](int tablePage, const std::vector<QByteArray>& rows) {
    const auto packed = packRows(rows, fits);
    maps.push_back(usageMap(int(pages.size()), int(packed.size())));
    maps.push_back(usageMap(int(pages.size()), 0));
    for (const auto& onPage : packed) pages.push_back(dataPage(tablePage, onPage));
  };
  const AccessTable catalogShape{QStringLiteral("MSysObjects"),
                                 {{QStringLiteral("Id"), AccessColumn::Long},
                                  {QStringLiteral("ParentId"), AccessColumn::Long},
                                  {QStringLiteral("Name"), AccessColumn::Text},
                                  {QStringLiteral("Type"), AccessColumn::Long},
                                  {QStringLiteral("Flags"), AccessColumn::Long},
                                  {QStringLiteral("LvProp"), AccessColumn::Text}},
                                 {}};
  AccessTable catalog = catalogShape;
  catalog.rows.push_back({kCatalogPage, 0x0f000000, catalog.name, 1, qint32(0x80000002u)});
  maps.resize(2);   // the catalog's maps come first; they are set once its data pages are placed
  for (size_t t = 0; t < tables.size(); ++t) {
    const int definition = int(pages.size());
    pages.push_back(tableDefinition(tables[t], false, kMapsPage, int(maps.size())));
    std::vector<QByteArray> rows;
    for (const QVariantList& values : tables[t].rows) rows.push_back(encodeRow(tables[t].columns, values));
    addData(definition, rows);
    catalog.rows.push_back({definition, 0x0f000001, tables[t].name, 1, 0});
  }
  std::vector<QByteArray> catalogRows;
  for (const QVariantList& values : catalog.rows) catalogRows.push_back(encodeRow(catalog.columns, values));
  const auto packed = packRows(catalogRows, fits);
  maps[0] = usageMap(int(pages.size()), int(packed.size()));
  maps[1] = usageMap(int(pages.size()), 0);
  for (const auto& onPage : packed) pages.push_back(dataPage(kCatalogPage, onPage));
  pages[kCatalogPage] = tableDefinition(catalog, true, kMapsPage, 0);
  pages[kMapsPage] = dataPage(0, maps);
  if (!fits || 14 + maps.size() * (2 + maps[0].size()) > size_t(kPage)) return false;

  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  for (const QByteArray& page : pages)
    if (file.write(page) != kPage) return false;
  return true;
}

}  // namespace jettest
