// Reading the class registry of the current world in registration tests.
#pragma once

#include <QString>

namespace test {

// The text value name (empty: the default value) of HKEY_CLASSES_ROOT\path,
// or "<none>" when there is none.
QString classesRootText(const QString& path, const QString& name = QString());

}  // namespace test
