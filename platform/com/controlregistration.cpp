/*
 * Registers and removes a control and its property page as two classes, with the control's extra
 * subkeys written between them. The first step that fails ends the sequence with its code, and
 * what earlier steps wrote stays.
 */
#include "platform/com/controlregistration.h"

#include "platform/registry/regtools.h"

namespace platform::com {

namespace {

namespace reg = platform::registry;

bool writeControlEntries(const ControlRegistration& r) {
  const QString key = QStringLiteral("CLSID\\") + r.control.clsid;
  QList<QPair<QString, QString>> entries{{QStringLiteral("Version"), r.version}};
  entries += r.entries;
  // MiscStatus comes after r.entries, so these values win over entries of the same name. The bits
  // are written as decimal text: 0x10 becomes "16".
  entries += {{QStringLiteral("MiscStatus"), QStringLiteral("0")}, {QStringLiteral("MiscStatus\\1"), QString::number(r.miscStatus)}};
  for (const auto& [subkey, value] : entries)
    if (reg::writeString(reg::HKEY_CLASSES_ROOT, key + QLatin1Char('\\') + subkey, QString(), value) != ERROR_SUCCESS) return false;
  return true;
}

}  // namespace

HRESULT registerControl(const ControlRegistration& r) {
  if (const HRESULT hr = registerClass(r.control); hr != S_OK) return hr;
  if (!writeControlEntries(r)) return SELFREG_E_CLASS;
  return registerClass(r.propertyPage);
}

HRESULT unregisterControl(const ControlRegistration& r) {
  if (const HRESULT hr = unregisterClass(r.control); hr != S_OK) return hr;
  return unregisterClass(r.propertyPage);
}

}  // namespace platform::com
