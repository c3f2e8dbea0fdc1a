// Walks a one-item-per-call enumeration of the control to its end.
#pragma once

#include "netcontrol/lanbridge.h"

#include <ostream>
#include <vector>

namespace lanbridgetest {

struct Item {
  bool more;
  QString name;
  bool operator==(const Item&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Item& i) { return os << i.more << " " << i.name.toStdString(); }

using Member = bool (CLanbridgeCtrl::*)(const QString&, QString&, qint32);

// Calls member until it answers FALSE (at most 20 times), starting a new query.
inline std::vector<Item> walk(CLanbridgeCtrl& ctl, Member member, const QString& computer) {
  std::vector<Item> items;
  QString name = "(none)";
  for (int i = 0; i < 20; ++i) {
    const bool more = (ctl.*member)(computer, name, i == 0 ? 1 : 0);
    items.push_back({more, name});
    if (!more) break;
  }
  return items;
}

}  // namespace lanbridgetest
