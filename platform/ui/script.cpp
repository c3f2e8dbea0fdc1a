/*
 * Plays the user's part for UI calls from queues filled beforehand. While a Script lives, its Impl
 * is the installed presenter: each call is logged in shown, and those that need an answer take the
 * oldest one from their queue, or a fallback when it is empty. File dialogs and folder browsing
 * share the paths queue, so paths must be queued in the order the calls will come.
 */
#include "platform/ui/script.h"

#include "platform/ui/presenter_p.h"

#include <QDialog>
#include <QStringList>

#include <deque>
#include <optional>

namespace platform::ui {

struct DialogAnswer {
  std::optional<int> result;   // none: the dialog's own result
  Script::Driver drive;
};

class Script::Impl : public detail::Presenter {
public:
  std::deque<int> answers;
  std::deque<QString> texts;
  std::deque<QString> paths;
  std::deque<DialogAnswer> dialogs;
  std::vector<Shown> shown;
  // Not owned; kept only to be put back when the script ends.
  detail::Presenter* previous = nullptr;

  int msgBox(const QString& text, int flags, const QString& title) override {
    // The icon bits are logged apart from the remaining flags, so a test can check either alone.
    shown.push_back({QStringLiteral("MsgBox"), title, text, flags & ~kIconMask, flags & kIconMask, {}});
    // A queued answer is returned as it stands, even if the box has no such button; without one
    // the default button's result is used.
    return take(answers).value_or(detail::defaultResult(flags));
  }

  QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
    shown.push_back({QStringLiteral("InputBox"), title, prompt, 0, 0, defaultText});
    return take(texts).value_or(QString());
  }

  QString fileDialog(detail::FileDialogKind kind, const FileDialog& options) override {
    const QString name = kind == detail::FileDialogKind::Open ? QStringLiteral("GetOpenFileName")
                                                              : QStringLiteral("GetSaveFileName");
    shown.push_back({name, options.title, options.filter, options.flags, 0, options.initialDir});
    return take(paths).value_or(QString());
  }

  QString browseForFolder(const QString& title, const QString& startDir) override {
    shown.push_back({QStringLiteral("BrowseForFolder"), title, {}, 0, 0, startDir});
    return take(paths).value_or(QString());
  }

  int exec(QDialog& dialog) override {
    shown.push_back({QStringLiteral("exec"), dialog.windowTitle(), dialog.objectName(), 0, 0, {}});
    std::optional<DialogAnswer> answer = take(dialogs);
    // With nothing queued the dialog counts as rejected, and its own result is left unset.
    if (!answer) return QDialog::Rejected;
    // The driver works on the dialog directly, with no event loop started here, and runs before
    // the result is settled.
    if (answer->drive) answer->drive(dialog);
    // Without a fixed result the driver decides, for example by calling accept() on the dialog.
    if (!answer->result) return dialog.result();
    // Keeps dialog.result() equal to the returned value, overriding what the driver left.
    // setResult neither closes the dialog nor emits its signals.
    dialog.setResult(*answer->result);
    return *answer->result;
  }

  void show(QWidget& window) override {
    shown.push_back({QStringLiteral("show"), window.windowTitle(), window.objectName(), 0, 0, {}});
    window.show();
  }

private:
  template <typename T>
  static std::optional<T> take(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    T front = std::move(queue.front());
    queue.pop_front();
    return front;
  }
};

// The replaced presenter is remembered, so scripts can be nested, provided they end in reverse
// order of creation.
Script::Script() : impl_(std::make_unique<Impl>()) { impl_->previous = detail::install(impl_.get()); }

// Runs before impl_ is destroyed, so the presenter is uninstalled while it still exists.
Script::~Script() { detail::install(impl_->previous); }

Script& Script::answer(int result) {
  impl_->answers.push_back(result);
  return *this;
}

Script& Script::type(const QString& text) {
  impl_->texts.push_back(text);
  return *this;
}

Script& Script::choose(const QString& path) {
  impl_->paths.push_back(path);
  return *this;
}

Script& Script::dialog(int result, Driver drive) {
  impl_->dialogs.push_back({result, std::move(drive)});
  return *this;
}

Script& Script::dialog(Driver drive) {
  impl_->dialogs.push_back({std::nullopt, std::move(drive)});
  return *this;
}

const std::vector<Shown>& Script::shown() const { return impl_->shown; }

QStringList Script::kinds() const {
  QStringList out;
  for (const Shown& s : impl_->shown) out << s.kind;
  return out;
}

// Adds up what is left in the four queues; 0 means every queued answer was taken, though calls
// that used a fallback do not show here.
int Script::unused() const {
  return int(impl_->answers.size() + impl_->texts.size() + impl_->paths.size() + impl_->dialogs.size());
}

}  // namespace platform::ui
