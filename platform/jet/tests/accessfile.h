// Writes a small Access (Jet 4) file for the tests, laid out as Access lays
// one out: the database page, the catalog (MSysObjects, itself a system table
// in it), and per table a definition page, its usage maps and its data pages.
// Enough for a reader of such files; no indexes, no memo pages.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <vector>

namespace jettest {

struct AccessColumn {
  enum Kind { Long, Text, Date };
  QString name;
  Kind kind = Text;
};

struct AccessTable {
  QString name;
  std::vector<AccessColumn> columns;
  std::vector<QVariantList> rows;   // a value per column: a number, a text (up to 255 characters), a QDateTime, or null
};

// False when the file cannot be written, a row does not fit a page or a
// table needs more than 512 pages (about 2 MB).
bool writeAccessFile(const QString& path, const std::vector<AccessTable>& tables);

}  // namespace jettest
