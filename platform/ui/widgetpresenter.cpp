// The seam in the program: real Qt widgets, owned by the active window.
#include "platform/ui/filefilter.h"
#include "platform/ui/presenter_p.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace platform::ui::detail {
namespace {

// msgBox also uses this mapping backwards, to find the result for the clicked button, so the
// results of one box must map to different buttons. vbOK takes the default branch.
QMessageBox::StandardButton standardButton(int result) {
  switch (result) {
  case vbCancel: return QMessageBox::Cancel;
  case vbAbort: return QMessageBox::Abort;
  case vbRetry: return QMessageBox::Retry;
  case vbIgnore: return QMessageBox::Ignore;
  case vbYes: return QMessageBox::Yes;
  case vbNo: return QMessageBox::No;
  default: return QMessageBox::Ok;
  }
}

QMessageBox::Icon messageIcon(int flags) {
  // The icon bits are compared as one number, not bit by bit, because vbExclamation (48) is
  // vbCritical (16) plus vbQuestion (32). For flags 292, which is 4 + 32 + 256, the mask leaves
  // 32, the question icon.
  switch (flags & kIconMask) {
  case vbCritical: return QMessageBox::Critical;
  case vbQuestion: return QMessageBox::Question;
  case vbExclamation: return QMessageBox::Warning;
  case vbInformation: return QMessageBox::Information;
  default: return QMessageBox::NoIcon;
  }
}

class WidgetPresenter : public Presenter {
public:
  int msgBox(const QString& text, int flags, const QString& title) override {
    // Starts without buttons. They are added one at a time below, so that the default and the
    // escape button can be picked by their result numbers.
    QMessageBox box(messageIcon(flags), title, text, QMessageBox::NoButton, QApplication::activeWindow());
    for (const int result : buttonResults(flags)) {
      QPushButton* button = box.addButton(standardButton(result));
      if (result == defaultResult(flags)) box.setDefaultButton(button);
      if (result == closeResult(flags)) box.setEscapeButton(button);
    }
    box.exec();
    // The result is taken from the clicked button and not from exec(), as the callers expect the
    // classic numbers and not Qt's.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const int result : buttonResults(flags))
      if (standardButton(result) == clicked) return result;
    return closeResult(flags);
  }

  QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override {
    bool ok = false;
    const QString text = QInputDialog::getText(QApplication::activeWindow(), title, prompt,
                                               QLineEdit::Normal, defaultText, &ok);
    // Cancel and an accepted empty text both give an empty string, so a caller cannot tell them
    // apart.
    return ok ? text : QString();
  }

  QString fileDialog(FileDialogKind kind, const FileDialog& options) override {
    QFileDialog dialog(QApplication::activeWindow(), options.title, options.initialDir);
    const QStringList filters = nameFilters(options.filter);
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
    if (!options.fileName.isEmpty()) dialog.selectFile(options.fileName);
    if (kind == FileDialogKind::Save) {
      dialog.setAcceptMode(QFileDialog::AcceptSave);
      dialog.setFileMode(QFileDialog::AnyFile);
      // Qt asks before overwriting unless told not to, so the option is the inverse of the flag.
      dialog.setOption(QFileDialog::DontConfirmOverwrite, !(options.flags & cdlOFNOverwritePrompt));
    } else {
      dialog.setAcceptMode(QFileDialog::AcceptOpen);
      dialog.setFileMode(options.flags & cdlOFNCreatePrompt ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
  }

  QString browseForFolder(const QString& title, const QString& startDir) override {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, startDir);
  }

  int exec(QDialog& dialog) override { return dialog.exec(); }

  void show(QWidget& window) override {
    window.show();
    // show() does nothing for a window that is already visible, so raising and activating it
    // brings it to the front.
    window.raise();
    window.activateWindow();
  }
};

}  // namespace

// Loading this library makes the widgets the windowed program's presenter.
const bool installed = [] {
  // Static, so that the pointer handed to installWidgets stays valid after this initializer
  // returns.
  static WidgetPresenter widgets;
  installWidgets(&widgets);
  return true;
}();

}  // namespace platform::ui::detail
