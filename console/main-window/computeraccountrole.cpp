// The role of the selected computer account, read from its machine account's
// flags: a server trust account is a backup domain controller.
#include "console/main-window/frmmain.h"

#include "console/directory/domainlookup.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"

namespace com = platform::com;

void frmMain::ShowComputerAccountRole() {
  constexpr qint64 kServerTrustAccount = 0x2000;
  try {
    const com::Object account = com::GetObject(QStringLiteral("WinNT://") + modMain::GetCurrentDomainName() + QLatin1Char('/') +
                                               GetSelectedItemText().toUpper() + QLatin1Char('$'));
    const qint64 flags = account.call("Get", {QStringLiteral("UserFlags")}).toLongLong();
    SetStatusText(flags >= kServerTrustAccount ? QStringLiteral("Backup Domain Controller")
                                               : QStringLiteral("Workstation or Stand Alone Server"),
                  false);
  } catch (const com::Error&) {
    // An account that cannot be read tells nothing.
  }
}
