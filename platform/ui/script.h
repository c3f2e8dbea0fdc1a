// Scripted answers for the UI seam, for tests. While a Script lives it is
// installed process-wide: every message box, input box, file or folder dialog
// and modal dialog run is answered from its queues, without showing anything
// modal, and recorded in shown().
//
//   ui::Script script;
//   script.answer(ui::vbYes).type("Sales");
//   window.deleteSelected();
//   EXPECT_EQ(script.shown().at(0).text, "Are you sure ...");
#pragma once

#include "platform/export.h"
#include "platform/ui/ui.h"

#include <functional>
#include <QStringList>

#include <memory>
#include <vector>

namespace platform::ui {

// One item the program showed.
struct CORVANA_PLATFORM_EXPORT Shown {
  QString kind;    // "MsgBox", "InputBox", "GetOpenFileName", "GetSaveFileName",
                   // "BrowseForFolder", "exec", "show"
  QString title;   // the window title
  QString text;    // message or prompt; the filter of a file dialog; the
                   // objectName of a dialog run or window shown
  int buttons = 0; // MsgBox: the button set and default-button bits
  int icon = 0;    // MsgBox: the icon bits
  QString value;   // default text of an input box, start folder of a dialog
};

class CORVANA_PLATFORM_EXPORT Script {
public:
  Script();
  ~Script();
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

  // The next message box returns `result`. With none queued, a box returns
  // its default button's result.
  Script& answer(int result);
  // The next input box returns `text` (empty: Cancel). With none queued: empty.
  Script& type(const QString& text);
  // The next file or folder dialog returns `path` (empty: Cancel). With none
  // queued: empty.
  Script& choose(const QString& path);
  // The next dialog run calls `drive` on the dialog (to set its controls by
  // objectName and click its buttons), then returns `result`. With none
  // queued: QDialog::Rejected, and the dialog is left alone.
  using Driver = std::function<void(QDialog&)>;
  Script& dialog(int result, Driver drive = {});
  // As above, returning the result the dialog set itself (accept(), reject(),
  // done()) while being driven.
  Script& dialog(Driver drive);

  const std::vector<Shown>& shown() const;
  // Kinds of the items shown, in order: handy for one EXPECT_EQ.
  QStringList kinds() const;
  // Answers queued but never used.
  int unused() const;

private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui
