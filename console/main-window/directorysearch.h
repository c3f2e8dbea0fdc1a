// The directory search behind the object list's directory listings: one
// paged query with the console's search limits; a query that cannot run
// shows the one warning and lists nothing. A Session runs several queries
// over one connection and leaves the warning to its caller. Also the
// location text of a canonical name and the ADsPath of a distinguished name.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace directorysearch {

// The console's search limits: page size and size limit.
inline constexpr int kPageSize = 10000;
inline constexpr int kSizeLimit = 10000;

// Runs the query ("<base>;filter;attributes;scope") through the directory
// query provider's automation objects and hands every record, the values of
// its attributes in the order of the query, to row; at most sizeLimit records
// (0: no limit). False after the failure message when the search could not run.
bool Run(const QString& queryText, const std::function<void(const QVariantList& values)>& row, int sizeLimit = kSizeLimit);

// One connection to the directory query provider for several queries; it is
// closed when the session ends.
class Session {
public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  // Runs one query as Run does, without a message: false when it could not
  // run (the connection could not be opened, the query was refused).
  bool Query(const QString& queryText, const std::function<void(const QVariantList& values)>& row, int sizeLimit = kSizeLimit);

private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

// The warning a search that could not run shows.
void WarnSearchFailed();

// The location of an object from its canonicalName (a text or a list of
// them; the last value that sets it wins): the text between the first and
// the last "/", the whole value when it holds no "/"; empty otherwise. A
// "/" written "\/" inside a name separates nothing.
QString LocationText(const QVariant& canonicalName);

// "LDAP://" + server + "/" + dn, a "/" inside the DN escaped as "\/" so that
// the path names the object.
QString LdapPath(const QString& server, const QString& dn);

}  // namespace directorysearch
