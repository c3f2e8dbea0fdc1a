/*
 * Keeps one bound object's directory values in memory and collects its writes. Unless the node is
 * new, the first get or put loads the values; put then changes values_ and appends to pending_,
 * and setInfo hands that queue to the node. While writes are queued, release does nothing, because
 * values_ already shows changes the node has not been given.
 */
#include "platform/adsi/propertycache_p.h"

#include "platform/adsi/syntax_p.h"

namespace platform::adsi {

bool sameValue(const QVariant& a, const QVariant& b) {
  // Two texts are settled by their letters, so "5" and "05" differ, while the text "5" and the
  // number 5 match below.
  if (a.metaType().id() == QMetaType::QString && b.metaType().id() == QMetaType::QString)
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
  qint64 x = 0, y = 0;
  if (largeIntegerValue(a, x) && largeIntegerValue(b, y)) return x == y;
  return a == b;
}

HRESULT PropertyCache::ensureLoaded() {
  if (loaded_ || node_.isNew()) return S_OK;
  return getInfo();
}

HRESULT PropertyCache::get(const QString& name, Values& out) {
  if (const HRESULT hr = ensureLoaded(); hr != S_OK) return hr;
  const auto* v = values_.find(name);
  if (!v || v->second.isEmpty()) return E_ADS_PROPERTY_NOT_FOUND;
  out = v->second;
  return S_OK;
}

HRESULT PropertyCache::getAndRelease(const QString& name, Values& out) {
  if (loaded_ || node_.isNew() || !pending_.empty()) {
    const HRESULT hr = get(name, out);
    release();
    return hr;
  }
  AttrMap one;
  const HRESULT hr = node_.load({name}, one);
  node_.forgetLoad();
  if (hr != S_OK) return hr;
  const auto* v = one.find(name);
  if (!v || v->second.isEmpty()) return E_ADS_PROPERTY_NOT_FOUND;
  out = v->second;
  return S_OK;
}

HRESULT PropertyCache::put(Control control, const QString& name, const Values& values) {
  if (name.isEmpty()) return E_ADS_BAD_PARAMETER;
  if ((control == Control::Update || control == Control::Append) && values.isEmpty()) return E_ADS_BAD_PARAMETER;
  // Loading must come before queueing: getInfo clears pending_, so a later load would drop this
  // write.
  if (const HRESULT hr = ensureLoaded(); hr != S_OK) return hr;
  const auto* current = values_.find(name);
  Values now = current ? current->second : Values();
  switch (control) {
    case Control::Clear: now.clear(); break;
    case Control::Update: now = values; break;
    case Control::Append:
      for (const QVariant& v : values)
        if (std::none_of(now.begin(), now.end(), [&](const QVariant& x) { return sameValue(x, v); })) now.append(v);
      break;
    case Control::Delete:
      now.removeIf([&](const QVariant& x) {
        return std::any_of(values.begin(), values.end(), [&](const QVariant& v) { return sameValue(x, v); });
      });
      break;
  }
  if (now.isEmpty()) values_.remove(name);
  else values_.set(name, now);
  // The queue takes the caller's values, not the merged result: appending A and B to a cached A
  // queues both.
  pending_.push_back({control, name, values});
  return S_OK;
}

HRESULT PropertyCache::getInfo() {
  // Loading into a separate map leaves the cache and the queue untouched on failure.
  AttrMap fresh;
  if (const HRESULT hr = node_.load({}, fresh); hr != S_OK) return hr;
  values_ = std::move(fresh);
  pending_.clear();
  loaded_ = true;
  return S_OK;
}

HRESULT PropertyCache::getInfoEx(const QStringList& names) {
  AttrMap some;
  if (const HRESULT hr = node_.load(names, some); hr != S_OK) return hr;
  // loaded_ is not set here, so on an unloaded object the next get still loads everything.
  for (const QString& n : names) {
    if (const auto* v = some.find(n)) values_.set(v->first, v->second);
    else values_.remove(n);
  }
  return S_OK;
}

void PropertyCache::release() {
  if (!pending_.empty()) return;
  values_ = AttrMap();
  loaded_ = false;
  node_.forgetLoad();
}

HRESULT PropertyCache::setInfo() {
  // A new node is committed even with an empty queue.
  if (pending_.empty() && !node_.isNew()) return S_OK;
  if (const HRESULT hr = node_.commit(pending_); hr != S_OK) return hr;
  pending_.clear();
  return S_OK;
}

}  // namespace platform::adsi
