#include "console/logs-reports-ui/logpaging.h"

#include "platform/runtime/rounding.h"

namespace logpaging {

qint32 CalcMinimumScaleFactor(qint32 NumRecords, qint32 MaxRecordsFetchable) {
  if (MaxRecordsFetchable <= 0) return 0;
  qint64 k = 1;
  double q = NumRecords;
  while (q > kMaxScrollSteps) {
    q = platform::runtime::roundHalfEven(double(NumRecords) / double(k * MaxRecordsFetchable));
    ++k;
  }
  return qint32((k - 1) * MaxRecordsFetchable);
}

ScrollRange rangeFor(qint32 records) {
  ScrollRange r;
  if (records <= kMaxScrollSteps) {
    r.maximum = records;
    return r;
  }
  r.scaleFactor = CalcMinimumScaleFactor(records, kPageSize);
  // N \ s may be 32,767 (N from 327,670 to 327,674 with s 10); our scroll
  // bar holds the one step more, so the last records stay reachable.
  r.maximum = records / r.scaleFactor + 1;
  return r;
}

qint32 startPosition(qint32 scrollValue, qint32 scaleFactor) {
  return scaleFactor == 0 ? scrollValue : (scrollValue - 1) * scaleFactor + 1;
}

}  // namespace logpaging
