// A program's file that includes an internal header of the platform library:
// it must not build (the internal_header_closed test builds it and expects the
// internal header's refusal).
#include "platform/world/internal.h"

int main() { return platform::world::isOpen() ? 0 : 1; }
