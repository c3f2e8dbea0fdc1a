// Didovov: the programs' one way into the registry, local or remote. Values
// are handed over as text or as a 32-bit number, keys by path under a
// predefined root or under a handle the caller opened. No call raises an
// error: failures are an empty text, 0, a count of 0 or a result code.
//
// Texts are written as REG_SZ with one trailing NUL that the stored length
// counts, and read back with it; DeNullString strips it again. A REG_DWORD
// reads as its signed decimal text. A missing key or value, or a value of a
// type other than REG_SZ, REG_EXPAND_SZ and REG_DWORD, reads as "".
//
// Handles are the registry's 32-bit handle numbers (0: none). The caller owns
// the handles that OpenRemoteReg and OpenKey return and closes them with
// CloseKeyHandle; every other call closes what it opens.
#pragma once

#include "platform/registry/registry.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace Didovov {

using Handle = quint32;

inline constexpr Handle HKEY_CLASSES_ROOT = platform::registry::handleValue(platform::registry::HKEY_CLASSES_ROOT);
inline constexpr Handle HKEY_CURRENT_USER = platform::registry::handleValue(platform::registry::HKEY_CURRENT_USER);
inline constexpr Handle HKEY_LOCAL_MACHINE = platform::registry::handleValue(platform::registry::HKEY_LOCAL_MACHINE);
inline constexpr Handle HKEY_USERS = platform::registry::handleValue(platform::registry::HKEY_USERS);

// Value types that can be written.
inline constexpr qint32 REG_SZ = 1;
inline constexpr qint32 REG_DWORD = 4;

// Connects to Hive of another computer. A ServerName not starting with "\"
// gets "\\" in front, in the caller's variable too. 0 on failure.
Handle OpenRemoteReg(QString& ServerName, Handle Hive);
// Opens OpenSubKey ("" : the key itself) under a root or handle with the
// rights to query, set, create and enumerate. 0 on failure.
Handle OpenKey(const QString& OpenSubKey, Handle RegBranch);
void CloseKeyHandle(Handle hKey);

// Creates (or opens) a key and closes it again: 1 when it exists afterwards.
qint32 CreateNewKey(const QString& sNewKeyName, Handle lPredefinedKey);
qint32 CreateNewRemoteKey(const QString& sNewKeyName, Handle RemoteKeyHandle);

// A value in read form under HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT (an empty
// value name reads the key's default value) or a handle (a number, or a text
// holding one).
QString GetKeyValue(const QString& KeyName, const QString& KeyValue);
QString GetKeyValueHKCR(const QString& KeyName, const QString& KeyValue);
QString GetRemoteKeyValue(const QString& KeyName, const QString& KeyValue, const QVariant& RemoteHandle);

// Writes a value of type 1 (text) or 4 (number) into an existing key; a
// missing key is not created, and nothing is reported.
void SetKeyValue(const QString& sKeyName, const QString& sValueName, const QVariant& vValueSetting, qint32 lValueType);
void SetKeyValueHKCR(const QString& sKeyName, const QString& sValueName, const QVariant& vValueSetting,
                     qint32 lValueType);
// The same under a handle: 1 when the key could be opened, else 0.
qint32 SetRemoteKeyValue(const QString& sKeyName, const QString& sValueName, const QVariant& vValueSetting,
                         qint32 lValueType, Handle RemoteKey);

// Writes one value under an open handle: the registry's result code; 0 (and
// nothing written) for a type other than 1 and 4.
qint32 SetValueEx(Handle hKey, const QString& sValueName, qint32 lType, const QVariant& vValue);
// Reads one value: vValue receives the text (with its NUL) or the number.
// The registry's result code; -1 for a value of another type.
qint32 QueryValueEx(Handle lhKey, const QString& szValueName, QVariant& vValue);

// 1 on success, else 0.
qint32 DeleteKey(const QString& SubKeyName, Handle lPredefinedKey);
qint32 DeleteKeyValue(const QString& SubKeyName, const QString& SubKeyValue);
qint32 DeleteRemoteKeyValue(const QString& SubKeyName, const QString& SubKeyValue, Handle RemoteKey);

// The names of hKey's subkeys at indexes 0 to Numkeys - 1 of StringArray,
// which holds 201 entries and grows by 201 when full. Pending window events
// run before each entry. A failure part-way gives Numkeys 0.
void EnumSubkeys(QStringList& StringArray, qint32& Numkeys, Handle hKey);
// The text values (REG_SZ, REG_EXPAND_SZ) of hKey: names and data (with the
// trailing NUL) at indexes 0 to NumValues - 1; other types are skipped.
void EnumSubValues(QStringList& ValueNameArray, QStringList& ValueDataArray, qint32& NumValues, Handle hKey);

// This computer's NetBIOS name ("" when it cannot be had) and Windows folder.
QString FindCompName();
QString WinDirectory();

// The text less its trailing NUL. A text that does not end with a NUL (a
// value written by another program without one) is returned whole.
QString DeNullString(const QString& InString);

}  // namespace Didovov
