// The directory sheets on a small world: two domains of one forest, users,
// a contact, a group, computers, a published share and printer, and group
// policy objects linked to an organizational unit. The console context has a
// Lanbridge control, Dirbridge and the directory queries registered; each
// sheet gets a context whose list callbacks record what they are handed.
#pragma once

#include "console/ad-editors/sheetcontext.h"

#include "console/directory/tests/directorytest.h"

#include "platform/com/object.h"
#include "platform/ui/script.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <vector>

namespace sheetstest {

inline const QString kDomainDn = QStringLiteral("DC=corp,DC=example,DC=test");
inline const QString kStaff = QStringLiteral("OU=Staff,DC=corp,DC=example,DC=test");

// "LDAP://DC1/" + dn.
QString pathOf(const QString& dn);
// The object at dn, freshly bound (what a second reader of the world sees).
platform::com::Object fresh(const QString& dn);
// Its attribute's values as texts (none: empty).
QStringList values(const QString& dn, const QString& attribute);
QString value(const QString& dn, const QString& attribute);
// Sets or clears an attribute outside the sheets.
void setAttribute(const QString& dn, const QString& attribute, const QVariant& value);
// The directory server refuses the next count calls.
void refuseDirectory(int count = 1);
// Deletes the object behind a sheet's back.
void deleteObject(const QString& parentDn, const QString& cls, const QString& rdn);

class SheetsTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // A context for the listed object (name, dn; none when creating), with the
  // list callbacks recording into added and changed.
  SheetContext contextFor(const QString& name, const QString& dn, int viewType = 1);

  // Answers every message and input box the sheets show.
  platform::ui::Script script;
  std::unique_ptr<directorytest::Console> console;
  std::vector<ListItem> added;
  std::vector<std::pair<QString, ListItem>> changed;
  std::vector<int> reports;
};

}  // namespace sheetstest
