// LDAP search filters (RFC 4515) as a flat tree: nodes in one vector, each
// composite naming its children by index, so that neither parsing nor any
// walk over a filter needs the call stack to grow with its depth.
#pragma once

#include "platform/private.h"
#include "platform/status.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace platform::ado {

enum class FilterOp { And, Or, Not, Equal, Substrings, GreaterOrEqual, LessOrEqual, Present, Approx, Extensible };

struct FilterNode {
  FilterOp op = FilterOp::And;
  std::vector<int> children;   // And, Or (any number), Not (one)

  QString attr;                // attribute description; empty only for an extensible match without one
  QByteArray value;            // the assertion value, unescaped (Equal, >=, <=, ~=, Extensible)
  QString text;                // value as UTF-8 text

  // Substrings: initial*any*any*final; hasInitial/hasFinal tell an empty part from none.
  QString initial, final;
  std::vector<QString> any;
  bool hasInitial = false, hasFinal = false;

  // Extensible: attr[:dn][:rule]:=value
  QString rule;
  bool dnAttributes = false;
};

struct Filter {
  std::vector<FilterNode> nodes;
  int root = -1;
};

// Parses text into out. S_OK, or E_ADS_INVALID_FILTER with error saying what
// is wrong and where. A filter without its outer parentheses ("cn=x") is
// taken as if it had them; an empty text is "(objectClass=*)". Nesting deeper
// than kMaxFilterDepth is refused.
CORVANA_PLATFORM_INTERNAL_EXPORT HRESULT parseFilter(const QString& text, Filter& out, QString* error = nullptr);

}  // namespace platform::ado
