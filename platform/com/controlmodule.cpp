/*
 * Makes a control or its property page by comparing the canonical form of the requested CLSID with
 * server_'s two, which must themselves be spelled canonically to match.
 */
#include "platform/com/controlmodule.h"

#include "platform/com/classregistry.h"

#include <QCoreApplication>

namespace platform::com {

QObject* ControlModule::createInstance(const QString& clsid) {
  const QString id = canonicalClsid(clsid);
  if (id == QLatin1String(server_.controlClsid)) return server_.newControl();
  if (id == QLatin1String(server_.propPageClsid) && QCoreApplication::instance() &&
      QCoreApplication::instance()->inherits("QApplication"))
    return server_.newPropPage();
  return nullptr;
}

}  // namespace platform::com
