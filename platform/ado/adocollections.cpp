/*
 * Pages rows into memory for a recordset and resolves the names and ordinals scripts use for
 * fields and properties. A field read goes through RowSet::value, which lets has() pull pages
 * until the current row is in memory and then picks the column. Field items share the RowSet and
 * property items the CommandProperties, so both work on live state. Both collections look items up
 * through find(), and failures leave as com::Error exceptions.
 */
#include "platform/ado/adocollections_p.h"

#include "platform/com/error.h"

namespace platform::ado {

namespace {

[[noreturn]] void raise(HRESULT hr, const QString& description) {
  throw com::Error::with(hr, description, QStringLiteral("ADODB"));
}

[[noreturn]] void notFound(const QVariant& index) {
  raise(adErrItemNotFound, QStringLiteral("Item cannot be found in the collection corresponding to the requested name or "
                                          "ordinal: %1").arg(index.toString()));
}

// A name, or an ordinal from 0.
template <typename NameAt>
size_t find(const QVariant& index, size_t count, NameAt nameAt) {
  // Text is matched as a name, so "0" looks for an item called 0 while the number 0 takes the
  // first item. The test for i < 0 must precede the cast, which would turn -1 into a huge
  // position.
  if (index.typeId() != QMetaType::QString) {
    bool ok = false;
    const qint64 i = index.toLongLong(&ok);
    if (!ok || i < 0 || size_t(i) >= count) notFound(index);
    return size_t(i);
  }
  for (size_t i = 0; i < count; ++i)
    if (nameAt(i).compare(index.toString(), Qt::CaseInsensitive) == 0) return i;
  notFound(index);
}

bool isNumeric(const QString& name) {
  return name != QLatin1String("Sort On");
}

}  // namespace

bool RowSet::has(size_t index) {
  std::vector<QVariantList> page;
  while (read() <= index && !exhausted) {
    if (!query || !query->nextPage(page)) {
      exhausted = true;
      break;
    }
    // Rows go once the current row lies past everything read. With 1000 rows read and current at
    // 1000, dropped becomes 1000 and the next page's first row sits in rows[0], still numbered
    // 1000. dropped is set before the clear because read() counts rows.
    if (rerun && current >= read()) {
      dropped = read();
      rows.clear();
    }
    for (QVariantList& r : page) rows.push_back(std::move(r));
  }
  return index < read();
}

void RowSet::rewind() {
  current = 0;
  // Row 0 is still held, so no second search is needed. has() raises dropped only when rerun is
  // set, so the call below has a target.
  if (dropped == 0) return;
  query = rerun();
  rows.clear();
  dropped = 0;
  exhausted = false;
}

void RowSet::requireOpen() const {
  if (!open) raise(adErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

int RowSet::column(const QVariant& index) const {
  return int(find(index, size_t(columns.size()), [&](size_t i) { return columns[qsizetype(i)]; }));
}

QVariant RowSet::value(int c) {
  requireOpen();
  if (!has(current))
    raise(adErrNoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. "
                                               "Requested operation requires a current record."));
  return row(current)[c];
}

CommandProperties::CommandProperties() {
  // The order here fixes the ordinals, and the assignment after the loop relies on Searchscope
  // being at 4.
  for (const char* name : {"Page Size", "Size Limit", "Time Limit", "Timeout", "Searchscope", "Chase referrals",
                           "Deref Aliases"})
    values.emplace_back(QString::fromLatin1(name), QVariant(qint32(0)));
  values[4].second = qint32(2);   // subtree
  values.emplace_back(QStringLiteral("Sort On"), QString());
  values.emplace_back(QStringLiteral("Cache Results"), true);
  values.emplace_back(QStringLiteral("Asynchronous"), false);
  values.emplace_back(QStringLiteral("Column Names only"), false);
}

size_t CommandProperties::index(const QVariant& nameOrOrdinal) const {
  return find(nameOrOrdinal, values.size(), [&](size_t i) { return values[i].first; });
}

SearchPreferences CommandProperties::preferences() const {
  SearchPreferences p;
  p.pageSize = values[index(QStringLiteral("Page Size"))].second.toInt();
  p.sizeLimit = values[index(QStringLiteral("Size Limit"))].second.toInt();
  p.timeLimit = values[index(QStringLiteral("Time Limit"))].second.toInt();
  p.sortOn = values[index(QStringLiteral("Sort On"))].second.toString();
  p.cacheResults = values[index(QStringLiteral("Cache Results"))].second.toBool();
  return p;
}

QObject* AdoFields::Item(const QVariant& Index) {
  rows_->requireOpen();
  return new AdoField(rows_, rows_->column(Index));
}

void AdoProperty::setValue(const QVariant& v) {
  QVariant& slot = props_->values[index_].second;
  const QString& name = props_->values[index_].first;
  // The stored type decides the conversion. Boolean comes first because isNumeric() is true for
  // every name but "Sort On".
  if (slot.typeId() == QMetaType::Bool) {
    slot = v.toBool();
  } else if (isNumeric(name)) {
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok) raise(DISP_E_TYPEMISMATCH, QStringLiteral("%1 takes a number").arg(name));
    // 2147483648 is refused here instead of wrapping to a negative qint32.
    if (n < 0 || n > std::numeric_limits<qint32>::max()) raise(E_INVALIDARG, QStringLiteral("%1 cannot be %2").arg(name).arg(n));
    slot = qint32(n);
  } else {
    slot = v.toString();
  }
}

QObject* AdoProperties::Item(const QVariant& Index) {
  return new AdoProperty(props_, props_->index(Index));
}

}  // namespace platform::ado
