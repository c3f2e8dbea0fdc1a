// The picture button of the computer windows that opens the report
// front-end preset to the window's kind of computer data ("Report on/Export
// This Object"): cmdPrint.
#pragma once

#include <QtGlobal>

class QPushButton;
class QWidget;

// category: the report's computer-data bit (16 printers, 32 scheduled
// jobs), or 9999 for the five categories of the computer properties.
QPushButton* reportButton(QWidget* parent, qint32 category);
