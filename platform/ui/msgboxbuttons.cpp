/*
 * Derives a message box's default and closing results from one ordered button list, so both name a
 * button the box has.
 */
#include "platform/ui/presenter_p.h"

#include <algorithm>

namespace platform::ui::detail {

std::vector<int> buttonResults(int flags) {
  switch (flags & kButtonsMask) {
  case vbOKCancel: return {vbOK, vbCancel};
  case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
  case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
  case vbYesNo: return {vbYes, vbNo};
  case vbRetryCancel: return {vbRetry, vbCancel};
  default: return {vbOK};
  }
}

int defaultResult(int flags) {
  const std::vector<int> results = buttonResults(flags);
  // vbDefaultButton2 (256) becomes index 1. An index past the end falls back to the last button:
  // vbDefaultButton3 on a Yes/No box gives vbNo.
  const size_t index = size_t((flags & kDefaultButtonMask) >> 8);
  return results[std::min(index, results.size() - 1)];
}

int closeResult(int flags) {
  const std::vector<int> results = buttonResults(flags);
  return std::find(results.begin(), results.end(), vbCancel) != results.end() ? vbCancel : defaultResult(flags);
}

}  // namespace platform::ui::detail
