// The seam's entry points: each goes to the installed presenter.
#include "platform/ui/presenter_p.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>

namespace platform::ui {
namespace {

std::atomic<detail::Presenter*> installed{nullptr};
std::atomic<detail::Presenter*> widgets{nullptr};

// A program without windows (a command-line host, a local server): nothing can
// be shown, so each item is answered as if closed at once; message texts go
// to standard error so they are not lost.
class WindowlessPresenter : public detail::Presenter {
public:
  int msgBox(const QString& text, int flags, const QString& title) override {
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    return detail::closeResult(flags);
  }
  QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
  QString fileDialog(detail::FileDialogKind, const FileDialog&) override { return {}; }
  QString browseForFolder(const QString&, const QString&) override { return {}; }
  int exec(QDialog&) override { return 0; }
  void show(QWidget&) override {}
};

// The widgets show only in a windowed program (a QApplication) that has
// loaded them.
detail::Presenter* shownWidgets() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && app->inherits("QApplication") ? widgets.load() : nullptr;
}

detail::Presenter& presenter() {
  static WindowlessPresenter windowless;
  detail::Presenter* p = installed.load();
  if (p) return *p;
  detail::Presenter* w = shownWidgets();
  return w ? *w : windowless;
}

QString titleOr(const QString& title) { return title.isEmpty() ? kAppTitle : title; }

}  // namespace

namespace detail {
Presenter* install(Presenter* p) { return installed.exchange(p); }
void installWidgets(Presenter* p) { widgets.store(p); }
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

bool canShowWindows() { return installed.load() != nullptr || shownWidgets() != nullptr; }

void show(QWidget& window) { presenter().show(window); }

}  // namespace platform::ui
