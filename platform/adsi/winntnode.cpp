/*
 * Answers every WinNT bind with E_NOTIMPL, leaving the caller's node pointer untouched.
 */
#include "platform/adsi/winntnode_p.h"

namespace platform::adsi {

HRESULT bindWinNT(const AdsPath&, std::unique_ptr<Node>&) { return E_NOTIMPL; }

}  // namespace platform::adsi
