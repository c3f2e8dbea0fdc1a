// Walking one of the control's iterators (users, local or global groups)
// into the object list: the first call starts the query, later calls follow
// while the control says more come, the name that comes with FALSE included.
#pragma once

#include "console/main-window/netx.h"

#include <functional>

namespace listingwalk {

struct Rules {
  bool skipNone = false;            // a lone "None" from the first call is no item (groups)
  bool endOnRefusedItem = false;    // an item the list refuses ends the walk (groups)
};

struct Outcome {
  int added = 0;
  bool failed = false;  // a call raised, or an item was refused under endOnRefusedItem
};

// add(name) answers false when the list refuses the item (a key already in it).
// between() runs before every later call (the window's pending events).
Outcome walk(netx::Iterator iterator, const platform::com::Object& NetX, const QString& target, const Rules& rules,
             const std::function<bool(const QString&)>& add, const std::function<void()>& between);

}  // namespace listingwalk
