// The registry of this computer and of the computers of the network: the
// platform's registry calls, with the platform's result codes.
//
// Keys are named by paths of components separated by "\": "Software\Vendor\App".
// A path may end in one "\" (ignored); a path that begins with "\" or holds an
// empty component ("a\\b") is malformed (ERROR_BAD_PATHNAME). A component has
// at most 255 characters and a value name at most 16383 (longer ones:
// ERROR_INVALID_PARAMETER). Names are compared without regard to case. The
// empty value name is the key's default value.
//
// Values are kept byte for byte as written: a REG_SZ written with its trailing
// NUL reads back with it, one written without reads back without. Subkeys
// enumerate in name order, values in the order they were first written.
//
// Every call that changes the registry is one world transaction and updates
// the key's last-write time from the runtime clock. No call throws; a failure
// of the world store itself answers ERROR_REGISTRY_IO_FAILED.
#pragma once

#include "platform/export.h"
#include "platform/registry/regdata.h"
#include "platform/status.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace platform::registry {

// An open key: a predefined root or a handle from RegOpenKeyEx, RegCreateKeyEx
// or RegConnectRegistry. Handles are 32-bit numbers; 0 is no handle.
enum class HKEY : quint32 {};

inline constexpr HKEY HKEY_NULL{0};
inline constexpr HKEY HKEY_CLASSES_ROOT{0x80000000u};   // HKEY_LOCAL_MACHINE\SOFTWARE\Classes of this computer
inline constexpr HKEY HKEY_CURRENT_USER{0x80000001u};   // this computer only
inline constexpr HKEY HKEY_LOCAL_MACHINE{0x80000002u};
inline constexpr HKEY HKEY_USERS{0x80000003u};

// The handle as the number callers keep, and back.
constexpr quint32 handleValue(HKEY key) { return quint32(key); }
constexpr HKEY handleFromValue(quint32 value) { return HKEY(value); }
// One of the four predefined roots.
CORVANA_PLATFORM_EXPORT bool isPredefined(HKEY key);

// Access rights (REGSAM). A handle allows only what it was opened with;
// predefined roots and connected hives allow everything.
using REGSAM = quint32;
inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_NOTIFY = 0x0010;
inline constexpr REGSAM KEY_CREATE_LINK = 0x0020;
inline constexpr REGSAM KEY_WOW64_64KEY = 0x0100;
inline constexpr REGSAM KEY_WOW64_32KEY = 0x0200;
inline constexpr REGSAM KEY_DELETE = 0x00010000;   // DELETE
inline constexpr REGSAM KEY_READ = 0x00020019;
inline constexpr REGSAM KEY_WRITE = 0x00020006;
inline constexpr REGSAM KEY_EXECUTE = 0x00020019;
inline constexpr REGSAM KEY_ALL_ACCESS = 0x000F003F;
inline constexpr REGSAM MAXIMUM_ALLOWED = 0x02000000;

// Options of RegCreateKeyEx / RegOpenKeyEx. Volatile keys are kept like
// non-volatile ones: the world has no restart to lose them in.
inline constexpr quint32 REG_OPTION_NON_VOLATILE = 0;
inline constexpr quint32 REG_OPTION_VOLATILE = 1;

// Disposition of RegCreateKeyEx.
inline constexpr quint32 REG_CREATED_NEW_KEY = 1;
inline constexpr quint32 REG_OPENED_EXISTING_KEY = 2;

inline constexpr int kMaxKeyNameLength = 255;
inline constexpr int kMaxValueNameLength = 16383;

// Connects to a predefined root of a computer ("\\NAME", "NAME"; "" or this
// computer's own name: the local registry, any root, given back as is).
// Another computer answers with HKEY_LOCAL_MACHINE or HKEY_USERS only when it
// is reachable and its RemoteRegistry service runs (Windows NT 4.0, which has
// no such service, always answers).
//   ERROR_SUCCESS, ERROR_INVALID_HANDLE (not a root; HKEY_CURRENT_USER or
//   HKEY_CLASSES_ROOT of another computer), ERROR_BAD_NETPATH (unknown,
//   unreachable, RemoteRegistry not running), ERROR_ACCESS_DENIED (the
//   computer refuses remote administration), ERROR_INVALID_NAME.
CORVANA_PLATFORM_EXPORT Status RegConnectRegistry(const QString& machineName, HKEY root, HKEY& result);

// Opens subKey under key ("" opens a new handle to key itself).
//   ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_BAD_PATHNAME,
//   ERROR_INVALID_PARAMETER (a component over 255 characters),
//   ERROR_INVALID_HANDLE, ERROR_KEY_DELETED.
CORVANA_PLATFORM_EXPORT Status RegOpenKeyEx(HKEY key, const QString& subKey, quint32 options, REGSAM samDesired, HKEY& result);

