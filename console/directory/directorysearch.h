// The console's directory searches, through the directory query provider's
// automation objects (an ADO connection of the provider "ADsDSOObject"
// opened as "DS Query", and a command on it with the console's search
// limits), in two forms:
//   - Search: one query whose rows are fetched a batch at a time and read
//     by field name (Row); the connection is closed when the search goes;
//   - run and Session: the paged queries behind the object list's directory
//     listings, each record's values handed over in the order of the query;
//     a query that cannot run shows the one warning (run) or leaves it to its
//     caller (Session).
// Also the location text of a canonical name and the ADsPath of a
// distinguished name.
#pragma once

#include "platform/com/object.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace directorysearch {


// "<LDAP://" + the controller ("\\NAME") without its "\\" + "/" + dn: the
// start of a command text whose filter, attributes and scope follow.
QString searchBase(const QString& controller, const QString& dn);

// The current row of a search, its values by field name (names compare
// without regard to case); a field the search did not read is empty. Each
// name a visitor asks for is looked up among the fields once per search.
class Row {
public:
  explicit Row(QStringList fields) : fields_(std::move(fields)) {}
  const QVariant& value(const QString& field) const;
  QString text(const QString& field) const { return value(field).toString(); }
  qint32 number(const QString& field) const { return value(field).toInt(); }

private:
  friend class Search;
  qsizetype column(const QString& field) const;
  QStringList fields_;
  QVariantList values_;   // in the order of fields_
  // The names asked for, as asked, and their field (-1: none).
  mutable std::vector<std::pair<QString, qsizetype>> asked_;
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
bool tryRun(const QString& commandText, const std::function<void(const Row&)>& visit);


// The console's search limits: page size and size limit.
inline constexpr int kPageSize = 10000;
inline constexpr int kSizeLimit = 10000;

// Runs the query ("<base>;filter;attributes;scope") through the directory
// query provider's automation objects and hands every record, the values of
// its attributes in the order of the query, to row; at most sizeLimit records
// (0: no limit). False after the failure message when the search could not run.
bool run(const QString& queryText, const std::function<void(const QVariantList& values)>& row, int sizeLimit = kSizeLimit);

// One connection to the directory query provider for several queries; it is
// closed when the session ends.
class Session {
public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  // Runs one query as run does, without a message: false when it could not
  // run (the connection could not be opened, the query was refused).
  bool query(const QString& queryText, const std::function<void(const QVariantList& values)>& row, int sizeLimit = kSizeLimit);

private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The warning a search that could not run shows.
void warnSearchFailed();

// The location of an object from its canonicalName (a text or a list of
// them; the last value that sets it wins): the text between the first and
// the last "/", the whole value when it holds no "/"; empty otherwise. A
// "/" written "\/" inside a name separates nothing.
QString locationText(const QVariant& canonicalName);

// "LDAP://" + server + "/" + dn, a "/" inside the DN escaped as "\/" so that
// the path names the object.
QString ldapPath(const QString& server, const QString& dn);

}  // namespace directorysearch
