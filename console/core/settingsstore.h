// Reading and writing the values of the product key (settings.h) through
// Didovov: the ordered table of values, their conversions, the protected
// form of the default password, and the installation's defaults.
#pragma once

#include "console/core/settings.h"

#include <QString>

#include <variant>
#include <vector>

namespace settingsstore {

// One value of the product key: its name, the field it reads into, and the
// range a number must lie in (inclusive).
struct Field {
  QString name;
  std::variant<qint32 Settings::*, qint16 Settings::*, bool Settings::*, QString Settings::*> member;
  qint32 min = std::numeric_limits<qint32>::min();
  qint32 max = std::numeric_limits<qint32>::max();
};

// Every value modMain::LoadSettings reads, in its reading order.
const std::vector<Field>& fields();

// Reads one value into settings: a REG_DWORD for numbers and flags (any
// number but 0 is on), a REG_SZ or REG_EXPAND_SZ for texts (less the
// trailing NUL). Missing, of another type or out of range: the default.
// StartupDomain loses a second trailing NUL, ComputerEnum is kept as its
// decimal text ("1" or "2"), DefaultPassword is unprotected.
void read(const Field& field, Settings& settings);

// Writes a value under the product key as the console stores it: flags as 1
// or 0 and numbers as REG_DWORD, texts as REG_SZ. False, writing nothing,
// when the product key does not exist or cannot be written.
bool writeNumber(const QString& name, qint32 value);
bool writeFlag(const QString& name, bool on);
bool writeText(const QString& name, const QString& text);
// Add-on utility n (1 to 10): the subkey "AO<n>" of the product key, created
// when missing, with its DisplayName and EXEPath texts.
bool writeAddOn(int n, const QString& displayName, const QString& commandLine);
// The default password in its protected form. False, writing nothing, when
// it cannot be protected.
bool writeDefaultPassword(const QString& password);

// The stored form of a password (Base64 of the protected data), and back. A
// stored text that is not in that form is a password an earlier version
// kept in clear: it is taken as it is.
QString protectPassword(const QString& password);
QString unprotectPassword(const QString& stored);

// What a new installation does: creates the product key with every value at
// its default, when the key does not exist yet. False when it cannot.
bool installDefaults();

}  // namespace settingsstore
