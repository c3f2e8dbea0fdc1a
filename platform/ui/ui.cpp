// The seam's entry points: each goes to the installed presenter.
#include "platform/ui/presenter.h"

#include <atomic>

namespace platform::ui {
namespace {

std::atomic<detail::Presenter*> installed{nullptr};

detail::Presenter& presenter() {
  detail::Presenter* p = installed.load();
  return p ? *p : detail::widgetPresenter();
}

QString titleOr(const QString& title) { return title.isEmpty() ? kAppTitle : title; }

}  // namespace

namespace detail {
Presenter* install(Presenter* p) { return installed.exchange(p); }
}  // namespace detail

int MsgBox(const QString& text, int flags, const QString& title) {
  return presenter().msgBox(text, flags, titleOr(title));
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  return presenter().inputBox(prompt, titleOr(title), defaultText);
}

QString GetOpenFileName(const FileDialog& options) {
  return presenter().fileDialog(detail::FileDialogKind::Open, options);
}

QString GetSaveFileName(const FileDialog& options) {
  return presenter().fileDialog(detail::FileDialogKind::Save, options);
}

QString BrowseForFolder(const QString& title, const QString& startDir) {
  return presenter().browseForFolder(title, startDir);
}

int exec(QDialog& dialog) { return presenter().exec(dialog); }

void show(QWidget& window) { presenter().show(window); }

}  // namespace platform::ui
