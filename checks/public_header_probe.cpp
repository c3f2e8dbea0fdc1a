// The same program with the public header only: it builds, so that the
// refusal of the internal one is not an accident of the build's flags.
#include "platform/world/world.h"

int main() { return platform::world::isOpen() ? 0 : 1; }
