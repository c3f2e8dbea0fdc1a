// Opening the report front-end preset to report on the selected objects with
// one kind of computer data: the "Report on/Export This Object" buttons of
// the computer, account and directory windows.
#pragma once

#include <QList>
#include <QString>

namespace modMain {

// The report front-end's computer-data boxes (chkCategories, index 0 to 10)
// that a category code ticks: 1, 2, 4 ... 1024 one box each, 9999 the five
// boxes of the computer properties window; 0 and any other value none.
QList<int> reportPresetBoxes(qint32 code);

// Selects the list item whose key is itemKey (none when empty or not
// listed), then opens the report front-end on the selected objects only with
// the code's boxes ticked, and returns when it closes. Every step that fails
// is skipped; until the report front-end is installed nothing opens.
void OpenReporterPreset(const QString& itemKey, qint32 code);

}  // namespace modMain
