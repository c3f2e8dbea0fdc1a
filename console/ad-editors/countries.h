// The country list of the address page: the program's own resource of
// country names and their two-letter codes (ANSI text, one "NAME<TAB>CODE"
// line each, CR LF, sorted by name, closed by two NUL bytes), read into two
// tables and the list the country combo shows.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

struct CountryTables {
  QHash<QString, QString> nameToCode;   // upper-cased name -> code
  QHash<QString, QString> codeToName;   // upper-cased code -> upper-cased name
  QStringList names;                    // upper-cased names, in the resource's order

  // Lookups without regard to case; empty when the table has no such entry.
  QString codeOf(const QString& name) const { return nameToCode.value(name.toUpper()); }
  QString nameOf(const QString& code) const { return codeToName.value(code.toUpper()); }
};

namespace adeditors {

// Reads the lines of text up to the first line without a TAB or CR (the
// closing NULs): a damaged or shortened text keeps the lines read so far.
CountryTables ParseCountryList(const QString& text);
// The program's country resource, read.
CountryTables LoadCountryList();

}  // namespace adeditors
