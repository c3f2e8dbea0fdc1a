// Evaluation of a search filter against one directory object, with the
// three-valued logic of RFC 4511 (an item whose assertion cannot be applied
// to the attribute is Undefined; "!" of Undefined stays Undefined) and the
// matching rules the directory knows: bitwise AND and OR
// (1.2.840.113556.1.4.803 and .804), case-exact and case-ignore string
// matches, integer, DN and octet-string matches.
#pragma once

#include "platform/private.h"
#include "platform/ado/direntry_p.h"
#include "platform/ado/ldapfilter_p.h"

#include <optional>

namespace platform::ado {

class FilterMatcher {
public:
  explicit FilterMatcher(const Filter& filter);
  bool matches(const EntryView& entry) const;

private:
  enum class Truth { False, True, Undefined };
  struct Prepared {
    QString folded;                  // the assertion text, case-folded
    std::optional<qint64> number;    // the assertion as an integer
    QString category;                // objectCategory assertions: the category named
    QString initial, final;          // substrings, case-folded
    std::vector<QString> any;
    bool objectCategory = false;
    bool dn = false;                 // the attribute's values are DNs
  };
  Truth eval(int node, const EntryView& entry) const;
  Truth item(const FilterNode& n, const Prepared& p, const EntryView& entry) const;
  Truth compare(const FilterNode& n, const Prepared& p, const QVariant& v) const;
  Truth extensible(const FilterNode& n, const Prepared& p, const QVariant& v) const;

  const Filter& f_;
  std::vector<Prepared> prepared_;
  mutable QVariantList scratch_;   // an item's values, its storage kept from one object to the next
};

}  // namespace platform::ado
