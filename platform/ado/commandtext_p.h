// The LDAP dialect of the directory query provider:
//   "<LDAP://[server/]DN>;filter;attribute,attribute...[;base|onelevel|subtree]"
#pragma once

#include "platform/private.h"
#include "platform/ado/ado.h"

#include <QString>
#include <QStringList>

namespace platform::ado {

struct CommandText {
  QString server;     // "" when the path names none
  QString dn;
  QString filter;
  QStringList attributes;
  Scope scope = Scope::Subtree;
};

// S_OK, DB_E_ERRORSINCOMMAND (not of this form, an unknown scope, no
// attributes) or E_ADS_BAD_PATHNAME (a base that is not an "LDAP://" path).
HRESULT parseCommandText(const QString& text, CommandText& out, QString* error);

struct SortKey {
  QString attr;
  bool descending = false;
};
// "cn" or "sn DESC, givenName": false when a key is malformed.
bool parseSortOn(const QString& text, std::vector<SortKey>& out);

}  // namespace platform::ado
