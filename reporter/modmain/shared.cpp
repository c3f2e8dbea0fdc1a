/*
 * Answers whether the local Windows is newer than major version 5, and shifts automation error
 * numbers to their offset from the error base.
 */
#include "reporter/modmain/shared.h"

#include "platform/system/system.h"

namespace reporter::modMain {

bool IsLocalVista() {
  platform::system::OSVERSIONINFO info;
  // GetVersionEx requires the caller to fill in the structure's size before the call.
  info.dwOSVersionInfoSize = platform::system::kOsVersionInfoSize;
  platform::system::GetVersionEx(info);   // a failure leaves the major version 0
  return info.dwMajorVersion > 5;
}

// The sum is made unsigned because signed overflow is undefined: 0x8000500D + 0x7FFC0000 =
// 0xFFFC500D, which read as signed is -241651. The base 0x80040000 itself gives 0.
qint32 ObjectErrorOffset(qint32 number) { return qint32(quint32(number) + 0x7FFC0000u); }

}  // namespace reporter::modMain
