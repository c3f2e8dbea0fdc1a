/*
 * Hands INIFileName to the profile functions on each read or write, so a changed name takes effect
 * at the next call; only CreateINIFile opens the file itself.
 */
#include "common/privateprofile.h"

#include "common/profilefile.h"

#include <QFile>

bool PrivateProfile::CreateINIFile() {
  QFile file(INIFileName);
  // The local QFile closes the emptied file on return, before a later call opens it again.
  return !INIFileName.isEmpty() && file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool PrivateProfile::GetStringValue(const QString& SectionName, const QString& KeyName, QString& StringValue) {
  StringValue = profile::GetPrivateProfileString(SectionName, KeyName, QString(), INIFileName);
  return !StringValue.isEmpty();
}

bool PrivateProfile::GetIntValue(const QString& SectionName, const QString& KeyName, qint32& IntValue) {
  IntValue = profile::GetPrivateProfileInt(SectionName, KeyName, IntValue, INIFileName);
  return true;
}

bool PrivateProfile::WriteString(const QString& SectionName, const QString& KeyName, const QString& ValueName) {
  return profile::WritePrivateProfileString(SectionName, KeyName, ValueName, INIFileName);
}
