// Small builders for the console's dialogs: controls created with their
// names (a control array's element i is named "name(i)"), captions as
// accessible names, warnings in the console's message boxes.
#pragma once

#include <QString>

class QCheckBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QAbstractButton;
class QPushButton;
class QRadioButton;
class QWidget;

namespace form {

QString arrayName(const QString& name, int index);

QPushButton* button(QWidget* parent, const QString& name, const QString& caption);
// Gives a button a new caption, which a screen reader then says as its name.
void setCaption(QAbstractButton& button, const QString& caption);
QRadioButton* option(QWidget* parent, const QString& name, int index, const QString& caption);
QCheckBox* check(QWidget* parent, const QString& name, int index, const QString& caption);
QCheckBox* check(QWidget* parent, const QString& name, const QString& caption);
QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption);
QLineEdit* text(QWidget* parent, const QString& name, const QString& accessibleName);
QLabel* label(QWidget* parent, const QString& caption, QWidget* buddy = nullptr);

// A fixed dialog without a control box: its name, caption and help topic.
void setUpDialog(QDialog& dialog, const QString& name, const QString& caption, qint32 helpContext);
// The "OK" (default) and "Cancel" buttons below content, in a vertical layout of the dialog.
void addOkCancel(QDialog& dialog, QWidget* content, QPushButton*& ok, QPushButton*& cancel);

// A warning in a message box titled "Corvana".
void warn(const QString& text);

}  // namespace form
