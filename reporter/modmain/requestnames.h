// The names of the report request's object kinds and domain mode, and the
// kinds and total of the objects a report holds.
#pragma once

#include "reporter/typecollections.h"

#include <QString>

namespace reporter::modMain {

// Runs once when a Reporter starts: makes the engine's Lanbridge control
// (NetX; left null when it cannot be made) and empties the object list.
void InitReporterGlobals();

// "Machine User" ... "Printer" by REPORTABLE_OBJECT_TYPE; "<Undefined>" for
// any other value.
QString GetObjectTypeName(qint32 objectType);
// "Computer", "WorkGroup", "Windows NT 4" for DomainMode 0 to 2; any other
// mode the request's FunctionalityModeName.
QString GetDomainModeName();
// The names of the non-empty kinds in type order, joined by "," without
// blanks ("Domain User,Computer"); empty when every kind is empty.
QString GetObjectTypeList(const TypeCollections& ReportObjects);
// The number of objects in the ten collections; 0 for none.
qint32 GetTotalObjectCount(const TypeCollections* ReportObjects);

}  // namespace reporter::modMain
