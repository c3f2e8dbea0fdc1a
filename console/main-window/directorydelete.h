// Deleting one directory object through its container.
#pragma once

#include <QString>

// Binds adsPath, then its parent container, and deletes from it the child of
// objectClass named "CN=" + cn (escaped). An empty objectClass or cn is read
// from the object itself ("Class", "cn"). False when any of it fails.
bool deleteDirectoryObject(const QString& adsPath, QString objectClass = QString(), QString cn = QString());
