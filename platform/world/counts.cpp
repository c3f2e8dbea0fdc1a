// Object counts of the current world, each one count(*) query, so a summary of
// a world of any size costs no memory.
#include "platform/world/db.h"
#include "platform/world/internal.h"

namespace platform::world {

namespace {

// One line of the summary: the label to report and a query whose first column is the number.
struct Count {
  const char* name;
  const char* sql;
};

// Users leave out machine and trust accounts (flags 0x3800), counted apart.
constexpr Count kCounts[] = {
    {"domains", "SELECT count(*) FROM domains WHERE kind <> 'workgroup'"},
    {"workgroups", "SELECT count(*) FROM domains WHERE kind = 'workgroup'"},
    {"trusts", "SELECT count(*) FROM trusts"},
    {"users", "SELECT count(*) FROM accounts WHERE kind = 'user' AND flags & 0x3800 = 0"},
    {"computerAccounts", "SELECT count(*) FROM accounts WHERE kind = 'user' AND flags & 0x3800 <> 0"},
    {"groups", "SELECT count(*) FROM accounts WHERE kind <> 'user'"},
    {"memberships", "SELECT count(*) FROM members"},
    {"computers", "SELECT count(*) FROM computers"},
    {"services", "SELECT count(*) FROM services WHERE type & 0x30 <> 0"},
    {"drivers", "SELECT count(*) FROM services WHERE type & 0x30 = 0"},
    {"shares", "SELECT count(*) FROM shares"},
    {"sessions", "SELECT count(*) FROM sessions"},
    {"openFiles", "SELECT count(*) FROM openfiles"},
    {"printers", "SELECT count(*) FROM printers"},
    {"printJobs", "SELECT count(*) FROM printjobs"},
    {"atJobs", "SELECT count(*) FROM atjobs"},
    {"messages", "SELECT count(*) FROM messages"},
    {"volumes", "SELECT count(*) FROM volumes"},
    {"files", "SELECT count(*) FROM files"},
    {"logs", "SELECT count(*) FROM logs"},
    {"logRecords", "SELECT count(*) FROM events"},
    {"registryKeys", "SELECT count(*) FROM regkeys"},
    {"registryValues", "SELECT count(*) FROM regvalues"},
    {"directoryObjects", "SELECT count(*) FROM dirobjects"},
    {"directoryValues", "SELECT count(*) FROM dirattrs"},
    {"recipients", "SELECT count(*) FROM recipients"},
    {"faults", "SELECT count(*) FROM faults"},
};

}  // namespace

// Answers the counts in the order of kCounts. On failure the list is empty, which success never
// gives because the table has entries; error is written only then and may be null.
std::vector<std::pair<QString, qint64>> counts(QString* error) {
  std::vector<std::pair<QString, qint64>> out;
  try {
    // Fetched inside the try, so a DbError thrown here is reported like one from a query.
    Db& d = db();
    for (const Count& c : kCounts) {
      // Each query is a statement of its own and no read transaction is begun here. Unless the
      // caller holds one, a write committed between two queries shows only in the later counts.
      Stmt s(d, c.sql);
      out.emplace_back(QString::fromLatin1(c.name), s.step() ? s.integer(0) : 0);
    }
  } catch (const DbError& e) {
    if (error) *error = e.message;
    // Counts gathered before the failure are dropped, so a caller does not mistake part of a
    // summary for the whole.
    return {};
  }
  return out;
}

}  // namespace platform::world
