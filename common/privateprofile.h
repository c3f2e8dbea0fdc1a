// PrivateProfile: one INI file, named by INIFileName, read and written
// through the private-profile functions (profilefile.h). An instance holds
// nothing but the name and keeps no file open between calls, so a value
// written is read back by the next call, through any instance. No method
// raises an error; each reports through its Boolean result.
#pragma once

#include <QString>

class PrivateProfile {
public:
  QString INIFileName;   // full path of the file

  // Creates the file, or empties an existing one. False when it cannot be
  // written (missing folder, no access).
  bool CreateINIFile();
  // The value of KeyName in SectionName, whole, into StringValue: True. An
  // empty or missing value gives "" and False.
  bool GetStringValue(const QString& SectionName, const QString& KeyName, QString& StringValue);
  // IntValue holds the default on entry and receives the value (the default
  // when the key is missing). Always True.
  bool GetIntValue(const QString& SectionName, const QString& KeyName, qint32& IntValue);
  // True when the value was written (the file, section and key are created
  // as needed).
  bool WriteString(const QString& SectionName, const QString& KeyName, const QString& ValueName);
};
