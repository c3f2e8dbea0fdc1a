/*
 * Implements the picker as a thin face over the thread's shared values: the setters store what the
 * window will read, and the getters return what it left there. LoadOUPicker checks the system
 * version, runs the window modally and deletes it afterwards, so the inputs must be set before it
 * is called.
 */
#include "addons/unitscope/oupicker.h"

#include "addons/unitscope/frmmain.h"
#include "addons/unitscope/modmain.h"
#include "platform/com/error.h"
#include "platform/system/system.h"
#include "platform/ui/ui.h"

namespace unitscope {

bool IsWin2000OrLater() {
  platform::system::OSVERSIONINFO info;
  // GetVersionEx needs the record's size filled in before the call.
  info.dwOSVersionInfoSize = platform::system::kOsVersionInfoSize;
  platform::system::GetVersionEx(info);   // a failing call leaves the record zeroed
  // Windows NT 4.0 reports major version 4 and Windows 2000 reports 5.
  return info.dwMajorVersion > 4;
}

}  // namespace unitscope

using unitscope::modMain::shared;

QString OUPicker::OUName() const { return shared().chosenName; }
QString OUPicker::OUPath() const { return shared().chosenPath; }
void OUPicker::setApplicationName(const QString& vNewValue) { shared().applicationName = vNewValue; }
void OUPicker::setPDC(const QString& vNewValue) { shared().domainController = vNewValue; }
void OUPicker::setDomain(const QString& vNewValue) { shared().domain = vNewValue; }

// Q_PROPERTY needs a READ function, so the write-only properties name this one, which throws
// instead of returning.
QString OUPicker::writeOnly() const { throw platform::com::Error::of(platform::DISP_E_MEMBERNOTFOUND, QStringLiteral("Unitscope.OUPicker")); }

void OUPicker::LoadOUPicker() {
  if (!unitscope::IsWin2000OrLater()) {
    platform::ui::MsgBox(QStringLiteral("Organizational units cannot accessed from Windows NT clients.  Please run this software on a Windows "
                                        "2000 or later operating system to use this feature."),
                         platform::ui::vbExclamation, shared().applicationName);
    return;
  }
  if (!shared().pickerWindow) shared().pickerWindow = new frmMain;
  // Held separately because OK and Cancel clear the shared pointer before exec returns.
  const QPointer<frmMain> window = shared().pickerWindow;
  platform::ui::exec(*window);
  delete window.data();   // OK and Cancel have dropped the reference; any other way out ends the window here too
}
