// Stand-in for the platform's group policy object browser (BrowseForGPO):
// a modal window, shown through the UI seam, titled as asked, that names the
// container it was opened on. The caller discards the result and the
// buffers; the window serves to look at the group policies in its own right.
#pragma once

#include "platform/export.h"

#include "platform/status.h"

#include <QString>

namespace platform::outside {

struct CORVANA_PLATFORM_EXPORT GPOBROWSEINFO {
  quint32 dwSize = 44;
  quint32 dwFlags = 0;          // 16: open on the list of all group policy objects
  QString lpTitle;
  QString lpInitialDSPath;      // the container to start in
  QString lpDSPath;             // out: the chosen object's path (stays empty here)
  QString lpName;               // out: its name (stays empty here)
};
inline constexpr quint32 GPO_BROWSE_OPENBUTTON = 0x10;

// S_OK when the window was shown and closed; E_INVALIDARG for a record whose
// size is not 44.
CORVANA_PLATFORM_EXPORT HRESULT BrowseForGPO(GPOBROWSEINFO& info);

}  // namespace platform::outside
