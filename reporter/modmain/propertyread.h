// Reading an object's properties the way the late-bound calls Get, GetEx and
// a typed property read them, without the cost of the error a directory
// object raises for each property it lacks: a report reads dozens of
// properties of every object, and most objects lack many of them.
#pragma once

#include "platform/com/object.h"
#include "platform/status.h"

#include <QString>
#include <QVariant>

namespace reporter::modMain {

enum class PropertyRead {
  Get,     // Get(name): one value, or an array for several
  GetEx,   // GetEx(name): always an array
  Typed,   // the property of that name (LastLogin, LoginWorkstations)
};

// S_OK and the value the call gives; or the number of the error the call
// raises when it says the property is not there (0x8000500D) or the object
// has no such member (438). Any other error is raised as the call raises it.
platform::HRESULT tryGetProperty(const platform::com::Object& object, const QString& name, QVariant& value,
                                 PropertyRead how = PropertyRead::Get);

// Get(name) as the late-bound call makes it, raising what the call raises.
QVariant getProperty(const platform::com::Object& object, const QString& name);

// getProperty, then releaseProperties: a directory object that has not
// loaded its values reads that property alone and keeps nothing, so a report
// that orders its many objects by one property reads each of them whole only
// once, when it writes it.
QVariant getPropertyAndRelease(const platform::com::Object& object, const QString& name);

// Lets a directory object that the report is done with, or will come back to
// much later, forget the values it has read (they are read again if asked
// for), so that the report's memory does not grow with its objects.
void releaseProperties(const platform::com::Object& object);

}  // namespace reporter::modMain
