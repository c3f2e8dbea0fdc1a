// Helpers of the directory provider tests.
#pragma once

#include "platform/com/error.h"

namespace adsitest {

// The number a call raises, S_OK when it raises none.
template <typename F>
platform::HRESULT raised(F&& call) {
  try {
    call();
    return platform::S_OK;
  } catch (const platform::com::Error& e) {
    return e.number;
  }
}

}  // namespace adsitest
