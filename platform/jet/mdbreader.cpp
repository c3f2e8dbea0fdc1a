/*
 * Reads the user tables of an Access file into memory through mdbtools, each with its field
 * definitions and its rows as texts. A static initialiser hands the reading function to the
 * platform, which calls it through that pointer. Columns are bound to buffers once per table, and
 * each fetched row is then copied out of them.
 */
#include "platform/jet/mdbreader_p.h"

#include <QFile>

#include <mdbtools.h>

namespace platform::jet::mdb {

namespace {

// Types without a case, such as floating-point numbers, stay Memo with size 0.
Field fieldOf(const MdbColumn& col) {
  Field f{QString::fromUtf8(col.name), FieldType::Memo, 0};
  switch (col.col_type) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT: f.type = FieldType::Integer; break;
    case MDB_DATETIME: f.type = FieldType::Date; break;
    case MDB_TEXT:
      f.type = FieldType::Text;
      // A col_size of 100 gives 50 characters, 510 gives 255, and 0 is raised to 1.
      f.size = std::clamp(col.col_size / 2, 1, 255);   // Jet 4 keeps two bytes a character
      break;
    default: break;
  }
  return f;
}

// Binary and OLE fields have no text; they come as nulls.
bool hasText(const MdbColumn& col) { return col.col_type != MDB_OLE && col.col_type != MDB_BINARY && col.col_type != MDB_COMPLEX; }

struct Handle {
  MdbHandle* mdb = nullptr;
  ~Handle() {
    if (mdb) mdb_close(mdb);
  }
};

// After a failure on a later table, out still holds the tables read before it.
bool readWithMdbtools(const QString& path, std::vector<Table>& out, QString& error) {
  out.clear();
  Handle h;
  h.mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
  if (!h.mdb) {
    error = QStringLiteral("mdbtools cannot open the file.");
    return false;
  }
  // With the year first and fixed widths, dates compared as texts sort in time order.
  mdb_set_date_fmt(h.mdb, "%Y-%m-%d %H:%M:%S");
  // Every Access file lists its own system tables: a catalog without any is damaged.
  if (!mdb_read_catalog(h.mdb, MDB_TABLE) || h.mdb->num_catalog == 0) {
    error = QStringLiteral("mdbtools cannot read the file's catalog.");
    return false;
  }
  for (unsigned i = 0; i < h.mdb->num_catalog; ++i) {
    auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(h.mdb->catalog, i));
    if (entry->object_type != MDB_TABLE || mdb_is_system_table(entry)) continue;
    MdbTableDef* t = mdb_read_table(entry);
    if (!t) {
      error = QStringLiteral("mdbtools cannot read the table '%1'.").arg(QString::fromUtf8(entry->object_name));
      return false;
    }
    mdb_read_columns(t);
    Table table;
    table.def.name = QString::fromUtf8(entry->object_name);
    const unsigned n = t->num_cols;
    // mdbtools keeps pointers into both vectors and writes through them at each fetch, so neither
    // may be resized before the last row.
    std::vector<std::vector<char>> buffers(n, std::vector<char>(MDB_BIND_SIZE + 1));
    std::vector<int> lengths(n, 0);
    for (unsigned c = 0; c < n; ++c) {
      auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
      table.def.fields.push_back(fieldOf(*col));
      if (hasText(*col)) mdb_bind_column(t, int(c + 1), buffers[c].data(), &lengths[c]);
    }
    mdb_rewind_table(t);
    while (mdb_fetch_row(t)) {
      QVariantList row;
      row.reserve(int(n));
      for (unsigned c = 0; c < n; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
        // A zero length becomes a null, so an empty text and a missing value look the same
        // afterwards.
        if (!hasText(*col) || lengths[c] <= 0) {
          row << QVariant();
          continue;
        }
        const QString text = QString::fromUtf8(buffers[c].data(), std::min(lengths[c], int(MDB_BIND_SIZE)));
        row << text;
      }
      table.rows.push_back(std::move(row));
    }
    mdb_free_tabledef(t);
    out.push_back(std::move(table));
  }
  return true;
}

// Loading this library lets the platform read Access files.
const bool installed = [] {
  // Runs while the library loads, so readAccessFile finds the pointer when it looks again.
  installAccessFileReader(&readWithMdbtools);
  return true;
}();

}  // namespace

}  // namespace platform::jet::mdb
