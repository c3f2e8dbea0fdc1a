// The bound directory objects of a report, by type: item n (1 to 10) is the
// ObjectTypeCollection of REPORTABLE_OBJECT_TYPE n, its objects (IADs) in
// report order. The run fills them; every writer receives the ten as its
// ReportObjects.
#pragma once

#include "reporter/enums.h"

#include "platform/com/object.h"

#include <array>
#include <vector>

namespace reporter {

using ObjectTypeCollection = std::vector<platform::com::Object>;

class TypeCollections {
public:
  // Collection n, 1 <= n <= 10.
  ObjectTypeCollection& item(qint32 n) { return items_[size_t(n - 1)]; }
  const ObjectTypeCollection& item(qint32 n) const { return items_[size_t(n - 1)]; }
  static constexpr qint32 Count() { return kObjectTypes; }

private:
  std::array<ObjectTypeCollection, kObjectTypes> items_;
};

}  // namespace reporter
