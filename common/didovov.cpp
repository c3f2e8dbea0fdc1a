/*
 * Reads, writes, creates, deletes and lists registry keys and values for callers that hold plain
 * 32-bit handle numbers. The calls that take a key path pass it with a root or handle to small
 * helpers, which open the key, do one operation and close it again, so no state is kept between
 * calls. SetValueEx and QueryValueEx convert to and from the stored bytes, as EnumSubValues does
 * for its texts. A handle of 0 means failure and has to be tested before use.
 */
#include "common/didovov.h"

#include "platform/registry/regdata.h"
#include "platform/system/system.h"

#include <QCoreApplication>

namespace reg = platform::registry;
using namespace platform;   // result codes

namespace Didovov {

namespace {

// Query, set, create subkey, enumerate subkeys, notify and create link.
constexpr reg::REGSAM kBasicRights = reg::KEY_QUERY_VALUE | reg::KEY_SET_VALUE | reg::KEY_CREATE_SUB_KEY |
                                     reg::KEY_ENUMERATE_SUB_KEYS | reg::KEY_NOTIFY | reg::KEY_CREATE_LINK;
constexpr quint32 kArrayStep = 201;
constexpr quint32 kNameBuffer = 256;

reg::HKEY key(Handle handle) { return reg::handleFromValue(handle); }

// Turns each registry failure into 0, whatever its reason. A nonzero result belongs to the calling
// function, which closes it or hands it on.
Handle open(Handle root, const QString& path, reg::REGSAM rights) {
  reg::HKEY opened = reg::HKEY_NULL;
  if (reg::RegOpenKeyEx(key(root), path, 0, rights, opened) != ERROR_SUCCESS) return 0;
  return reg::handleValue(opened);
}

QString readAsText(Handle root, const QString& path, const QString& valueName) {
  const Handle opened = open(root, path, reg::KEY_READ);
  if (!opened) return QString();
  QVariant value;
  // The result code is not needed: after a failure value is still invalid or holds an empty text,
  // and both end as an empty text below.
  QueryValueEx(opened, valueName, value);
  CloseKeyHandle(opened);
  // QueryValueEx delivers a REG_DWORD as qint32, so a stored 0xFFFFFFFF reads as "-1".
  if (value.typeId() == QMetaType::Int) return QString::number(value.toInt());
  return value.toString();
}

void writeValue(Handle root, const QString& path, const QString& valueName, const QVariant& value, qint32 type) {
  const Handle opened = open(root, path, reg::KEY_WRITE);
  if (!opened) return;
  SetValueEx(opened, valueName, type, value);
  CloseKeyHandle(opened);
}

qint32 createKey(Handle root, const QString& path, reg::REGSAM rights) {
  reg::HKEY created = reg::HKEY_NULL;
  if (reg::RegCreateKeyEx(key(root), path, QString(), reg::REG_OPTION_NON_VOLATILE, rights, created) !=
      ERROR_SUCCESS)
    return 0;
  reg::RegCloseKey(created);
  return 1;
}

qint32 deleteValue(Handle root, const QString& path, const QString& valueName) {
  // The rights must include KEY_SET_VALUE, which deleting a value requires.
  const Handle opened = open(root, path, kBasicRights);
  if (!opened) return 0;
  const bool deleted = reg::RegDeleteValue(key(opened), valueName) == ERROR_SUCCESS;
  CloseKeyHandle(opened);
  return deleted ? 1 : 0;
}

// Makes room for index in an array that grows in steps of 201 entries.
void growFor(QStringList& array, qint32 index) {
  while (index >= array.size()) array.resize(array.size() + kArrayStep);
}

// Reads value i of hKey whole, however long its name or data.
Status enumValue(Handle hKey, quint32 index, QString& name, quint32& type, QByteArray& data) {
  // The first call passes no buffer and learns only type and size; the second fills a buffer of
  // that size. A failure of either, including ERROR_NO_MORE_ITEMS past the last value, goes to the
  // caller and ends its loop.
  quint32 size = 0;
  Status status = reg::RegEnumValue(key(hKey), index, name, nullptr, &type, nullptr, &size);
  if (status != ERROR_SUCCESS) return status;
  data = QByteArray(int(size), '\0');
  return reg::RegEnumValue(key(hKey), index, name, nullptr, &type, &data, &size);
}

}  // namespace

Handle OpenRemoteReg(QString& ServerName, Handle Hive) {
  if (!ServerName.startsWith(QLatin1Char('\\'))) ServerName.prepend(QLatin1String("\\\\"));
  reg::HKEY hive = reg::HKEY_NULL;
  if (reg::RegConnectRegistry(ServerName, key(Hive), hive) != ERROR_SUCCESS) return 0;
  return reg::handleValue(hive);
}

Handle OpenKey(const QString& OpenSubKey, Handle RegBranch) { return open(RegBranch, OpenSubKey, kBasicRights); }

void CloseKeyHandle(Handle hKey) { reg::RegCloseKey(key(hKey)); }

qint32 CreateNewKey(const QString& sNewKeyName, Handle lPredefinedKey) {
  return createKey(lPredefinedKey, sNewKeyName, reg::KEY_CREATE_SUB_KEY);
}

qint32 CreateNewRemoteKey(const QString& sNewKeyName, Handle RemoteKeyHandle) {
  return createKey(RemoteKeyHandle, sNewKeyName, kBasicRights);
}

QString GetKeyValue(const QString& KeyName, const QString& KeyValue) {
  return readAsText(HKEY_LOCAL_MACHINE, KeyName, KeyValue);
}

QString GetKeyValueHKCR(const QString& KeyName, const QString& KeyValue) {
  return readAsText(HKEY_CLASSES_ROOT, KeyName, KeyValue);
}

QString GetRemoteKeyValue(const QString& KeyName, const QString& KeyValue, const QVariant& RemoteHandle) {
  bool ok = false;
  // The number 12 and the text "12" both convert; an empty or non-numeric variant clears ok and
  // gives "" without a registry call.
  const Handle handle = RemoteHandle.toUInt(&ok);
  if (!ok) return QString();
  return readAsText(handle, KeyName, KeyValue);
}

void SetKeyValue(const QString& sKeyName, const QString& sValueName, const QVariant& vValueSetting, qint32 lValueType) {
  writeValue(HKEY_LOCAL_MACHINE, sKeyName, sValueName, vValueSetting, lValueType);
}

void SetKeyValueHKCR(const QString& sKeyName, const QString& sValueName, const QVariant& vValueSetting,
                     qint32 lValueType) {
  writeValue(HKEY_CLASSES_ROOT, sKeyName, sValueName, vValueSetting, lValueType);
}

qint32 SetRemoteKeyValue(const QString& sKeyName, const QString& sValueName, const QVariant& vValueSetting,
                         qint32 lValueType, Handle RemoteKey) {
  const Handle opened = open(RemoteKey, sKeyName, reg::KEY_WRITE);
  if (!opened) return 0;
  SetValueEx(opened, sValueName, lValueType, vValueSetting);
  CloseKeyHandle(opened);
  return 1;
}

qint32 SetValueEx(Handle hKey, const QString& sValueName, qint32 lType, const QVariant& vValue) {
  switch (lType) {
    case REG_SZ:
      return qint32(reg::RegSetValueEx(key(hKey), sValueName, reg::REG_SZ, reg::encodeString(vValue.toString())));
    // The number is stored by its bit pattern: -1 is written as 0xFFFFFFFF, which QueryValueEx
    // returns as -1. A text that is not a number is written as 0.
    case REG_DWORD:
      return qint32(reg::RegSetValueEx(key(hKey), sValueName, reg::REG_DWORD,
                                       reg::encodeDword(quint32(vValue.toInt()))));
    default:
      return 0;
  }
}

qint32 QueryValueEx(Handle lhKey, const QString& szValueName, QVariant& vValue) {
  quint32 type = 0;
  quint32 size = 0;
  // Type and size come first, since the type decides how the bytes are decoded and the size how
  // large the buffer must be. If this call fails, vValue keeps what the caller put there.
  const Status sized = reg::RegQueryValueEx(key(lhKey), szValueName, &type, nullptr, &size);
  if (sized != ERROR_SUCCESS) return qint32(sized);
  QByteArray data(int(size), '\0');
  switch (type) {
    case reg::REG_SZ:
    case reg::REG_EXPAND_SZ: {
      const Status read = reg::RegQueryValueEx(key(lhKey), szValueName, nullptr, &data, &size);
      // Cut to the size the second call reports, in case the value became shorter in between. A
      // failed read replaces vValue with an empty text.
      vValue = read == ERROR_SUCCESS ? reg::decodeString(data.left(int(size))) : QString();
      return qint32(read);
    }
    case reg::REG_DWORD: {
      const Status read = reg::RegQueryValueEx(key(lhKey), szValueName, nullptr, &data, &size);
      // A number needs exactly four bytes. With another length vValue is left alone and the result
      // is ERROR_INVALID_DATA, although the read itself succeeded.
      if (read == ERROR_SUCCESS && size == 4) vValue = qint32(reg::decodeDword(data));
      return qint32(read == ERROR_SUCCESS && size != 4 ? ERROR_INVALID_DATA : read);
    }
    default:
      return -1;
  }
}

qint32 DeleteKey(const QString& SubKeyName, Handle lPredefinedKey) {
  return reg::RegDeleteKey(key(lPredefinedKey), SubKeyName) == ERROR_SUCCESS ? 1 : 0;
}

qint32 DeleteKeyValue(const QString& SubKeyName, const QString& SubKeyValue) {
  return deleteValue(HKEY_LOCAL_MACHINE, SubKeyName, SubKeyValue);
}

qint32 DeleteRemoteKeyValue(const QString& SubKeyName, const QString& SubKeyValue, Handle RemoteKey) {
  return deleteValue(RemoteKey, SubKeyName, SubKeyValue);
}

void EnumSubkeys(QStringList& StringArray, qint32& Numkeys, Handle hKey) {
  StringArray = QStringList();
  StringArray.resize(kArrayStep);
  for (quint32 i = 0;; ++i) {
    // Event handlers can run here in mid-listing, so hKey and both output variables must stay
    // valid until the function returns.
    QCoreApplication::processEvents();
    // Growing comes before the store: at i = 201 the array has 201 entries and becomes 402 long,
    // which makes index 201 valid. The unused tail holds empty texts, so callers must go by
    // Numkeys, not by the array's size.
    growFor(StringArray, qint32(i));
    QString name;
    quint32 chars = kNameBuffer;
    const Status status = reg::RegEnumKeyEx(key(hKey), i, name, &chars);
    if (status == ERROR_NO_MORE_ITEMS) {
      Numkeys = qint32(i);
      return;
    }
    if (status != ERROR_SUCCESS) {
      Numkeys = 0;
      return;
    }
    StringArray[qint32(i)] = name;
  }
}

void EnumSubValues(QStringList& ValueNameArray, QStringList& ValueDataArray, qint32& NumValues, Handle hKey) {
  ValueNameArray = QStringList();
  ValueDataArray = QStringList();
  ValueNameArray.resize(kArrayStep);
  ValueDataArray.resize(kArrayStep);
  // i counts the registry's values and stored the texts kept, so the arrays have no gaps. With a
  // REG_SZ, a REG_DWORD and another REG_SZ, the last one (i = 2) goes to index 1 and NumValues
  // becomes 2.
  qint32 stored = 0;
  for (quint32 i = 0;; ++i) {
    QCoreApplication::processEvents();
    growFor(ValueNameArray, stored);
    growFor(ValueDataArray, stored);
    QString name;
    quint32 type = 0;
    QByteArray data;
    const Status status = enumValue(hKey, i, name, type, data);
    if (status == ERROR_NO_MORE_ITEMS) {
      NumValues = stored;
      return;
    }
    if (status != ERROR_SUCCESS) {
      NumValues = 0;
      return;
    }
    if (type != reg::REG_SZ && type != reg::REG_EXPAND_SZ) continue;
    ValueNameArray[stored] = name;
    ValueDataArray[stored] = reg::decodeString(data);
    ++stored;
  }
}

QString FindCompName() {
  QString name;
  return platform::system::GetComputerName(name) ? name : QString();
}

QString WinDirectory() {
  QString path;
  platform::system::GetWindowsDirectory(path);
  return path;
}

QString DeNullString(const QString& InString) {
  return InString.endsWith(QChar(0)) ? InString.chopped(1) : InString;
}

}  // namespace Didovov
