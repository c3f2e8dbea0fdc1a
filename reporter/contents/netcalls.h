// Calls of the Lanbridge control as the object and section procedures make
// them: without a control every call answers False, as the control's calls
// do when they cannot reach a computer.
#pragma once

#include "reporter/engine.h"

#include <QVariantList>

namespace reporter::contents {

// The control's Boolean result of method(args); by-reference outputs are
// written back into args.
inline bool callNetX(Engine& engine, const char* method, QVariantList& args) {
  return !engine.NetX.isNull() && engine.NetX.call(QString::fromLatin1(method), args).toBool();
}

}  // namespace reporter::contents
