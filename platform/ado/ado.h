// The directory query provider ("ADsDSOObject") over the world's directory:
// LDAP-dialect command texts "<base>;filter;attributes;scope", the search
// preferences a command carries (page size, size limit, time limit, sorting)
// and the rows it answers. Scripts and the console reach it through the
// automation classes "ADODB.Connection", "ADODB.Command" and "ADODB.Recordset";
// tools call DirectoryQuery directly.
//
// Values placed into filters must go through EscapeFilterValue unless the
// value is itself meant as a filter; values placed into DNs go through
// adsi::escapeDnValue (platform/adsi/dn.h).
#pragma once

#include "platform/com/factory.h"
#include "platform/export.h"
#include "platform/status.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <vector>

namespace platform::ado {

// RFC 4515: a value placed into a filter, with "*", "(", ")", "\" and NUL
// written as \2a, \28, \29, \5c and \00.
CORVANA_PLATFORM_EXPORT QString EscapeFilterValue(const QString& value);

enum class Scope { Base, OneLevel, Subtree };

// What a command carries besides its text (the provider's command properties).
struct SearchPreferences {
  int pageSize = 0;    // "Page Size": 0 asks for no paging, and the server then stops at its page limit
  int sizeLimit = 0;   // "Size Limit": at most this many rows (0: no limit)
  int timeLimit = 0;   // "Time Limit": seconds the search may take (0: no limit); a search that runs
                       // out of time answers the rows found so far
  QString sortOn;      // "Sort On": "attr[ DESC][, attr...]"
  bool cacheResults = true;   // "Cache Results": a recordset keeps the rows read, to move back to them;
                              // without, it reads forward only (moving back runs the search again)
};

// The most rows a directory server answers to a search that is not paged.
inline constexpr int kServerPageLimit = 1000;
// The deepest nesting of "&", "|" and "!" a filter may have.
inline constexpr int kMaxFilterDepth = 128;

class QueryCursor;

// One directory search. Rows come page by page; each row holds one value per
// column: Null for an attribute the object does not have, a list for a
// multi-valued attribute, otherwise the typed value (text, integer, Boolean,
// date, bytes for octet strings and SIDs, 64-bit integers for large integers).
class CORVANA_PLATFORM_EXPORT DirectoryQuery {
public:
  DirectoryQuery();
  ~DirectoryQuery();
  DirectoryQuery(const DirectoryQuery&) = delete;
  DirectoryQuery& operator=(const DirectoryQuery&) = delete;

  // Starts the search. S_OK, or
  //   DB_E_ERRORSINCOMMAND           the text is not "<base>;filter;attributes[;scope]"
  //                                  or names an unknown scope or sort attribute list
  //   E_ADS_INVALID_FILTER           a malformed filter (also one nested deeper than kMaxFilterDepth)
  //   E_ADS_BAD_PATHNAME             a base that is not an "LDAP://" path
  //   HRESULT_SERVER_NOT_OPERATIONAL the base's server is unknown, unreachable or serves no directory
  //   HRESULT_NO_SUCH_OBJECT         the base object does not exist on that server
  // error, when given, describes a failure.
  HRESULT execute(const QString& commandText, const SearchPreferences& prefs, QString* error = nullptr);

  // Column names, as the command text spells them.
  const QStringList& columns() const;
  // The next rows (one page); false when no rows are left.
  bool nextPage(std::vector<QVariantList>& rows);

private:
  std::unique_ptr<QueryCursor> cursor_;
  QStringList columns_;
};

// The classes the ADODB module serves: ADODB.Connection, ADODB.Command and
// ADODB.Recordset.
CORVANA_PLATFORM_EXPORT std::vector<com::ClassFactory> adoClasses();

}  // namespace platform::ado
