// Account enumerations: users, trust accounts, global and local groups, one
// item per call. Their state is process-wide, shared by every control.
#include "netcontrol/lanbridge.h"

#include "netcontrol/conventions.h"
#include "platform/net/display.h"
#include "platform/net/groups.h"
#include "platform/net/localgroups.h"
#include "platform/net/users.h"

#include <vector>

using namespace platform;

namespace {

// ---- EnumUsers: display information in batches, normal accounts only ----

constexpr quint32 kUserBatchEntries = 10000;
constexpr quint32 kUserBatchBytes = 32768;

struct UserEnumeration {
  std::vector<net::DisplayUser> batch;
  std::size_t cursor = 0;
  quint32 left = 0;            // entries of the batch not yet visited
  quint32 nextIndex = 0;       // next index of the last entry visited
  Status lastStatus = NERR_Success;

  void releaseBatch() {
    batch = {};
    cursor = 0;
    left = 0;
  }
};

UserEnumeration& users() {
  static UserEnumeration state;
  return state;
}

// Fetches the batch after the saved next index; false (with no batch) when
// the platform fails (the enumeration goes idle) or lists nothing.
bool fetchUsers(UserEnumeration& st, const QString& computer) {
  st.releaseBatch();
  std::vector<net::DisplayUser> entries;
  const Status status =
      net::NetQueryDisplayInformation(computer, 1, st.nextIndex, kUserBatchEntries, kUserBatchBytes, entries);
  if (status != NERR_Success && status != ERROR_MORE_DATA) {
    st = UserEnumeration{};
    return false;
  }
  st.lastStatus = status;
  if (entries.empty()) return false;
  st.left = quint32(entries.size());
  st.batch = std::move(entries);
  return true;
}

// Whether a normal account follows the cursor: in the held batch or, while the
// platform has more, in the batches after it (fetched now). Without looking
// ahead, the last user followed only by computer accounts would be answered
// TRUE and the next call FALSE with no item, and a caller that takes the text
// written with FALSE would list that user twice.
bool normalAccountFollows(UserEnumeration& st, const QString& computer) {
  for (;;) {
    for (std::size_t i = st.cursor; i < st.batch.size(); ++i)
      if (st.batch[i].flags & net::UF_NORMAL_ACCOUNT) return true;
    if (st.lastStatus != ERROR_MORE_DATA) return false;
    if (!st.batch.empty()) st.nextIndex = st.batch.back().nextIndex;   // nothing in the rest to hand out
    if (!fetchUsers(st, computer)) return false;
  }
}

// ---- EnumTrusting, EnumGlobalGroups, EnumLocalGroups: resume-handle batches ----

using NameFetch = Status (*)(const QString& computer, std::vector<QString>& names, quint32& total, quint32& resume);

struct NameEnumeration {
  std::vector<QString> batch;
  std::size_t cursor = 0;
  quint32 left = 0;
  quint32 resumeHandle = 0;
  quint32 remainingTotal = 0;   // the platform's total, counted down per item
};

bool nextName(NameEnumeration& st, NameFetch fetch, const QString& computer, QString& out, qint32 startResume) {
  if (startResume == 1) st = NameEnumeration{};
  if (st.left == 0) {
    std::vector<QString> names;
    quint32 total = 0, resume = st.resumeHandle;
    const Status status = fetch(computer, names, total, resume);
    if ((status != NERR_Success && status != ERROR_MORE_DATA) || names.empty()) {
      st = NameEnumeration{};
      return false;
    }
    st.left = quint32(names.size());
    st.batch = std::move(names);
    st.cursor = 0;
    st.resumeHandle = resume;
    st.remainingTotal = total;
  }
  out = st.batch[st.cursor++];
  --st.left;
  if (st.remainingTotal == 0) return false;
  return --st.remainingTotal > 0;
}

constexpr quint32 kTrustBatchBytes = 32768;

NameEnumeration& trusts() {
  static NameEnumeration state;
  return state;
}
NameEnumeration& globalGroups() {
  static NameEnumeration state;
  return state;
}
NameEnumeration& localGroups() {
  static NameEnumeration state;
  return state;
}

}  // namespace

bool CLanbridgeCtrl::EnumUsers(const QString& ComputerName, QString& CurrentUserName, qint32 StartResume) {
  const QString computer = lanbridge::ansi(ComputerName);
  UserEnumeration& st = users();
  if (StartResume == 1) st = UserEnumeration{};
  if (st.left == 0 && !fetchUsers(st, computer)) return false;
  for (;;) {
    while (st.left > 0) {
      const net::DisplayUser& e = st.batch[st.cursor++];
      --st.left;
      st.nextIndex = e.nextIndex;
      if (e.flags & net::UF_NORMAL_ACCOUNT) {
        CurrentUserName = e.name;
        return normalAccountFollows(st, computer);
      }
    }
    if (st.lastStatus != ERROR_MORE_DATA) {
      st.releaseBatch();
      return false;
    }
    if (!fetchUsers(st, computer)) return false;
  }
}

bool CLanbridgeCtrl::EnumTrusting(const QString& ComputerName, QString& CurrentTrustName, qint32 StartResume) {
  const NameFetch fetch = [](const QString& c, std::vector<QString>& n, quint32& total, quint32& resume) {
    return net::NetUserEnum(c, net::FILTER_INTERDOMAIN_TRUST_ACCOUNT, kTrustBatchBytes, n, total, resume);
  };
  return nextName(trusts(), fetch, lanbridge::ansi(ComputerName), CurrentTrustName, StartResume);
}

bool CLanbridgeCtrl::EnumGlobalGroups(const QString& ComputerName, QString& CurrentGroupName, qint32 StartResume) {
  const NameFetch fetch = [](const QString& c, std::vector<QString>& n, quint32& total, quint32& resume) {
    return net::NetGroupEnum(c, net::MAX_PREFERRED_LENGTH, n, total, resume);
  };
  return nextName(globalGroups(), fetch, lanbridge::ansi(ComputerName), CurrentGroupName, StartResume);
}

bool CLanbridgeCtrl::EnumLocalGroups(const QString& ComputerName, QString& CurrentGroupName, qint32 StartResume) {
  const NameFetch fetch = [](const QString& c, std::vector<QString>& n, quint32& total, quint32& resume) {
    return net::NetLocalGroupEnum(c, net::MAX_PREFERRED_LENGTH, n, total, resume);
  };
  return nextName(localGroups(), fetch, lanbridge::ansi(ComputerName), CurrentGroupName, StartResume);
}
