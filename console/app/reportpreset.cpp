/*
 * Turns a category code into the report window's box numbers and, after selecting the wanted list
 * item, passes them to the context's ShowReporterPreset hook when one is set.
 */
#include "console/app/reportpreset.h"

#include "console/core/consolecontext.h"

#include "console/main-window/frmmain.h"
#include "console/main-window/mainwindow.h"

namespace modMain {

// Codes are matched whole and not as bits, so 3 ticks nothing although 1 and 2 each have a box.
// The box number does not follow the bit position either: 16 gives box 7 and 512 gives box 4.
QList<int> reportPresetBoxes(qint32 code) {
  switch (code) {
    case 1: return {0};
    case 2: return {8};
    case 4: return {9};
    case 8: return {6};
    case 16: return {7};
    case 32: return {5};
    case 64: return {3};
    case 128: return {1};
    case 256: return {2};
    case 512: return {4};
    case 1024: return {10};
    case 9999: return {1, 2, 3, 4, 10};
    default: return {};
  }
}

void OpenReporterPreset(const QString& itemKey, qint32 code) {
  ConsoleContext& ctx = console();
  if (!itemKey.isEmpty()) {
    frmMain& main = MainWindow();
    const int row = main.listItems().rowOfKey(itemKey);
    if (row >= 0) main.selectItem(row);
  }
  if (ctx.ShowReporterPreset) ctx.ShowReporterPreset(reportPresetBoxes(code));
}

}  // namespace modMain
