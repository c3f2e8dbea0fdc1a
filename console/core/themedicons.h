// The console's pictures come from the desktop's icon theme: Breeze, with
// Adwaita behind it for the names Breeze lacks. Both are looked for in the
// system's icon folders, so pictures show the same with or without a desktop
// session (and on the offscreen platform the tests use).
#pragma once

#include <QIcon>
#include <QStringView>

namespace themedicons {

// Points Qt's theme look-up at the system's icon folders and chooses Breeze
// (when installed) with Adwaita as the fallback. Safe to call more than once.
void useIconTheme();

// The first of the '|'-separated theme names that the theme has; a null icon
// when it has none of them.
QIcon themed(QStringView names);

}  // namespace themedicons
