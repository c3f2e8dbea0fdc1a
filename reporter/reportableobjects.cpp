/*
 * Keeps count and room apart, with spare entries default-filled.
 */
#include "reporter/reportableobjects.h"

namespace reporter {

namespace {
constexpr qint32 kInitialRoom = 1000;
}

void ReportableObjects::clear() {
  entries_.assign(size_t(kInitialRoom), ReportableObject{});
  count_ = 0;
}

void ReportableObjects::add(const QString& DirectoryPath, qint32 ObjectType) {
  ++count_;
  // The 1001st addition finds room for 1000 and grows it to 2000 before storing.
  if (count_ > UpperBound()) entries_.resize(entries_.size() * 2);
  entries_[size_t(count_ - 1)] = ReportableObject{DirectoryPath, ObjectType};
}

}  // namespace reporter
