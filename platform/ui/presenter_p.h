// What shows the items of the UI seam: the real widgets, or a test script.
// Private to platform/ui.
#pragma once

#include "platform/private.h"
#include "platform/ui/ui.h"

#include <vector>

namespace platform::ui::detail {

enum class FileDialogKind { Open, Save };

class CORVANA_PLATFORM_EXPORT Presenter {
public:
  virtual ~Presenter() = default;
  virtual int msgBox(const QString& text, int flags, const QString& title) = 0;
  virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
  virtual QString fileDialog(FileDialogKind kind, const FileDialog& options) = 0;
  virtual QString browseForFolder(const QString& title, const QString& startDir) = 0;
  virtual int exec(QDialog& dialog) = 0;
  virtual void show(QWidget& window) = 0;
};

// Installs a presenter and returns the one it replaced (null: the widgets);
// installing null restores the widgets.
CORVANA_PLATFORM_EXPORT Presenter* install(Presenter* presenter);
// The widgets: installed by the windowed part of the platform
// (libcorvana-platform-gui) when it is loaded; until then a windowed program
// shows nothing, as a program without windows.
CORVANA_PLATFORM_EXPORT void installWidgets(Presenter* widgets);

// The results of a message box's buttons, left to right.
CORVANA_PLATFORM_EXPORT std::vector<int> buttonResults(int flags);
// The result of the default button.
CORVANA_PLATFORM_EXPORT int defaultResult(int flags);
// The result that closing the box gives: Cancel when the box has it, else the default.
CORVANA_PLATFORM_EXPORT int closeResult(int flags);

}  // namespace platform::ui::detail
