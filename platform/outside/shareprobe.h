// Stand-in for ShareProbe, the outside class the console hands each
// administrative share of a computer ("\\SERVER\C$", "\\SERVER\ADMIN$"):
// it opens the share in the desktop's file manager. The console neither
// reads a result nor keeps the object.
#pragma once

#include "platform/export.h"
#include "platform/com/object.h"

#include <QObject>
#include <QString>

namespace platform::outside {

class CORVANA_PLATFORM_EXPORT ShareProbe : public QObject {
  Q_OBJECT
  Q_CLASSINFO("CLSID", "{AF20751C-D43C-42E5-AE33-D03027CE9B79}")
  Q_CLASSINFO("Interface", "{A7B1A777-733A-4FEB-864D-CFE145997AC7}")

public:
  explicit ShareProbe(QObject* parent = nullptr) : QObject(parent) {}
  // Opens the share path through the shell; false when the shell refuses
  // or cannot open it.
  Q_INVOKABLE bool Probe(const QString& SharePath);
};

// A new instance, as creating the class gives one.
CORVANA_PLATFORM_EXPORT com::Object CreateShareProbe();

}  // namespace platform::outside
