// The add-on's help: one HTML page, "Keyloom.html", in the folder of the
// add-on's module, opened in the desktop's browser. The window binds it when
// it loads, opens it on F1 and from its Help menu, and lets it go when it
// unloads. Help never reports a failure.
#pragma once

#include <QString>

class QWidget;

namespace keyloom::ContextIDs {

inline constexpr qint32 kContentsTopic = 10;

// Binds the help to its owner window and points it at the page beside the
// module.
void InitHelp(QWidget* owner);
// Opens the page (a second try when the first fails, then silence).
void ShowHelpContents();
// Nothing stays open to close: the page lives in the browser.
void CloseHelp();

// The help file in folder: folder + "/Keyloom.html", with no second "/"
// when the folder, trimmed of blanks, already ends in one.
QString HelpFileIn(const QString& folder);
// The help file the last InitHelp set; empty before it.
QString HelpFilePath();
// The folder of the add-on's module (of the program, when the add-on is
// linked into it).
QString ModuleFolder();

}  // namespace keyloom::ContextIDs
