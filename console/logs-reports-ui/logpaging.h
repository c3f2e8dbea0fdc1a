// Paging a log ten records at a time through a scroll bar of at most 32,767
// steps: the scale factor of a record count, the scroll range it gives, and
// the position (1-based, in reading order) a scroll value stands for.
#pragma once

#include <QtGlobal>

namespace logpaging {

inline constexpr qint32 kPageSize = 10;
inline constexpr qint32 kMaxScrollSteps = 32767;

// The smallest multiple of MaxRecordsFetchable for which NumRecords divided
// by it rounds (halves to even) to 32,767 or less; 0 when NumRecords is
// 32,767 or less.
qint32 CalcMinimumScaleFactor(qint32 NumRecords, qint32 MaxRecordsFetchable);

struct ScrollRange {
  qint32 minimum = 1;
  qint32 maximum = 0;
  qint32 scaleFactor = 0;   // 0: one step per record
};

// The range for a log or a filtered result of that many records: 1..N
// unscaled up to 32,767, else 1..N \ s + 1 with s the scale factor.
ScrollRange rangeFor(qint32 records);

// The first position of the page a scroll value shows.
qint32 startPosition(qint32 scrollValue, qint32 scaleFactor);

}  // namespace logpaging
