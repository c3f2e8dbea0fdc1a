// Private to platform/adsi: the property cache of one bound object. Values
// are loaded from the node on first use; writes change the cache at once and
// wait in order until SetInfo hands them to the node.
#pragma once

#include "platform/private.h"
#include "platform/adsi/node_p.h"

namespace platform::adsi {

class CORVANA_PLATFORM_INTERNAL_EXPORT PropertyCache {
public:
  explicit PropertyCache(Node& node) : node_(node) {}

  // S_OK and the values; E_ADS_PROPERTY_NOT_FOUND when the object has none.
  HRESULT get(const QString& name, Values& out);
  // get, then release, in one: values that are not loaded are read for that
  // property alone (the node reaches its server as the whole load does) and
  // stay unloaded.
  HRESULT getAndRelease(const QString& name, Values& out);
  // Changes the cache and queues the write. E_ADS_BAD_PARAMETER for an
  // update or append without values.
  HRESULT put(Control control, const QString& name, const Values& values);
  HRESULT getInfo();
  HRESULT getInfoEx(const QStringList& names);
  // Writes the queue; on success the queue is empty, on failure it stays.
  HRESULT setInfo();
  // Back to unloaded, unless writes are queued.
  void release();

private:
  HRESULT ensureLoaded();
  Node& node_;
  AttrMap values_;
  bool loaded_ = false;
  std::vector<Change> pending_;
};

// True when two automation values are the same directory value (texts
// compare without regard to case).
CORVANA_PLATFORM_INTERNAL_EXPORT bool sameValue(const QVariant& a, const QVariant& b);

}  // namespace platform::adsi
