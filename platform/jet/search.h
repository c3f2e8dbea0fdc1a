// Searching the name/value tables of a database file: one table, a list of
// conditions on its columns or on one named property, joined by AND or OR.
// Every name is a quoted identifier checked against the catalog and every
// value a bound parameter: nothing a user types becomes part of a statement.
#pragma once

#include "platform/jet/jet.h"

namespace platform::jet {

enum class Comparison { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, Contains, DoesNotContain };

struct SearchCondition {
  QString field;
  Comparison comparison = Comparison::Equal;
  QString value;
  // A column of the table, compared itself; otherwise a property: the rows
  // whose Property_Name is the field, with their Property_Value compared.
  // On a computer's detail table (computerName below), a column the table
  // lacks may be one of its computer's names: Domain_Name, Object_Name_AD
  // or Object_Name_SAM of the computer the row belongs to.
  bool columnField = true;
};

struct SearchRequest {
  QString table;
  // A second column with the name of the computer that a detail row belongs
  // to (through Computer_ID and the Computer table's ComputerID), or "N/A"
  // while the Computer table holds no row.
  bool computerName = false;
  QStringList columns;   // the table's own columns listed after those, before Property_Name and Property_Value
  std::vector<SearchCondition> conditions;
  bool matchAll = true;  // AND; false for OR
  // At most this many rows are read (0: all); a search that finds more
  // gives maxRows + 1, so the caller can say that there were more.
  int maxRows = 0;
};

struct SearchStatement {
  QString sql;
  QVariantList parameters;
};

// The statement a search runs. kErrItemNotFound when a column of the request
// is not a field of the table, kErrObjectNotFound when there is no such table.
CORVANA_PLATFORM_EXPORT Error BuildSearchStatement(const Database& db, const SearchRequest& request,
                                                   SearchStatement& out);

// Runs the search: one row of texts per distinct record found (an empty text
// for a null). progress(percent) is called while it runs, from 0 to 100; it
// answers false to stop the search (kErrCancelled).
CORVANA_PLATFORM_EXPORT Error Search(const Database& db, const SearchRequest& request,
                                     std::vector<QStringList>& rows,
                                     const std::function<bool(int percent)>& progress = {});

}  // namespace platform::jet
