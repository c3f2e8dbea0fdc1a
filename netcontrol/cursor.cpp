/*
 * Hands out names one per call, refilling the held batch from the saved resume handle once it is
 * used up.
 */
#include "netcontrol/cursor.h"

namespace lanbridge {

bool nextName(NameCursor& st, NameFetch fetch, const QString& computer, QString& out, qint32 startResume) {
  if (startResume == 1) st = NameCursor{};
  if (st.names.left == 0) {
    std::vector<QString> names;
    quint32 total = 0, resume = st.resumeHandle;
    const platform::Status status = fetch(computer, names, total, resume);
    if ((status != platform::NERR_Success && status != platform::ERROR_MORE_DATA) || names.empty()) {
      st = NameCursor{};
      return false;
    }
    st.names.hold(std::move(names), total);
    st.resumeHandle = resume;
  }
  // With a total of 3 the calls answer TRUE, TRUE, FALSE, the third name coming with FALSE.
  bool more = false;
  out = st.names.take(more);
  return more;
}

}  // namespace lanbridge
