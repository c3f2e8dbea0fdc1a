// The default browser, the group policy browser and a file's properties.
#pragma once

#include <QString>

namespace modMain {

// The command line HKEY_CLASSES_ROOT gives for opening web addresses ("" when none).
QString GetDefaultBrowserCommand();
// Opens the address in the desktop's browser (only web and mail addresses);
// when it cannot, a warning names the address.
void OpenUrlInBrowser(const QString& url);
// The group policy browser, opened on the container (flags 16: the list of
// all group policy objects); returns when it closes.
void BrowseGroupPolicies(const QString& initialPath, qint32 flags);
// Shows the file through the shell (its folder's handler).
void ShowFileProperties(const QString& path);

}  // namespace modMain
