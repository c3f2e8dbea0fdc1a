// Self-registration of an ActiveX control module: the control's class, the
// entries a container looks for under its CLSID key, and its property page.
#pragma once

#include "platform/com/classregistry.h"
#include "platform/export.h"

#include <QList>
#include <QPair>

namespace platform::com {

struct CORVANA_PLATFORM_EXPORT ControlRegistration {
  ClassRegistration control;
  ClassRegistration propertyPage;
  QString version = QStringLiteral("1.0");
  // Further subkeys of the control's CLSID key and their default values
  // ("Control", "ToolboxBitmap32"...), written after Version.
  QList<QPair<QString, QString>> entries;
  quint32 miscStatus = 0;   // the OLEMISC bits of the content aspect
};

// Registers the control's class, writes CLSID\{control}\Version, the further
// entries, MiscStatus = "0" and MiscStatus\1 = miscStatus, then registers the
// property page. S_OK; SELFREG_E_CLASS or SELFREG_E_TYPELIB from the classes;
// SELFREG_E_CLASS when an entry cannot be written.
CORVANA_PLATFORM_EXPORT HRESULT registerControl(const ControlRegistration& r);
// Removes both classes with everything under their keys. S_OK or SELFREG_E_CLASS.
CORVANA_PLATFORM_EXPORT HRESULT unregisterControl(const ControlRegistration& r);

}  // namespace platform::com
