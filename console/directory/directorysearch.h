// One directory search as the console runs it: an ADO connection of the
// provider "ADsDSOObject" opened as "DS Query", a command on it with the
// search limits of SetADOSearchLimits, and the rows of its recordset read
// field by field. The connection is closed when the search goes.
#pragma once

#include "platform/com/object.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

namespace directorysearch {

// "<LDAP://" + the controller ("\\NAME") without its "\\" + "/" + dn: the
// start of a command text whose filter, attributes and scope follow.
QString SearchBase(const QString& controller, const QString& dn);

// The current row of a recordset; a field that cannot be read is empty.
// The field objects, which follow the recordset from row to row, are looked
// up once per search.
class Row {
public:
  explicit Row(const platform::com::Object& recordset) : recordset_(recordset) {}
  QVariant value(const QString& field) const;
  QString text(const QString& field) const { return value(field).toString(); }
  qint32 number(const QString& field) const { return value(field).toInt(); }

private:
  const platform::com::Object& recordset_;
  mutable QHash<QString, platform::com::Object> fields_;
};

class Search {
public:
  // Opens the connection and makes the command; raises com::Error.
  Search();
  ~Search();
  Search(const Search&) = delete;
  Search& operator=(const Search&) = delete;

  // Runs commandText and calls visit for each row until the end of the
  // recordset, or until the recordset can no longer be read. Raises
  // com::Error when the search cannot start; the recordset is closed after.
  void run(const QString& commandText, const std::function<void(const Row&)>& visit);

private:
  platform::com::Object connection_;
  platform::com::Object command_;
};

// A search that cannot start (no connection, a bad command, an unreachable
// controller) answers False; any rows read answer True.
bool TryRun(const QString& commandText, const std::function<void(const Row&)>& visit);

}  // namespace directorysearch
