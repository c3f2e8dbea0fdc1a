/*
 * Turns directory collections into a series of visits and reads single properties without letting
 * a COM error reach the caller. forEach() hands over each member, and the visitor then uses text()
 * and number() on the bound object, or unreadableItem() when there is only a path.
 */
#include "console/directory/memberobjects.h"

#include "platform/adsi/adsi.h"
#include "platform/adsi/adspath.h"
#include "platform/adsi/dn.h"
#include "platform/adsi/objects.h"
#include "platform/com/error.h"

namespace com = platform::com;
namespace adsi = platform::adsi;

namespace memberobjects {

void forEach(const com::Object& collection, const std::function<void(const Member&)>& visit) {
  if (const auto* members = qobject_cast<const adsi::AdsMembers*>(collection.qobject())) {
    // Bound one by one, so that one member that cannot be read does not hide the others.
    for (const QString& path : members->paths()) {
      com::Object object;
      if (adsi::TryGetObject(path, object) == platform::S_OK)
        visit({path, object});
      else
        visit({path, std::nullopt});
    }
    return;
  }
  // Other collections are fetched whole in one call, so a failure here means no visits at all.
  QVariantList objects;
  try {
    objects = collection.call(QStringLiteral("NewEnum")).toList();
  } catch (const com::Error&) {
    return;
  }
  for (const QVariant& v : objects) {
    const com::Object object = v.value<com::Object>();
    visit({text(object, QStringLiteral("ADsPath")), object});
  }
}

// Get is tried only when reading the property raises an error; a property that reads as empty is
// returned as "".
QString text(const com::Object& object, const QString& name) {
  try {
    return object.get(name).toString();
  } catch (const com::Error&) {
  }
  try {
    return object.call(QStringLiteral("Get"), {name}).toString();
  } catch (const com::Error&) {
    return {};
  }
}

qint32 number(const com::Object& object, const QString& name) {
  try {
    return object.call(QStringLiteral("Get"), {name}).toInt();
  } catch (const com::Error&) {
    return 0;
  }
}

listitems::Item unreadableItem(const QString& path, const QVariant& image) {
  QString name = path;
  adsi::AdsPath parsed;
  if (adsi::parseAdsPath(path, parsed) == platform::S_OK) {
    QList<adsi::Rdn> dn;
    if (parsed.provider == adsi::Provider::WinNT && !parsed.elements.isEmpty())
      name = parsed.elements.back();
    else if (parsed.provider == adsi::Provider::LDAP && adsi::parseDn(parsed.dn, dn) && !dn.isEmpty() && !dn.front().isEmpty())
      name = dn.front().front().value;
  }
  return {path, name, image, {QString(), QString(), QStringLiteral("Unknown")}};
}

}  // namespace memberobjects
