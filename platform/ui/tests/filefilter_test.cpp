/*
 * Runs a table of classic filter strings through nameFilters and checks the Qt name filters that
 * come back, in order.
 */
#include "platform/ui/filefilter.h"

#include <gtest/gtest.h>

namespace {

TEST(FileFilter, ClassicFiltersBecomeQtNameFilters) {
  // Patterns joined by semicolons come out joined by spaces. A description without a pattern, or
  // with a blank one, gives no entry, while later pairs still count.
  const std::pair<const char*, QStringList> cases[] = {
      {"Event Log Files (*.evtx)|*.evtx", {"Event Log Files (*.evtx) (*.evtx)"}},
      {"Executable Programs Or Scripts(*.com, *.exe, *.bat, *.vbs) | *.com; *.exe; *.bat; *.vbs",
       {"Executable Programs Or Scripts(*.com, *.exe, *.bat, *.vbs) (*.com *.exe *.bat *.vbs)"}},
      {"Microsoft Access Database (*.mdb)| *.mdb", {"Microsoft Access Database (*.mdb) (*.mdb)"}},
      {"Text|*.txt|All files|*.*", {"Text (*.txt)", "All files (*.*)"}},
      {"Event Log Files (*.evt,*.evtx)|*.evt;*.evtx", {"Event Log Files (*.evt,*.evtx) (*.evt *.evtx)"}},
      {"", {}},
      {"Dangling description", {}},
      {"Empty|  |Text|*.txt", {"Text (*.txt)"}},
  };
  for (const auto& [classic, expected] : cases)
    EXPECT_EQ(platform::ui::detail::nameFilters(QString::fromUtf8(classic)), expected) << classic;
}

}  // namespace
