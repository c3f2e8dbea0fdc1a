// Many reads of the current world made as one: for a program that reads much
// about one object before going on to the next (a report).
#pragma once

#include "platform/export.h"

#include <memory>

namespace platform::world {

class Snapshot;

// While a ReadBatch lives, this program's reads of the current world see one
// state of it and share one round of file locking, instead of locking the
// file for each read. Other programs' changes are seen only after it ends, so
// keep it short; a write of this program inside it ends it first.
class CORVANA_PLATFORM_EXPORT ReadBatch {
public:
  ReadBatch();
  ~ReadBatch();
  ReadBatch(const ReadBatch&) = delete;
  ReadBatch& operator=(const ReadBatch&) = delete;

private:
  std::unique_ptr<Snapshot> snapshot_;
};

}  // namespace platform::world
