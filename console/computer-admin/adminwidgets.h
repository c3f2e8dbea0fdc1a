// Small pieces the computer administration windows share: the picture
// button that opens the report front-end on one kind of computer data, a
// labelled text box, and placing a window on the main window.
#pragma once

#include <QString>

class QDialog;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace adminwidgets {

// 15 twips to a pixel at the classic 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;
inline constexpr int twips(int t) { return t / kTwipsPerPixel; }

// The picture button "cmdPrint" with the tip "Report on/Export This Object":
// it opens the report front-end with only the computer-data category code
// ticked (modMain::OpenReporterPreset, no list item).
QToolButton* reportButton(QWidget* parent, qint32 code);

// The legend of the success and failure pictures (ilComboList 16 and 17).
QWidget* pictureLegend(QWidget* parent, const QString& success, const QString& failure);

// A read-only box with the button-face background, as a locked text box shows.
QLineEdit* lockedText(QWidget* parent, const QString& name, const QString& accessibleName);

// Centres window on owner (when there is one).
void centreOn(QWidget& window, const QWidget* owner);

// A modeless window that deletes itself when it closes, without a minimise
// or maximise box.
void setUpWindow(QDialog& window, const QString& name);

}  // namespace adminwidgets