// Opens subKey, creating it and every missing key on its path. disposition
// (may be null) tells REG_CREATED_NEW_KEY or REG_OPENED_EXISTING_KEY. The
// class name is accepted and not kept. Results as RegOpenKeyEx.
CORVANA_PLATFORM_EXPORT Status RegCreateKeyEx(HKEY key, const QString& subKey, const QString& className, quint32 options,
                      REGSAM samDesired, HKEY& result, quint32* disposition = nullptr);

// Closes a handle. Closing a predefined root does nothing and succeeds.
//   ERROR_SUCCESS, ERROR_INVALID_HANDLE.
CORVANA_PLATFORM_EXPORT Status RegCloseKey(HKEY key);

// Reads a value. Each of type, data and dataSize may be null.
// Without data: *dataSize receives the value's size in bytes.
// With data: dataSize is required and holds the caller's buffer size in
// bytes. When the value fits, data receives its bytes and *dataSize their
// number; when it does not, the answer is ERROR_MORE_DATA, *dataSize holds the
// size needed and data is left as it was. type is filled in both cases.
//   ERROR_SUCCESS, ERROR_MORE_DATA, ERROR_FILE_NOT_FOUND (no such value),
//   ERROR_INVALID_PARAMETER, ERROR_ACCESS_DENIED (no KEY_QUERY_VALUE),
//   ERROR_INVALID_HANDLE, ERROR_KEY_DELETED.
CORVANA_PLATFORM_EXPORT Status RegQueryValueEx(HKEY key, const QString& valueName, quint32* type, QByteArray* data, quint32* dataSize);

// Writes a value: any type number, the bytes exactly as given.
//   ERROR_SUCCESS, ERROR_INVALID_PARAMETER (name over 16383 characters),
//   ERROR_ACCESS_DENIED (no KEY_SET_VALUE), ERROR_INVALID_HANDLE, ERROR_KEY_DELETED.
CORVANA_PLATFORM_EXPORT Status RegSetValueEx(HKEY key, const QString& valueName, quint32 type, const QByteArray& data);

// The subkey at index (0-based, in name order). nameChars (may be null) is
// the caller's name buffer in characters, the terminating NUL counted: a name
// that does not fit answers ERROR_MORE_DATA with name and *nameChars
// unchanged; otherwise *nameChars receives the name's length.
//   ERROR_SUCCESS, ERROR_MORE_DATA, ERROR_NO_MORE_ITEMS, ERROR_ACCESS_DENIED
//   (no KEY_ENUMERATE_SUB_KEYS), ERROR_INVALID_HANDLE, ERROR_KEY_DELETED.
CORVANA_PLATFORM_EXPORT Status RegEnumKeyEx(HKEY key, quint32 index, QString& name, quint32* nameChars = nullptr,
                    QDateTime* lastWriteTime = nullptr);

// The value at index (0-based, in order of first writing). nameChars as for
// RegEnumKeyEx; type, data and dataSize as for RegQueryValueEx (a value whose
// data does not fit still gives its name and type).
//   ERROR_SUCCESS, ERROR_MORE_DATA, ERROR_NO_MORE_ITEMS, ERROR_ACCESS_DENIED
//   (no KEY_QUERY_VALUE), ERROR_INVALID_HANDLE, ERROR_KEY_DELETED.
CORVANA_PLATFORM_EXPORT Status RegEnumValue(HKEY key, quint32 index, QString& valueName, quint32* nameChars, quint32* type,
                    QByteArray* data, quint32* dataSize);

struct CORVANA_PLATFORM_EXPORT KeyInfo {
  quint32 subKeys = 0;
  quint32 maxSubKeyLen = 0;     // characters, without the NUL
  quint32 maxClassLen = 0;      // class names are not kept: always 0
  quint32 values = 0;
  quint32 maxValueNameLen = 0;  // characters, without the NUL
  quint32 maxValueLen = 0;      // bytes
  QDateTime lastWriteTime;      // UTC; invalid for a key never written
};
// Counts and longest names of a key.
//   ERROR_SUCCESS, ERROR_ACCESS_DENIED (no KEY_QUERY_VALUE), ERROR_INVALID_HANDLE, ERROR_KEY_DELETED.
CORVANA_PLATFORM_EXPORT Status RegQueryInfoKey(HKEY key, KeyInfo& out);

// Deletes subKey ("" : the key of the handle itself) with its values. A key
// that has subkeys is not deleted; a predefined root never is.
//   ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_BAD_PATHNAME,
//   ERROR_INVALID_PARAMETER, ERROR_INVALID_HANDLE, ERROR_KEY_DELETED.
CORVANA_PLATFORM_EXPORT Status RegDeleteKey(HKEY key, const QString& subKey);

// Deletes a value of the key.
//   ERROR_SUCCESS, ERROR_FILE_NOT_FOUND, ERROR_ACCESS_DENIED (no KEY_SET_VALUE),
//   ERROR_INVALID_HANDLE, ERROR_KEY_DELETED.
CORVANA_PLATFORM_EXPORT Status RegDeleteValue(HKEY key, const QString& valueName);

}  // namespace platform::registry
