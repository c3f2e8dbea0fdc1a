// A key of one of a computer's registry hives, open while the object lives,
// as the computer sections read the remote registry (Didovov). The computer
// name gains its leading backslashes on the way, in the caller's variable,
// as the sections after the one that opened it then see it.
#pragma once

#include "common/didovov.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace reporter::modMain {

class RemoteKey {
public:
  // key "" opens the hive itself.
  RemoteKey(QString& computerName, const QString& key, Didovov::Handle hive = Didovov::HKEY_LOCAL_MACHINE);
  ~RemoteKey();
  RemoteKey(const RemoteKey&) = delete;
  RemoteKey& operator=(const RemoteKey&) = delete;

  bool isOpen() const { return key_ != 0; }
  // The names of the key's subkeys, in enumeration order.
  QStringList subkeys() const;
  // A text value of a key of the hive by its full path, less its NUL; ""
  // when missing ("" as the name reads the key's default value).
  QString value(const QString& key, const char* name) const;
  // The text values of the subkey (or of this key for ""): name and data
  // (less its NUL) of each that has a name, in enumeration order.
  std::vector<std::pair<QString, QString>> values(const QString& subkey = {}) const;
  // Whether the subkey can be opened.
  bool has(const QString& subkey) const;

private:
  Didovov::Handle hive_ = 0;
  Didovov::Handle key_ = 0;
};

}  // namespace reporter::modMain
