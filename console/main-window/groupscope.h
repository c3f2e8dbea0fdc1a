// A directory group's scope and type from its groupType: bit 0x4 domain
// local, else bit 0x2 global, else universal; the sign bit security, else
// distribution.
#pragma once

#include <QString>

struct GroupScope {
  int icon;      // position of "local", "global" or "universal" in the small image list
  QString text;  // "Domain Local / Security" ...
};

GroupScope groupScopeOf(qint32 groupType);
