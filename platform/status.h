// The platform's result numbers. Callers branch on these exactly as they would
// on the Windows originals, so every value here is the platform's own number.
#pragma once

#include <QtGlobal>

namespace platform {

using Status = quint32;   // NET_API_STATUS / Win32 error code
using HRESULT = qint32;

// Win32 errors
inline constexpr Status ERROR_SUCCESS = 0;
// The same value as ERROR_SUCCESS and NERR_Success, so a switch can have a case for only one of
// them. Code such as "if (const Status s = call()) return s;" depends on success being 0.
inline constexpr Status NO_ERROR = 0;
// As a Status, 1 is a failure, while the HRESULT S_FALSE is also 1 and counts as success; the two
// kinds of number must not be mixed.
inline constexpr Status ERROR_INVALID_FUNCTION = 1;
inline constexpr Status ERROR_FILE_NOT_FOUND = 2;
inline constexpr Status ERROR_PATH_NOT_FOUND = 3;
// HRESULT_FROM_WIN32 turns this 5 into 0x80070005, the value of both E_ACCESSDENIED and
// HRESULT_ACCESS_DENIED.
inline constexpr Status ERROR_ACCESS_DENIED = 5;
inline constexpr Status ERROR_INVALID_HANDLE = 6;
inline constexpr Status ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr Status ERROR_BAD_FORMAT = 11;
inline constexpr Status ERROR_INVALID_DATA = 13;
// This is the memory error that E_OUTOFMEMORY wraps (0x0E is 14); ERROR_NOT_ENOUGH_MEMORY, 8,
// would become a different HRESULT.
inline constexpr Status ERROR_OUTOFMEMORY = 14;
inline constexpr Status ERROR_NO_MORE_FILES = 18;
inline constexpr Status ERROR_GEN_FAILURE = 31;
inline constexpr Status ERROR_HANDLE_EOF = 38;
inline constexpr Status ERROR_NOT_SUPPORTED = 50;
inline constexpr Status ERROR_REM_NOT_LIST = 51;
// The computer could not be found or reached. ERROR_BAD_NET_NAME, 67, is about the share name on
// it. As an HRESULT this is HRESULT_BAD_NETPATH, since 0x35 is 53.
inline constexpr Status ERROR_BAD_NETPATH = 53;
inline constexpr Status ERROR_NETWORK_BUSY = 54;
inline constexpr Status ERROR_BAD_NET_NAME = 67;
inline constexpr Status ERROR_FILE_EXISTS = 80;
inline constexpr Status ERROR_INVALID_PASSWORD = 86;
// Wrapped as an HRESULT this is E_INVALIDARG, since 0x57 is 87.
inline constexpr Status ERROR_INVALID_PARAMETER = 87;
inline constexpr Status ERROR_CALL_NOT_IMPLEMENTED = 120;
// The buffer cannot hold the result. ERROR_MORE_DATA and NERR_BufTooSmall report related
// conditions under other numbers, so a caller that retries with a larger buffer has to test for
// the one its call uses.
inline constexpr Status ERROR_INSUFFICIENT_BUFFER = 122;
// The name is malformed, which differs from a well-formed name that nothing answers to: the
// look-up tests expect it for a server given as "\\" alone.
inline constexpr Status ERROR_INVALID_NAME = 123;
inline constexpr Status ERROR_INVALID_LEVEL = 124;
inline constexpr Status ERROR_MOD_NOT_FOUND = 126;
inline constexpr Status ERROR_PROC_NOT_FOUND = 127;
inline constexpr Status ERROR_BAD_PATHNAME = 161;
inline constexpr Status ERROR_ALREADY_EXISTS = 183;
inline constexpr Status ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr Status ERROR_MORE_DATA = 234;
// The usual end of an enumeration and not a fault, so a loop should stop on it without reporting
// an error.
inline constexpr Status ERROR_NO_MORE_ITEMS = 259;
inline constexpr Status ERROR_REGISTRY_IO_FAILED = 1016;
inline constexpr Status ERROR_KEY_DELETED = 1018;
// From here on the values are not in numeric order, so search by number before adding one.
inline constexpr Status ERROR_INVALID_ADDRESS = 487;
inline constexpr Status ERROR_MR_MID_NOT_FOUND = 317;
inline constexpr Status ERROR_SERVICE_REQUEST_TIMEOUT = 1053;
inline constexpr Status ERROR_DEPENDENT_SERVICES_RUNNING = 1051;
inline constexpr Status ERROR_INVALID_SERVICE_CONTROL = 1052;
inline constexpr Status ERROR_SERVICE_NO_THREAD = 1054;
inline constexpr Status ERROR_SERVICE_DATABASE_LOCKED = 1055;
inline constexpr Status ERROR_SERVICE_ALREADY_RUNNING = 1056;
inline constexpr Status ERROR_INVALID_SERVICE_ACCOUNT = 1057;
inline constexpr Status ERROR_SERVICE_DISABLED = 1058;
inline constexpr Status ERROR_CIRCULAR_DEPENDENCY = 1059;
inline constexpr Status ERROR_SERVICE_DOES_NOT_EXIST = 1060;
inline constexpr Status ERROR_SERVICE_CANNOT_ACCEPT_CTRL = 1061;
// The service exists but is not running; a name that is not installed gives
// ERROR_SERVICE_DOES_NOT_EXIST instead.
inline constexpr Status ERROR_SERVICE_NOT_ACTIVE = 1062;
inline constexpr Status ERROR_SERVICE_DEPENDENCY_FAIL = 1068;
// The account a service is set to run under could not log on; ERROR_LOGON_FAILURE is the general
// logon error.
inline constexpr Status ERROR_SERVICE_LOGON_FAILED = 1069;
inline constexpr Status ERROR_SERVICE_MARKED_FOR_DELETE = 1072;
inline constexpr Status ERROR_DATABASE_DOES_NOT_EXIST = 1065;
inline constexpr Status ERROR_SERVICE_DEPENDENCY_DELETED = 1075;
inline constexpr Status ERROR_SERVICE_EXISTS = 1073;
inline constexpr Status ERROR_INVALID_COMPUTERNAME = 1210;
// The domain name is badly formed, whereas ERROR_NO_SUCH_DOMAIN is for a proper name that no
// domain has.
inline constexpr Status ERROR_INVALID_DOMAINNAME = 1212;
inline constexpr Status ERROR_NO_NETWORK = 1222;
inline constexpr Status ERROR_CANCELLED = 1223;
// Partial success: some of the requested privileges were not given, although the Windows call that
// adjusts them reports success.
inline constexpr Status ERROR_NOT_ALL_ASSIGNED = 1300;
// Partial success again: some names or SIDs were translated. ERROR_NONE_MAPPED means that none
// were.
inline constexpr Status ERROR_SOME_NOT_MAPPED = 1301;
inline constexpr Status ERROR_NO_SUCH_PRIVILEGE = 1313;
inline constexpr Status ERROR_INVALID_OWNER = 1307;
inline constexpr Status ERROR_INVALID_ACCOUNT_NAME = 1315;
inline constexpr Status ERROR_USER_EXISTS = 1316;
// GetUserName and GetTokenUser return this when there is no local logon. The network management
// calls have their own number for an unknown user, NERR_UserNotFound.
inline constexpr Status ERROR_NO_SUCH_USER = 1317;
inline constexpr Status ERROR_GROUP_EXISTS = 1318;
// Global groups only: a missing local group is ERROR_NO_SUCH_ALIAS, and the NERR family uses
// NERR_GroupNotFound.
inline constexpr Status ERROR_NO_SUCH_GROUP = 1319;
inline constexpr Status ERROR_MEMBER_IN_GROUP = 1320;
inline constexpr Status ERROR_MEMBER_NOT_IN_GROUP = 1321;
inline constexpr Status ERROR_WRONG_PASSWORD = 1323;
inline constexpr Status ERROR_ILL_FORMED_PASSWORD = 1324;
inline constexpr Status ERROR_PASSWORD_RESTRICTION = 1325;
// Windows gives the same number for an unknown user and a wrong password, so a message must not
// claim to know which it was.
inline constexpr Status ERROR_LOGON_FAILURE = 1326;
inline constexpr Status ERROR_ACCOUNT_RESTRICTION = 1327;
inline constexpr Status ERROR_INVALID_LOGON_HOURS = 1328;
inline constexpr Status ERROR_INVALID_WORKSTATION = 1329;
inline constexpr Status ERROR_PASSWORD_EXPIRED = 1330;
inline constexpr Status ERROR_ACCOUNT_DISABLED = 1331;
// The answer for names and SIDs that belong to no account. The look-up tests also expect the
// caller's result name to stay unchanged with it.
inline constexpr Status ERROR_NONE_MAPPED = 1332;
inline constexpr Status ERROR_INVALID_ACL = 1336;
// The SID itself is invalid, as a default-built Sid is; a valid SID without an owner gives
// ERROR_NONE_MAPPED.
inline constexpr Status ERROR_INVALID_SID = 1337;
inline constexpr Status ERROR_INVALID_SECURITY_DESCR = 1338;
inline constexpr Status ERROR_NO_SUCH_DOMAIN = 1355;
// "Alias" is the security database's word for a local group, so these numbers stand beside the
// group ones and do not replace them.
inline constexpr Status ERROR_NO_SUCH_ALIAS = 1376;
inline constexpr Status ERROR_NO_SUCH_MEMBER = 1387;
inline constexpr Status ERROR_INVALID_MEMBER = 1388;
inline constexpr Status ERROR_MEMBER_NOT_IN_ALIAS = 1377;
inline constexpr Status ERROR_MEMBER_IN_ALIAS = 1378;
inline constexpr Status ERROR_ALIAS_EXISTS = 1379;
inline constexpr Status ERROR_INTERNAL_DB_ERROR = 1383;
inline constexpr Status ERROR_DISK_FULL = 112;   // the disk that holds the world is full
// The policy calls report this condition as STATUS_DEVICE_BUSY.
inline constexpr Status ERROR_BUSY = 170;   // the world's write lock was held by another program past the busy timeout
inline constexpr Status ERROR_NO_SYSTEM_RESOURCES = 1450;
// Different from ERROR_ACCOUNT_DISABLED: a lockout follows failed logons, while disabling is an
// administrator's setting.
inline constexpr Status ERROR_ACCOUNT_LOCKED_OUT = 1909;
inline constexpr Status ERROR_BAD_DEVICE = 1200;
inline constexpr Status ERROR_CONNECTION_UNAVAIL = 1201;
inline constexpr Status ERROR_DEVICE_ALREADY_REMEMBERED = 1202;
inline constexpr Status ERROR_NO_NET_OR_BAD_PATH = 1203;
inline constexpr Status ERROR_BAD_PROVIDER = 1204;
inline constexpr Status ERROR_SESSION_CREDENTIAL_CONFLICT = 1219;
inline constexpr Status ERROR_UNKNOWN_PRINTPROCESSOR = 1798;
// SHInvokePrinterCommand returns this both for a badly formed printer path and for a printer the
// server does not have.
inline constexpr Status ERROR_INVALID_PRINTER_NAME = 1801;
inline constexpr Status ERROR_INVALID_PRINTER_COMMAND = 1803;
inline constexpr Status ERROR_SHUTDOWN_IN_PROGRESS = 1115;
inline constexpr Status ERROR_NO_SHUTDOWN_IN_PROGRESS = 1116;
inline constexpr Status ERROR_EVENTLOG_FILE_CORRUPT = 1500;
inline constexpr Status ERROR_EVT_CHANNEL_NOT_FOUND = 15007;
inline constexpr Status ERROR_EVT_INVALID_QUERY = 15001;
inline constexpr Status ERROR_NOT_CONNECTED = 2250;
inline constexpr Status ERROR_NO_BROWSER_SERVERS_FOUND = 6118;
// The server's RPC service did not answer. STATUS_RPC_SERVER_UNAVAILABLE is the form for the LSA
// family.
inline constexpr Status RPC_S_SERVER_UNAVAILABLE = 1722;
inline constexpr Status RPC_S_CALL_FAILED = 1726;

// Network management (NERR_*)
inline constexpr Status NERR_BASE = 2100;
// Success is 0 and not NERR_BASE. The failures below are written as full numbers, so changing the
// base would not move them.
inline constexpr Status NERR_Success = 0;
inline constexpr Status NERR_NetNotStarted = 2102;
inline constexpr Status NERR_UnknownServer = 2103;
inline constexpr Status NERR_InvalidComputer = 2351;
inline constexpr Status NERR_BufTooSmall = 2123;
inline constexpr Status NERR_GroupNotFound = 2220;
// The network management counterpart of ERROR_NO_SUCH_USER; the numbers differ (2221 and 1317), so
// a caller that handles both families has to test both.
inline constexpr Status NERR_UserNotFound = 2221;
inline constexpr Status NERR_ResourceNotFound = 2222;
inline constexpr Status NERR_GroupExists = 2223;
inline constexpr Status NERR_UserExists = 2224;
inline constexpr Status NERR_ResourceExists = 2225;
inline constexpr Status NERR_NotPrimary = 2226;
inline constexpr Status NERR_UserInGroup = 2236;
inline constexpr Status NERR_UserNotInGroup = 2237;
inline constexpr Status NERR_AccountUndefined = 2238;
inline constexpr Status NERR_SpeGroupOp = 2234;
inline constexpr Status NERR_LastAdmin = 2452;
inline constexpr Status NERR_BadPassword = 2203;
inline constexpr Status NERR_PasswordTooShort = 2245;
inline constexpr Status NERR_PasswordHistConflict = 2244;
// The net name here is a share, not a computer; an unknown computer is NERR_InvalidComputer or
// ERROR_BAD_NETPATH.
inline constexpr Status NERR_NetNameNotFound = 2310;
inline constexpr Status NERR_DeviceNotShared = 2311;
inline constexpr Status NERR_ClientNameNotFound = 2312;
inline constexpr Status NERR_FileIdNotFound = 2314;
inline constexpr Status NERR_DuplicateShare = 2118;
inline constexpr Status NERR_UnknownDevDir = 2116;
inline constexpr Status NERR_ServerNotStarted = 2114;
inline constexpr Status NERR_ServiceNotInstalled = 2184;
inline constexpr Status NERR_DCNotFound = 2453;
inline constexpr Status NERR_JobNotFound = 2151;
inline constexpr Status NERR_NameNotFound = 2273;
inline constexpr Status NERR_AlreadyExists = 2144;
inline constexpr Status NERR_InvalidDatabase = 2247;
inline constexpr Status NERR_NoSuchAlert = 2432;
inline constexpr Status NERR_BadUsername = 2202;
inline constexpr Status NERR_BrowserNotStarted = 2139;

// NTSTATUS values returned by the LSA family
inline constexpr quint32 STATUS_SUCCESS = 0;
// Its two top bits are 0, which marks success: entries were returned and more remain. A plain test
// for non-zero would wrongly take it for a failure.
inline constexpr quint32 STATUS_MORE_ENTRIES = 0x00000105;
// Values starting with 0xC are errors. They have the same C++ type as Status, so the compiler does
// not notice when an NTSTATUS is compared with a Win32 number.
inline constexpr quint32 STATUS_UNSUCCESSFUL = 0xC0000001;
inline constexpr quint32 STATUS_INVALID_HANDLE = 0xC0000008;
inline constexpr quint32 STATUS_OBJECT_NAME_INVALID = 0xC0000033;
inline constexpr quint32 STATUS_INVALID_SID = 0xC0000078;
inline constexpr quint32 STATUS_INSUFFICIENT_RESOURCES = 0xC000009A;
inline constexpr quint32 STATUS_INTERNAL_DB_ERROR = 0xC0000158;
inline constexpr quint32 STATUS_ACCESS_DENIED = 0xC0000022;
inline constexpr quint32 STATUS_OBJECT_NAME_NOT_FOUND = 0xC0000034;
inline constexpr quint32 STATUS_NO_SUCH_PRIVILEGE = 0xC0000060;
inline constexpr quint32 STATUS_NONE_MAPPED = 0xC0000073;
inline constexpr quint32 STATUS_INVALID_PARAMETER = 0xC000000D;
// Starts with 0x8, a warning: the enumeration has reached its end, much like ERROR_NO_MORE_ITEMS.
inline constexpr quint32 STATUS_NO_MORE_ENTRIES = 0x8000001A;
inline constexpr quint32 STATUS_DEVICE_BUSY = 0x80000011;   // ERROR_BUSY's form in the policy calls
inline constexpr quint32 STATUS_NO_SUCH_DOMAIN = 0xC00000DF;
inline constexpr quint32 STATUS_RPC_SERVER_UNAVAILABLE = 0xC0020017;

// HRESULTs (automation, ADSI, ADO)
inline constexpr HRESULT S_OK = 0;
// Not negative, so it counts as success; an HRESULT should be tested by its sign and not against
// 0.
inline constexpr HRESULT S_FALSE = 1;
// The cast is needed because the literal is above the range of qint32; the result is negative,
// which is what marks a failure.
inline constexpr HRESULT E_FAIL = qint32(0x80004005);
inline constexpr HRESULT E_NOTIMPL = qint32(0x80004001);
inline constexpr HRESULT E_NOINTERFACE = qint32(0x80004002);
inline constexpr HRESULT E_POINTER = qint32(0x80004003);
inline constexpr HRESULT E_UNEXPECTED = qint32(0x8000FFFF);
inline constexpr HRESULT E_INVALIDARG = qint32(0x80070057);
inline constexpr HRESULT E_OUTOFMEMORY = qint32(0x8007000E);
inline constexpr HRESULT E_ACCESSDENIED = qint32(0x80070005);
inline constexpr HRESULT REGDB_E_CLASSNOTREG = qint32(0x80040154);
inline constexpr HRESULT CO_E_CLASSSTRING = qint32(0x800401F3);
inline constexpr HRESULT MK_E_SYNTAX = qint32(0x800401E4);
inline constexpr HRESULT CO_E_SERVER_EXEC_FAILURE = qint32(0x80080005);
inline constexpr HRESULT RPC_E_DISCONNECTED = qint32(0x80010108);
inline constexpr HRESULT SELFREG_E_TYPELIB = qint32(0x80040200);
inline constexpr HRESULT SELFREG_E_CLASS = qint32(0x80040201);
inline constexpr HRESULT DISP_E_UNKNOWNINTERFACE = qint32(0x80020001);
inline constexpr HRESULT DISP_E_MEMBERNOTFOUND = qint32(0x80020003);
// The 0x800A prefix carries a script runtime number in the low word: 0x017F is 383.
inline constexpr HRESULT CTL_E_SETNOTSUPPORTED = qint32(0x800A017F);
// Automation also passes this value in an argument's place to say that an optional argument was
// left out.
inline constexpr HRESULT DISP_E_PARAMNOTFOUND = qint32(0x80020004);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = qint32(0x80020005);
inline constexpr HRESULT DISP_E_UNKNOWNNAME = qint32(0x80020006);
inline constexpr HRESULT DISP_E_BADPARAMCOUNT = qint32(0x8002000E);
inline constexpr HRESULT DISP_E_OVERFLOW = qint32(0x8002000A);
// The called object raised an error of its own, whose number and text travel separately in the
// exception information.
inline constexpr HRESULT DISP_E_EXCEPTION = qint32(0x80020009);
inline constexpr HRESULT E_ADS_BAD_PATHNAME = qint32(0x80005000);
inline constexpr HRESULT E_ADS_INVALID_DOMAIN_OBJECT = qint32(0x80005001);
inline constexpr HRESULT E_ADS_INVALID_USER_OBJECT = qint32(0x80005002);
inline constexpr HRESULT E_ADS_INVALID_COMPUTER_OBJECT = qint32(0x80005003);
inline constexpr HRESULT E_ADS_UNKNOWN_OBJECT = qint32(0x80005004);
inline constexpr HRESULT E_ADS_PROPERTY_NOT_SET = qint32(0x80005005);
inline constexpr HRESULT E_ADS_PROPERTY_NOT_SUPPORTED = qint32(0x80005006);
inline constexpr HRESULT E_ADS_PROPERTY_INVALID = qint32(0x80005007);
inline constexpr HRESULT E_ADS_BAD_PARAMETER = qint32(0x80005008);
inline constexpr HRESULT E_ADS_OBJECT_UNBOUND = qint32(0x80005009);
inline constexpr HRESULT E_ADS_CANT_CONVERT_DATATYPE = qint32(0x8000500C);
// Scripts commonly meet this when they read an attribute that has no value on the object, so it
// need not mean a misspelt name.
inline constexpr HRESULT E_ADS_PROPERTY_NOT_FOUND = qint32(0x8000500D);
inline constexpr HRESULT E_ADS_OBJECT_EXISTS = qint32(0x8000500E);
inline constexpr HRESULT E_ADS_SCHEMA_VIOLATION = qint32(0x8000500F);
inline constexpr HRESULT E_ADS_COLUMN_NOT_SET = qint32(0x80005010);
inline constexpr HRESULT E_ADS_INVALID_FILTER = qint32(0x80005014);
// ADO and its directory query provider
inline constexpr HRESULT DB_E_ERRORSINCOMMAND = qint32(0x80040E14);   // malformed command text or filter
inline constexpr HRESULT DB_E_NOTABLE = qint32(0x80040E37);           // search base not found or not reachable
inline constexpr HRESULT adErrItemNotFound = qint32(0x800A0CC1);      // no field or property of that name or ordinal
inline constexpr HRESULT adErrNoCurrentRecord = qint32(0x800A0BCD);   // BOF or EOF
// The low word is ADO's own error number: 0x0E78 is 3704, and the opposite case below is 3705.
inline constexpr HRESULT adErrObjectClosed = qint32(0x800A0E78);
inline constexpr HRESULT adErrObjectOpen = qint32(0x800A0E79);
inline constexpr HRESULT adErrProviderNotFound = qint32(0x800A0E7A);
inline constexpr HRESULT adErrInvalidConnection = qint32(0x800A0E7D);
inline constexpr HRESULT HRESULT_BAD_NETPATH = qint32(0x80070035);
inline constexpr HRESULT HRESULT_ACCESS_DENIED = qint32(0x80070005);
inline constexpr HRESULT HRESULT_NOT_SUPPORTED = qint32(0x80070032);
inline constexpr HRESULT HRESULT_INVALID_PASSWORD = qint32(0x80070056);
// Wraps ERROR_NO_SUCH_DOMAIN: 0x054B is 1355.
inline constexpr HRESULT HRESULT_NO_SUCH_DOMAIN = qint32(0x8007054B);
inline constexpr HRESULT HRESULT_OBJECT_EXISTS = qint32(0x80071392);
inline constexpr HRESULT HRESULT_INVALID_DN_SYNTAX = qint32(0x80072032);
// The low word of these directory errors is a Win32 number from the 8000s: 0x2030 is 8240.
inline constexpr HRESULT HRESULT_NO_SUCH_OBJECT = qint32(0x80072030);
inline constexpr HRESULT HRESULT_CANT_ON_NON_LEAF = qint32(0x80072015);
inline constexpr HRESULT HRESULT_UNWILLING_TO_PERFORM = qint32(0x80072035);
inline constexpr HRESULT HRESULT_NO_SUCH_ATTRIBUTE = qint32(0x8007200A);
inline constexpr HRESULT HRESULT_ATTRIBUTE_EXISTS = qint32(0x8007200D);
inline constexpr HRESULT HRESULT_REFERRAL = qint32(0x8007202B);
inline constexpr HRESULT HRESULT_CONSTRAINT_VIOLATION = qint32(0x8007202F);
inline constexpr HRESULT HRESULT_SERVER_NOT_OPERATIONAL = qint32(0x8007203A);
inline constexpr HRESULT HRESULT_NAMING_VIOLATION = qint32(0x80072099);

// The script runtime's own numbers, raised as they are (not as HRESULTs).
inline constexpr HRESULT ERR_OBJECT_DOESNT_SUPPORT = 438;   // object doesn't support this property or method

// A Win32 error as an HRESULT (FACILITY_WIN32).
constexpr HRESULT HRESULT_FROM_WIN32(Status e) {
  // Success must stay 0, since wrapping it would give 0x80070000, a failure. Otherwise the low 16
  // bits are kept, so 53 becomes 0x80070035. Pass only Win32 numbers: STATUS_ACCESS_DENIED,
  // 0xC0000022, would lose its top half and come out as 0x80070022, an unrelated error.
  return e == 0 ? 0 : qint32((e & 0x0000FFFFu) | 0x80070000u);
}

}  // namespace platform
