/*
 * Creates dialog controls that carry an object name and, except for labels, an accessible name.
 * The control builders pass through named(), which sets both; array elements first get their name
 * from arrayName(). The parent given to a builder owns the control. setUpDialog prepares the
 * dialog itself, and addOkCancel finishes it by installing its layout.
 */
#include "console/core/formbuilder.h"

#include "console/core/contextids.h"

#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace form {

namespace {

// The caption without its access-key marker, as a screen reader says it.
QString spoken(const QString& caption) { return QString(caption).remove(QLatin1Char('&')).trimmed(); }

// Returns the control with its own type, so a builder can create, name and return it in one
// expression.
template <typename T>
T* named(T* control, const QString& name, const QString& caption) {
  control->setObjectName(name);
  control->setAccessibleName(spoken(caption));
  return control;
}

}  // namespace

QString arrayName(const QString& name, int index) { return QStringLiteral("%1(%2)").arg(name).arg(index); }

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
  return named(new QPushButton(caption, parent), name, caption);
}

void setCaption(QAbstractButton& button, const QString& caption) {
  button.setText(caption);
  button.setAccessibleName(spoken(caption));
}

// Radio buttons with the same parent exclude one another by default, so each group of options
// needs its own parent.
QRadioButton* option(QWidget* parent, const QString& name, int index, const QString& caption) {
  return named(new QRadioButton(caption, parent), arrayName(name, index), caption);
}

QCheckBox* check(QWidget* parent, const QString& name, int index, const QString& caption) {
  return check(parent, arrayName(name, index), caption);
}

QCheckBox* check(QWidget* parent, const QString& name, const QString& caption) {
  return named(new QCheckBox(caption, parent), name, caption);
}

QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption) {
  return named(new QGroupBox(caption, parent), name, caption);
}

// A line edit has no caption of its own, so the accessible name is passed separately.
QLineEdit* text(QWidget* parent, const QString& name, const QString& accessibleName) {
  return named(new QLineEdit(parent), name, accessibleName);
}

QLabel* label(QWidget* parent, const QString& caption, QWidget* buddy) {
  auto* l = new QLabel(caption, parent);
  l->setWordWrap(true);
  // The buddy receives the focus when the access key in the label's caption is pressed.
  if (buddy) l->setBuddy(buddy);
  return l;
}

void setUpDialog(QDialog& dialog, const QString& name, const QString& caption, qint32 helpContext) {
  dialog.setObjectName(name);
  dialog.setWindowTitle(caption);
  // This replaces all window flags. CustomizeWindowHint drops the default title-bar parts and
  // WindowTitleHint brings back the title alone, so no close button appears.
  dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  ContextIDs::setHelpContext(dialog, helpContext);
}

// Only Cancel is connected here. The caller connects OK itself, and can therefore check the input
// before accepting. The dialog must not have a layout yet, since this installs one; content
// becomes a child of the dialog through it.
void addOkCancel(QDialog& dialog, QWidget* content, QPushButton*& ok, QPushButton*& cancel) {
  ok = button(&dialog, QStringLiteral("cmdOK"), QStringLiteral("OK"));
  cancel = button(&dialog, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
  ok->setDefault(true);
  auto* buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(ok, QDialogButtonBox::AcceptRole);
  buttons->addButton(cancel, QDialogButtonBox::RejectRole);
  QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(content);
  layout->addWidget(buttons);
}

void warn(const QString& text) { platform::ui::MsgBox(text, platform::ui::vbExclamation); }

}  // namespace form
