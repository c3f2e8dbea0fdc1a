/*
 * Passes a share path unchanged to the shell and returns the shell's own answer.
 */
#include "platform/outside/shareprobe.h"

#include "platform/shell/shell.h"

namespace platform::outside {

bool ShareProbe::Probe(const QString& SharePath) { return shell::ShellExecute(SharePath); }

com::Object CreateShareProbe() { return com::Object::wrap(new ShareProbe, true); }

}  // namespace platform::outside
