// Private to platform/jet: what a Database holds, for the family's files.
#pragma once

#include "platform/private.h"
#include "platform/jet/jet.h"
#include "platform/jet/jetstore_p.h"

namespace platform::jet {

struct Database::Impl {
  // Shared only by the openings of one unchanged Access file (its copy).
  std::shared_ptr<store::File> file;
  QString path;
  bool readOnly = false;
  bool accessFile = false;
};

// Jet's number and text for what the store met.
Error errorOf(const store::Outcome& o, const QString& path = {});
// The file is locked by another program (3045), for a reader kept out.
Error inUse(const QString& path);

}  // namespace platform::jet
