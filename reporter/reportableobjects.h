// The object list of a report request: one ReportableObject per directory
// object the client added, kept in the order added. The list starts with room
// for 1000 entries and doubles its room whenever an addition would pass it
// (1000, 2000, 4000 ...); only the first Count() entries are in use.
#pragma once

#include <QString>

#include <vector>

namespace reporter {

struct ReportableObject {
  QString DirectoryPath;   // a "WinNT://" or an "LDAP://" path
  qint32 ObjectType = 0;   // REPORTABLE_OBJECT_TYPE; chooses the object's per-type collection
};

class ReportableObjects {
public:
  ReportableObjects() { clear(); }

  // Empties the list and gives it back its room of 1000 entries.
  void clear();
  // Adds a copy of the pair at the end; neither argument is checked.
  void add(const QString& DirectoryPath, qint32 ObjectType);

  qint32 Count() const { return count_; }
  // The highest index the list has room for (index base 1).
  qint32 UpperBound() const { return qint32(entries_.size()); }
  // Entry i, 1 <= i <= Count().
  const ReportableObject& at(qint32 i) const { return entries_[size_t(i - 1)]; }

private:
  std::vector<ReportableObject> entries_;
  qint32 count_ = 0;
};

}  // namespace reporter
