// Private to the channel family: what the handles of its calls share, for
// the files that make and read them.
#pragma once

#include "platform/private.h"

#include "platform/wevt/wevt.h"
#include "platform/world/internal.h"

namespace platform::wevt {

struct EvtObject {
  virtual ~EvtObject() = default;
  bool open = true;
};

// The object behind an open handle, when it is a T.
template <typename T>
T* as(const EVT_HANDLE& h) {
  return h && h->open ? dynamic_cast<T*>(h.get()) : nullptr;
}

// Whether the handle is none or a session.
bool isSessionOrNone(const EVT_HANDLE& session);
// The computer a call with this session works on: the session's, or this
// one when there is none.
world::Target computerOf(const EVT_HANDLE& session);
// The session's computer as calls record it; empty for none.
QString computerNameOf(const EVT_HANDLE& session);

}  // namespace platform::wevt
