// Dispatch tables: the fixed DISPID -> member contract of an automation
// interface. Callers that bind by number go through the table; callers that
// bind by name use the member's name directly.
#pragma once

#include "platform/export.h"

#include <QtGlobal>

#include <span>

struct QMetaObject;

namespace platform::com {

struct CORVANA_PLATFORM_EXPORT DispatchEntry {
  qint32 dispid;
  const char* member;   // a Q_INVOKABLE method or Q_PROPERTY of the class
};
using DispatchTable = std::span<const DispatchEntry>;

// Declares the table of a class once, where the class is defined:
//   const DispatchTableRegistration reg(&CLanbridgeCtrl::staticMetaObject, kTable);
CORVANA_PLATFORM_EXPORT void registerDispatchTable(const QMetaObject* cls, DispatchTable table);
// The table of a class (or of its nearest registered base); empty when none.
CORVANA_PLATFORM_EXPORT DispatchTable dispatchTable(const QMetaObject* cls);

struct CORVANA_PLATFORM_EXPORT DispatchTableRegistration {
  DispatchTableRegistration(const QMetaObject* cls, DispatchTable table) { registerDispatchTable(cls, table); }
};

}  // namespace platform::com
