/*
 * Writes a computer's block as a header and a separator, the same for both kinds of computer; an
 * error in either leaves nothing of the block.
 */
#include "reporter/contents/block.h"
#include "reporter/contents/contents.h"
#include "reporter/objectsteps.h"
#include "reporter/walk.h"
namespace reporter::contents {
using platform::com::Object;
static bool frame(const Writer& w, const Object& o) {
  return runObjectProcedure(w.walk, "x", o, OnObjectError::WriteNothing, [&](QString& out) { Block b(out, w.html); b.header(o); b.separator(); });
}
bool OutputObject_Computer_WinNT(const Writer& w, const Object& o) { return frame(w, o); }
bool OutputObject_Computer_ActDir(const Writer& w, const Object& o) { return frame(w, o); }
}
