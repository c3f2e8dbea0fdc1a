/*
 * Passes requests to the desktop: opening an address, browsing group policies, showing a file. The
 * functions keep no state and do not depend on one another.
 */
#include "console/core/shellhelpers.h"

#include "common/didovov.h"
#include "platform/outside/gpobrowser.h"
#include "platform/shell/shell.h"
#include "platform/ui/ui.h"

#include <QUrl>

namespace ui = platform::ui;

namespace modMain {

QString GetDefaultBrowserCommand() {
  return Didovov::DeNullString(Didovov::GetKeyValueHKCR(QStringLiteral("http\\shell\\open\\command"), QString()));
}

void OpenUrlInBrowser(const QString& url) {
  // ShellExecute starts the handler of whatever it is given, programs included, so the scheme is
  // tested first. A file path or a "file:" address never reaches it from here and ends in the same
  // warning as a failed start.
  const QString scheme = QUrl(url).scheme().toLower();
  const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto");
  if (web && platform::shell::ShellExecute(url)) return;
  ui::MsgBox(QStringLiteral("No default browser was found to connect to ") + url + QLatin1Char('\n') +
                 QStringLiteral("If you do have a browser installed, start it and go to ") + url,
             ui::vbExclamation);
}

void BrowseGroupPolicies(const QString& initialPath, qint32 flags) {
  platform::outside::GPOBROWSEINFO info;
  info.dwFlags = quint32(flags);
  info.lpTitle = QStringLiteral("Browse and Manage Group Policies...");
  info.lpInitialDSPath = initialPath;
  platform::outside::BrowseForGPO(info);
}

void ShowFileProperties(const QString& path) { platform::shell::ShellExecute(path); }

}  // namespace modMain
