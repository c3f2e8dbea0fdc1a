// Unitscope's picker of an organizational unit or container: the caller sets
// its application name, domain and domain controller, LoadOUPicker shows the
// modal window, and OUPath and OUName give back the choice.
#pragma once

#include <QObject>
#include <QString>

namespace unitscope {

inline constexpr const char* kTypeLibId = "{3B37F74C-104E-49F1-BC50-8DA73F16C642}";
inline constexpr const char* kClsid = "{A07B4C4C-E3E7-40A9-92CE-7BF46098F3D3}";
inline constexpr const char* kProgId = "Unitscope.OUPicker";

// Whether this system is Windows 2000 or later (major version above 4);
// false when its version cannot be read.
bool IsWin2000OrLater();

}  // namespace unitscope

// _OUPicker. Every picker of a thread shares one set of values with the
// window (modmain.h).
class OUPicker : public QObject {
  Q_OBJECT
  Q_CLASSINFO("CLSID", "{A07B4C4C-E3E7-40A9-92CE-7BF46098F3D3}")
  Q_CLASSINFO("ProgID", "Unitscope.OUPicker")
  Q_CLASSINFO("Description", "Unitscope OU Picker")
  Q_CLASSINFO("TypeLib", "{3B37F74C-104E-49F1-BC50-8DA73F16C642}")
  Q_CLASSINFO("TypeLibVersion", "9.0")
  Q_CLASSINFO("TypeLibName", "Unitscope")
  Q_PROPERTY(QString OUName READ OUName)
  Q_PROPERTY(QString OUPath READ OUPath)
  // Write-only: reading them raises as a member that cannot be read.
  Q_PROPERTY(QString ApplicationName READ writeOnly WRITE setApplicationName)
  Q_PROPERTY(QString PDC READ writeOnly WRITE setPDC)
  Q_PROPERTY(QString Domain READ writeOnly WRITE setDomain)

public:
  QString OUName() const;
  QString OUPath() const;
  void setApplicationName(const QString& vNewValue);
  void setPDC(const QString& vNewValue);
  void setDomain(const QString& vNewValue);
  // Shows the picker window and returns when it has closed; on a system
  // older than Windows 2000 it says so and returns at once.
  Q_INVOKABLE void LoadOUPicker();

private:
  [[noreturn]] QString writeOnly() const;
};
