// Small builders for the General tab of the group, computer, share and
// printer sheets: a frame or a label row holding one named text box.
#pragma once

#include <QString>

class QGridLayout;
class QLineEdit;
class QWidget;

namespace adeditors {

// A frame named frameName captioned caption holding the text box name.
QLineEdit* FramedText(QWidget* page, const QString& frameName, const QString& name, const QString& caption);
// The text box name with its label to the left, on the next row of grid.
QLineEdit* LabelledText(QWidget* page, QGridLayout* grid, const QString& name, const QString& caption,
                        const QString& toolTip = QString());
// A text box's value from the attribute; empty when it has none.
void LoadText(QLineEdit* box, const QString& value);

}  // namespace adeditors
