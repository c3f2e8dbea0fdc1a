/*
 * Reads one text value under HKEY_CLASSES_ROOT and gives a marker text for a status other than
 * ERROR_SUCCESS.
 */
#include "testsupport/classregistry.h"

#include "platform/registry/regtools.h"

namespace test {

QString classesRootText(const QString& path, const QString& name) {
  namespace reg = platform::registry;
  QString value;
  return reg::readString(reg::HKEY_CLASSES_ROOT, path, name, value) == platform::ERROR_SUCCESS ? value : QStringLiteral("<none>");
}

}  // namespace test
