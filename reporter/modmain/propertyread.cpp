/*
 * Reads properties by one of two routes. A directory object is asked directly and reports a
 * failure as a status, which spares the cost of an exception; other objects are called late-bound,
 * and callThrough turns the expected exceptions into the same kind of status. tryGetProperty hands
 * back the errors that isSkippedStepError accepts and raises the rest, while getProperty and
 * getPropertyAndRelease raise every failure. Both routes must agree in values and error numbers,
 * since callers do not know which one was taken.
 */
#include "reporter/modmain/propertyread.h"

#include "reporter/objectsteps.h"

#include "platform/adsi/objects.h"
#include "platform/com/error.h"

#include <QMetaObject>

namespace reporter::modMain {

namespace com = platform::com;

namespace {

// The late-bound call itself, for objects of other kinds.
platform::HRESULT callThrough(const com::Object& object, const QString& name, QVariant& value, PropertyRead how) {
  try {
    switch (how) {
      case PropertyRead::Get: value = object.call(QStringLiteral("Get"), {name}); break;
      case PropertyRead::GetEx: value = object.call(QStringLiteral("GetEx"), {name}); break;
      case PropertyRead::Typed: value = object.get(name); break;
    }
    return platform::S_OK;
  } catch (const com::Error& e) {
    // Only an error that counts as a skipped step becomes a return value; the bare throw passes
    // any other on unchanged, as the direct route does with raise.
    if (isSkippedStepError(e.number)) return e.number;
    throw;
  }
}

// The typed properties of a directory user that the report reads, each of
// which the user reads from its attribute as TryTypedGet does.
bool isAttributeProperty(const QString& name) {
  return name == QLatin1String("LastLogin") || name == QLatin1String("LoginWorkstations");
}

// Get(name) of a directory object by read, raising what Get raises; any
// other object is called late-bound.
template <typename Read>
QVariant directGet(const com::Object& object, const QString& name, Read read) {
  // The cast gives null for an object that is not a directory object, which selects the late-bound
  // call.
  auto* ads = qobject_cast<platform::adsi::AdsObject*>(object.qobject());
  if (!ads) return object.call(QStringLiteral("Get"), {name});
  QVariant value;
  if (const platform::HRESULT hr = read(*ads, value); hr != platform::S_OK) ads->raise(hr);
  return value;
}

}  // namespace

platform::HRESULT tryGetProperty(const com::Object& object, const QString& name, QVariant& value, PropertyRead how) {
  auto* ads = qobject_cast<platform::adsi::AdsObject*>(object.qobject());
  // Get and GetEx go direct for any directory object. Typed does so only for a user and the two
  // names of isAttributeProperty: Typed with "LastLogin" on a user is direct, while another name,
  // or the same name on another kind of object, goes through object.get.
  const bool direct = how == PropertyRead::Typed
                          ? qobject_cast<platform::adsi::AdsUser*>(object.qobject()) && isAttributeProperty(name)
                          : ads != nullptr;
  if (!direct) return callThrough(object, name, value, how);
  const platform::HRESULT hr = how == PropertyRead::Typed ? ads->TryTypedGet(name.toLatin1().constData(), value)
                                                          : ads->TryGet(name, value, how == PropertyRead::GetEx);
  // A skipped-step status falls through to the return, so the caller must test the result before
  // it uses value.
  if (hr != platform::S_OK && !isSkippedStepError(hr)) ads->raise(hr);
  return hr;
}

QVariant getProperty(const com::Object& object, const QString& name) {
  return directGet(object, name, [&](platform::adsi::AdsObject& ads, QVariant& value) { return ads.TryGet(name, value); });
}

QVariant getPropertyAndRelease(const com::Object& object, const QString& name) {
  return directGet(object, name, [&](platform::adsi::AdsObject& ads, QVariant& value) { return ads.TryGetAndRelease(name, value); });
}

void releaseProperties(const com::Object& object) {
  // Objects of other kinds are left alone, so a caller need not check the kind first.
  if (auto* ads = qobject_cast<platform::adsi::AdsObject*>(object.qobject())) ads->releaseCache();
}

}  // namespace reporter::modMain
