#include "console/main-window/listingwalk.h"

#include "platform/com/error.h"

namespace listingwalk {

Outcome walk(netx::Iterator iterator, const platform::com::Object& NetX, const QString& target, const Rules& rules,
             const std::function<bool(const QString&)>& add, const std::function<void()>& between) {
  Outcome out;
  // The name variable is kept between calls: a call that finds nothing
  // leaves it as it was, and the list refuses the repeated key.
  QString name;
  const auto take = [&](bool wanted) {
    if (!wanted) return true;
    if (add(name)) {
      ++out.added;
      return true;
    }
    return !rules.endOnRefusedItem;
  };
  bool more = false;
  try {
    more = iterator(NetX, target, name, 1);
  } catch (const platform::com::Error&) {
    out.failed = true;
    return out;
  }
  const bool firstWanted = more || (!name.isEmpty() && !(rules.skipNone && name == QLatin1String("None")));
  if (!take(firstWanted)) {
    out.failed = true;
    return out;
  }
  while (more) {
    between();
    try {
      more = iterator(NetX, target, name, 0);
    } catch (const platform::com::Error&) {
      out.failed = true;
      return out;
    }
    if (!take(true)) {
      out.failed = true;
      return out;
    }
  }
  return out;
}

}  // namespace listingwalk
