/*
 * Holds two handles for the life of the object: the remote hive and a key below it, where 0 stands
 * for not open. A failed hive leaves both at 0, and a failed key leaves the hive open and usable.
 * subkeys, and values without a subkey, read the key itself; value, has and values with a subkey
 * start from the hive, so their paths must be full ones, not relative to the key.
 */
#include "reporter/modmain/remotekey.h"

namespace reporter::modMain {

RemoteKey::RemoteKey(QString& computerName, const QString& key, Didovov::Handle hive) {
  hive_ = Didovov::OpenRemoteReg(computerName, hive);
  // An empty key shares the hive's handle instead of opening a second one, which is why the
  // destructor compares the two before closing.
  if (hive_ != 0) key_ = key.isEmpty() ? hive_ : Didovov::OpenKey(key, hive_);
}

RemoteKey::~RemoteKey() {
  if (key_ != 0 && key_ != hive_) Didovov::CloseKeyHandle(key_);
  if (hive_ != 0) Didovov::CloseKeyHandle(hive_);
}

QStringList RemoteKey::subkeys() const {
  QStringList names;
  qint32 count = 0;
  Didovov::EnumSubkeys(names, count, key_);
  return names.mid(0, count);
}

QString RemoteKey::value(const QString& key, const char* name) const {
  return Didovov::DeNullString(Didovov::GetRemoteKeyValue(key, QString::fromLatin1(name), hive_));
}

std::vector<std::pair<QString, QString>> RemoteKey::values(const QString& subkey) const {
  // k is either the borrowed key_ or a handle opened here; the comparison before the close below
  // keeps the object's own key open.
  const Didovov::Handle k = subkey.isEmpty() ? key_ : Didovov::OpenKey(subkey, hive_);
  std::vector<std::pair<QString, QString>> out;
  if (k == 0) return out;
  QStringList names, data;
  qint32 count = 0;
  Didovov::EnumSubValues(names, data, count, k);
  // data.value(i) gives an empty text when data is shorter than names, where data[i] would be out
  // of range.
  for (int i = 0; i < count && i < names.size(); ++i)
    if (!names[i].isEmpty()) out.emplace_back(names[i], Didovov::DeNullString(data.value(i)));
  if (k != key_) Didovov::CloseKeyHandle(k);
  return out;
}

bool RemoteKey::has(const QString& subkey) const {
  const Didovov::Handle k = Didovov::OpenKey(subkey, hive_);
  if (k != 0) Didovov::CloseKeyHandle(k);
  return k != 0;
}

}  // namespace reporter::modMain
