// Evaluation of a search filter against one directory object, with the
// three-valued logic of RFC 4511 (an item whose assertion cannot be applied
// to the attribute is Undefined; "!" of Undefined stays Undefined) and the
// matching rules the directory knows: bitwise AND and OR
// (1.2.840.113556.1.4.803 and .804), case-exact and case-ignore string
// matches, integer, DN and octet-string matches.
//
// Each assertion is prepared once: its value folded (a DN put in its
// canonical form first), and an "|" of equality items on one attribute
// gathered into one set of such values, so that a filter naming thousands of
// objects by DN costs one look-up per value of the object. An object's DN
// values are put in canonical form once per object, however many items name
// their attribute.
#pragma once

#include "platform/private.h"
#include "platform/ado/direntry_p.h"
#include "platform/ado/ldapfilter_p.h"

#include <QSet>

#include <optional>

namespace platform::ado {

class FilterMatcher {
public:
  explicit FilterMatcher(const Filter& filter);
  // The parts of the filter (node indexes, with what lies below them) that
  // every object matched is known to match, which are then not evaluated.
  void knowTrue(const std::vector<int>& nodes);
  bool matches(const EntryView& entry) const;

  enum class Truth { False, True, Undefined };

private:
  struct Prepared {
    QString folded;                  // the assertion text, case-folded
    QByteArray octets;               // the assertion as bytes (a SID's text as the SID's bytes)
    std::optional<qint64> number;    // the assertion as an integer
    QString category;                // objectCategory assertions: the category named
    QString initial, final;          // substrings, case-folded
    std::vector<QString> any;
    bool objectCategory = false;
    bool dn = false;                 // the attribute's values are DNs
    // An "|" whose parts are all equality items on one attribute: the
    // attribute and the parts' folded values.
    QString anyOfAttr;
    QSet<QString> anyOf;
    bool knownTrue = false;
  };
  // The values of an attribute of the object being matched, DN texts in
  // canonical form and folded (other values as stored).
  struct DnValues {
    QString attr;
    QVariantList values;
  };
  Truth eval(int node, const EntryView& entry) const;
  Truth item(const FilterNode& n, const Prepared& p, const EntryView& entry) const;
  // Nothing when a value of the object is not a text.
  std::optional<Truth> anyOf(const Prepared& p, const EntryView& entry) const;
  const QVariantList& dnValues(const QString& attr, const EntryView& entry) const;
  Truth compare(const FilterNode& n, const Prepared& p, const QVariant& v) const;
  Truth extensible(const FilterNode& n, const Prepared& p, const QVariant& v) const;

  const Filter& f_;
  std::vector<Prepared> prepared_;
  mutable QVariantList scratch_;   // an item's values, its storage kept from one object to the next
  mutable std::vector<DnValues> dnValues_;   // of the object being matched
};

}  // namespace platform::ado
