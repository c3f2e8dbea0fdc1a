// The private-profile (INI) file functions the INI class stands on: sections
// in brackets, each followed by "key=value" lines, in the ANSI code page.
//
// Section and key names are compared without regard to case and without the
// blanks around them; a value is read without the blanks around it and, when
// it is wrapped in a matching pair of quotation marks, without them. Lines
// without "=" (comments, damage) are passed over when reading and kept as
// they are when writing. A missing file reads as an empty one.
#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace profile {

// GetPrivateProfileString: the value of key in section, whole, or
// defaultValue when the section or key is missing.
QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& fileName);

// GetPrivateProfileInt: the number that the value's leading decimal digits
// form (after an optional sign); 0 when the value starts with no digit;
// defaultValue when the key is missing, empty, or does not fit in 32 bits.
qint32 GetPrivateProfileInt(const QString& section, const QString& key, qint32 defaultValue, const QString& fileName);

// WritePrivateProfileString: sets key in section to value, creating the file,
// the section (at the end) or the key (after the section's last entry) as
// needed; every other line stays as it was. The file is replaced in one step,
// so a failed write leaves it whole. False when the file cannot be written or
// when a name or the value would change the file's structure (a line break
// anywhere, "]" in the section, "=" in the key, a key starting with "[").
bool WritePrivateProfileString(const QString& section, const QString& key, const QString& value,
                               const QString& fileName);

// A private-profile file read once and held in memory, for a reader or a
// writer that touches many values: the answers and changes of the functions
// above, without reading the file again for each. WriteString changes the
// document only; Save replaces the file with it in one step (a new file
// renamed over the old), so a failed save leaves the file whole.
class ProfileDocument {
public:
  explicit ProfileDocument(const QString& fileName);   // a missing file: an empty document
  ~ProfileDocument();
  ProfileDocument(const ProfileDocument&) = delete;
  ProfileDocument& operator=(const ProfileDocument&) = delete;

  QString GetString(const QString& section, const QString& key, const QString& defaultValue) const;
  qint32 GetInt(const QString& section, const QString& key, qint32 defaultValue) const;
  // False, changing nothing, for what WritePrivateProfileString refuses.
  bool WriteString(const QString& section, const QString& key, const QString& value);
  // The "key=value" entries of the first section of that name, in file
  // order, keys and values as GetString reads them.
  std::vector<std::pair<QString, QString>> Entries(const QString& section) const;
  // Forgets every line: a Save then writes only what was written since.
  void Clear();
  bool Save() const;

private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace profile
