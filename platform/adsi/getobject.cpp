/*
 * Turns an ADSI path into a directory node and wraps it as a COM object. bind parses the path and
 * picks the provider, TryGetObject reports failure as an HRESULT, and GetObject throws the same
 * failure as an error that names the path.
 */
#include "platform/adsi/adsi.h"

#include "platform/adsi/adspath.h"
#include "platform/adsi/ldapnode_p.h"
#include "platform/adsi/node_p.h"
#include "platform/adsi/winnt_p.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"

namespace platform::adsi {

HRESULT bind(const QString& path, std::unique_ptr<Node>& out) {
  AdsPath parsed;
  if (const HRESULT hr = parseAdsPath(path, parsed); hr != S_OK) return hr;
  return parsed.provider == Provider::LDAP ? bindLdap(parsed, out) : bindWinNT(parsed, out);
}

HRESULT TryGetObject(const QString& path, com::Object& out) {
  std::unique_ptr<Node> node;
  // On failure the caller's out is left as it was.
  if (const HRESULT hr = bind(path, node); hr != S_OK) return hr;
  out = com::Object::wrap(newAdsObject(std::move(node)), true);
  return S_OK;
}

com::Object GetObject(const QString& path) {
  com::Object out;
  if (const HRESULT hr = TryGetObject(path, out); hr != S_OK)
    throw com::Error::with(hr, describeError(hr) + QStringLiteral(": ") + path, QStringLiteral("Active Directory"));
  return out;
}

namespace {

// The providers answer com::GetObject for their schemes from the moment the
// platform library is loaded.
const bool registered = [] {
  // Runs during static initialization; the constant exists just to trigger the two calls.
  com::registerGetObjectProvider(QStringLiteral("LDAP"), &GetObject);
  com::registerGetObjectProvider(QStringLiteral("WinNT"), &GetObject);
  return true;
}();

}  // namespace

}  // namespace platform::adsi
