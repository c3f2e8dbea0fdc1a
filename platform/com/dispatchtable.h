// Dispatch tables: the fixed DISPID -> member contract of an automation
// interface. Callers that bind by number go through the table; callers that
// bind by name use the member's name directly.
//
// A class's table is declared once, where the class is defined, and reaches
// this process's table of tables the way the class itself does: a module
// hands its classes' tables to the loader (Module::dispatchTables), a local
// server's class factories carry theirs (ClassFactory::dispatch).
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

// A class and the table of its interface.
struct CORVANA_PLATFORM_EXPORT ClassDispatch {
  const QMetaObject* metaObject;
  DispatchTable table;
};

// Makes the tables known to every caller in this process. The loader does it
// for each module it loads and runLocalServer for the classes it serves; a
// program that makes a class itself instead of loading its module (a test, a
// benchmark) declares the class's table the same way. A class declared again
// keeps the later table.
CORVANA_PLATFORM_EXPORT void declareDispatchTables(std::span<const ClassDispatch> classes);
// The table of a class (or of its nearest declared base); empty when none.
CORVANA_PLATFORM_EXPORT DispatchTable dispatchTable(const QMetaObject* cls);

}  // namespace platform::com
