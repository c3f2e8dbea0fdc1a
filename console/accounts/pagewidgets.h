// Small builders the account dialogs' pages share.
#pragma once

#include <QString>
#include <QStyle>

class QGroupBox;
class QPushButton;
class QWidget;

namespace pagewidgets {

// A button that shows a standard picture, its tooltip as its accessible name.
QPushButton* pictureButton(QWidget* parent, const QString& name, const QString& tip, QStyle::StandardPixmap picture);
// A frame of that name and caption holding content.
QGroupBox* framed(QWidget* parent, const QString& name, const QString& caption, QWidget* content);

}  // namespace pagewidgets
