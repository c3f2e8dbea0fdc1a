// Which of the world's indexes a search reads its candidates from. The
// candidates are a superset of the matches: every one is checked against the
// whole filter and the scope afterwards, so a look-up may find too much but
// never too little (values whose case the index cannot fold are not looked up).
#pragma once

#include "platform/private.h"
#include "platform/ado/ado.h"
#include "platform/ado/ldapfilter_p.h"

#include <QString>

#include <optional>

#include <vector>

namespace platform::ado {

struct IndexLookup {
  enum Kind {
    Dn,            // distinguishedName equal to text
    Rdn,           // cn or name: the DN's first RDN value equal to text, or starting with it
    AccountName,   // sAMAccountName equal to text, or starting with it
    Value,         // a stored value of attr equal to text, or starting with it
    Category,      // objectCategory naming the category text
    MemberOf,      // the members of the group whose DN is text
    Member,        // the groups of the object whose DN is text
    Sid,           // the object whose account (or domain) holds the SID text
    NameRuns,      // a name of the object holds every one of runs (three characters each)
    AccountBits,   // the account's control bits hold all of bits (any of them with prefix)
  };
  Kind kind = Value;
  QString attr;
  QString text;
  bool prefix = false;
  std::vector<QString> runs;
  quint64 bits = 0;
  bool operator==(const IndexLookup&) const = default;
};

struct QueryPlan {
  // Candidates: the union of these look-ups; none means every object in scope.
  std::vector<IndexLookup> lookups;
  // With look-ups: the candidates are also in the union of each of these
  // (the other parts of an "&" that can be looked up).
  std::vector<std::vector<IndexLookup>> alsoIn;
  // Without look-ups: only the objects in scope that hold this objectClass
  // value, which every match must hold.
  std::optional<IndexLookup> withinScope;
  // Parts of the filter (node indexes) that every candidate is known to
  // match: equalities whose look-up found a superset of the candidates.
  std::vector<int> decided;
  bool byScope() const { return lookups.empty(); }
};

// The cheapest way to find the candidates of filter within scope of a base;
// baseIsDomainRoot tells a subtree search of a whole domain.
QueryPlan planQuery(const Filter& filter, Scope scope, bool baseIsDomainRoot);

// The runs of three characters that the name index keeps for text (ASCII
// letters in lower case), sorted, without repeats; none for a text with a
// character beyond ASCII or a NUL, or of fewer than three characters.
std::vector<QString> nameRuns(QStringView text);

}  // namespace platform::ado
