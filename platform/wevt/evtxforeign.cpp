/*
 * Passes both texts on to other families; widening the identifier character by character works
 * only because its text is ASCII.
 */
#include "platform/wevt/evtxforeign_p.h"

#include "platform/runtime/encodings.h"
#include "platform/security/sidtext.h"

namespace platform::wevt::evtx {

std::u16string sidValueText(const std::string& bytes) {
  const std::string text = security::sidText(bytes);   // ASCII
  return std::u16string(text.begin(), text.end());
}

std::u16string ansiValueText(const std::string& bytes) { return runtime::ansiToUtf16(bytes); }

}  // namespace platform::wevt::evtx
