// The LDAP path of a computer the client added by its WinNT path, for the
// directory modes.
#pragma once

#include "reporter/reportableobjects.h"

#include <QString>

namespace reporter::modMain {

// Binds the entry's WinNT path and looks the computer up by name under the
// request's DomainDistinguishedName on its MachineName: "LDAP://" + server +
// "/" + the computer's distinguished name, or the WinNT path unchanged when
// it cannot be bound or is not found.
QString GetComputerLDAPPath(const ReportableObject& entry);

}  // namespace reporter::modMain
