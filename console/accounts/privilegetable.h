// The privileges and logon rights that the rights page offers, in the order
// it lists them, and which of them a server supports by its Windows version.
#pragma once

#include <QString>

#include <vector>

namespace privileges {

// What a server runs, as the rights page asks it.
struct ServerVersion {
  bool win2000OrLater = false;   // major version not 4
  bool xp = false;               // 5.1
  bool server2003 = false;       // 5.2
  bool vistaOrLater = false;     // major 6 or more
  qint32 servicePack = 0;
};

struct Row {
  QString name;          // the right's name in the security policy
  QString fixedText;     // the display text, when it is fixed; else asked of the server
};

// The rows a server of that version supports, in table order.
std::vector<Row> AvailableRows(const ServerVersion& version);
// Asks the server (through the console's tests of remote machines); a server
// that cannot be asked supports none of the later rows.
ServerVersion VersionOf(const QString& server);

}  // namespace privileges
