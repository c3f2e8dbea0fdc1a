// The report enums of the engine's type library "CorvanaReporter", by their
// numbers as clients pass them.
#pragma once

#include <QtGlobal>

namespace reporter {

// The numbers start at 1, so 0 is not an object type, and they run on without a gap.
enum REPORTABLE_OBJECT_TYPE : qint32 {
  rotMachineUser = 1,
  rotDomainUser = 2,
  rotComputer = 3,
  rotMachineLocalGroup = 4,
  rotDomainLocalGroup = 5,
  rotDomainGlobalGroup = 6,
  rotDomainUniversalGroup = 7,
  rotContact = 8,
  rotFileShare = 9,
  rotPrinter = 10,
};
// Both the number of types and the highest type value, since they run from 1 to 10; a type added
// at the end has to raise it.
inline constexpr qint32 kObjectTypes = 10;

enum DOMAIN_MODE : qint32 { dmComputer = 0, dmWorkgroup = 1, dmNT4 = 2, dmWin2K_Mixed = 3, dmWin2K_Native = 4 };

// Each value is a bit of its own, so several parts combine with OR: COMP_SERVICES and COMP_SHARES
// together are 2 + 8 = 10.
enum COMPUTER_DATA : qint32 {
  COMP_AD_INFO = 1,
  COMP_SERVICES = 2,
  COMP_DEVICES = 4,
  COMP_SHARES = 8,
  COMP_PRINTERS = 16,
  COMP_TASKS = 32,
  COMP_DRIVES = 64,
  COMP_GENERAL_INFO = 128,
  COMP_SOFTWARE = 256,
  COMP_NET_DEVICES = 512,
  COMP_STARTUP_PROGS = 1024,
};

enum REPORT_OUTPUT_STYLE : qint32 { ROS_HTML = 0, ROS_MDB = 1, ROS_PLAIN_TEXT = 2 };
enum PERSISTENCE_BEHAVIOR : qint32 { PB_APPEND = 0, PB_OVERWRITE = 1 };
enum SORT_DIRECTION : qint32 { SORT_DIR_ASC = 0, SORT_DIR_DESC = 1 };
enum OP_MODE : qint32 { OM_SILENT = 0, OM_VERBOSE = 1 };
enum PROPERTY_DISPLAY_MODE : qint32 { PDM_ALL_PROPS = 0, PDM_MANDATORY_PROPS = 1, PDM_OPTIONAL_PROPS = 2 };
enum DB_FORMAT : qint32 { USE_JET_351 = 0, USE_JET_40 = 1 };

// The errors the engine raises itself: application-defined automation errors.
inline constexpr qint32 kErrUndefinedObjectType = qint32(0x80040190);
// The low word counts up from the base 0x80040000: 0x258 is 600. As a signed 32-bit number the
// whole value is negative, -2147220904.
inline constexpr qint32 kErrArrayOrObjectValue = qint32(0x80040258);
inline constexpr qint32 kErrNotImplemented = qint32(0x800402BC);

}  // namespace reporter
