// Choosing the current domain and telling its functional level.
#pragma once

#include "console/directory/domainlookup.h"

#include <QString>

namespace modMain {

// Makes domain (a NetBIOS name) current: finds its controller (the cached
// one, even when empty, else Dirbridge or Lanbridge), sets CurrentDomainDN
// and ConsoleDomainType and shows the level. False, with the type 0 and the
// level panel hidden, when no controller is found (a workgroup).
bool SelectDomain(const QString& domain);

// The DomainModeCode of the controller's ("\\NAME") domain from its
// directory: msDS-Behavior-Version 1 gives 8, 2 gives 16, 3 and above 32;
// without a version (or version 0) ntMixedDomain 1 gives 2 and any other
// value 4; a directory that cannot be read gives 2.
qint32 QueryDomainModeCode(const QString& controller);

// ConsoleDomainType and the level's picture for a DomainModeCode; false for
// a code that names no level (0 and unknown codes).
bool domainTypeOfCode(qint32 code, qint32& domainType, DomainModePresentation& presentation);

}  // namespace modMain
