// The UI seam: every message box, input box, file or folder dialog and modal
// run of a dialog goes through here. In the program these show real widgets;
// while a ui::Script lives (script.h) they are answered by the script and
// recorded, so windows can be tested headless.
#pragma once

#include "platform/export.h"

#include <QString>

class QCoreApplication;
class QDialog;
class QWidget;

namespace platform::ui {

// Message box buttons, icons and results, by their classic numbers.
enum MsgBoxFlags : int {
  vbOKOnly = 0,
  vbOKCancel = 1,
  vbAbortRetryIgnore = 2,
  vbYesNoCancel = 3,
  vbYesNo = 4,
  vbRetryCancel = 5,
  vbCritical = 16,
  vbQuestion = 32,
  vbExclamation = 48,
  vbInformation = 64,
  vbDefaultButton1 = 0,
  vbDefaultButton2 = 256,
  vbDefaultButton3 = 512,
};
inline constexpr int kButtonsMask = 0x0F;
inline constexpr int kIconMask = 0xF0;
inline constexpr int kDefaultButtonMask = 0xF00;

enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

inline const QString kAppTitle = QStringLiteral("Corvana");

// Shows a message box and returns the button pressed. Closing the box
// without a button gives the Cancel result when the box has Cancel, else the
// default button's result.
CORVANA_PLATFORM_EXPORT int MsgBox(const QString& text, int flags = vbOKOnly, const QString& title = kAppTitle);

// Asks for a line of text; empty on Cancel. An empty title shows "Corvana".
CORVANA_PLATFORM_EXPORT QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

// File dialog flags, by their classic numbers.
enum FileDialogFlags : int {
  cdlOFNOverwritePrompt = 0x2,
  cdlOFNFileMustExist = 0x1000,
  cdlOFNCreatePrompt = 0x2000,
};

struct CORVANA_PLATFORM_EXPORT FileDialog {
  QString title;
  QString filter;       // classic form: "Text files (*.txt)|*.txt|All files|*.*"
  QString initialDir;
  QString fileName;     // proposed file name
  int flags = 0;
};

// The chosen file's path; empty when the user cancelled.
CORVANA_PLATFORM_EXPORT QString GetOpenFileName(const FileDialog& options);
CORVANA_PLATFORM_EXPORT QString GetSaveFileName(const FileDialog& options);
// The chosen folder's path; empty when the user cancelled.
CORVANA_PLATFORM_EXPORT QString BrowseForFolder(const QString& title, const QString& startDir = QString());

// Runs a dialog modally (print dialogs included) and returns its result code.
CORVANA_PLATFORM_EXPORT int exec(QDialog& dialog);
// Whether windows can be made here: a windowed program runs, or a test script
// answers. Without either, the calls above answer as if closed at once.
CORVANA_PLATFORM_EXPORT bool canShowWindows();
// Shows a window modeless.
CORVANA_PLATFORM_EXPORT void show(QWidget& window);

// A windowed program (a QApplication) for a program that otherwise needs no
// widgets: the windowed part of the platform, libcorvana-platform-gui next to
// this library, is loaded only then. Null when it cannot be loaded. Programs
// and modules that make windows of their own link that library instead.
CORVANA_PLATFORM_EXPORT QCoreApplication* newWindowedProgram(int& argc, char** argv);

}  // namespace platform::ui
