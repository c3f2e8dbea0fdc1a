// The small procedures the engine shares with the console: the local OS test
// and the error-number offset of automation errors.
#pragma once

#include <QtGlobal>

namespace reporter::modMain {

// True when this computer runs Windows Vista or later (major version above 5).
bool IsLocalVista();
// The number less the automation error base (plus 0x7FFC0000, wrapping):
// 0x8000500D gives -241651.
qint32 ObjectErrorOffset(qint32 number);

}  // namespace reporter::modMain
