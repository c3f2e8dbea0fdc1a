/*
 * Fills the window's choosers; the category chooser comes from one ordered table, whose rows say
 * which mask bit and which kind of chosen domain they need. Each entry's key is stored as the
 * combo item's data and read back by entryKey, so a heading can be told from a category without
 * relying on the shown text. Both fills clear the combo first, so no entry carries over from the
 * last one.
 */
#include "console/main-window/viewchooser.h"

#include "console/main-window/imagelists.h"

#include <QComboBox>

namespace viewchooser {

namespace {

// Each value after Always keeps the conditions of the one before and adds one: the mask bit, a
// selected domain, a directory domain.
enum class When { Always, Flag, FlagDomain, FlagDomainDirectory };

struct Entry {
  const char* key;  // nullptr: the text
  const char* text;
  int image;        // in ilComboList
  qint32 flag;
  When when;
};

// The order here is the order in the combo, so a heading has to stand before its group. Rows may
// share a bit: 0x4000 brings both the computer accounts heading and the first entry under it.
const Entry kEntries[] = {
    {"SEP_ACTIVECOMPUTERS", "Active (Browse List) Computers", 15, 0, When::Always},
    {nullptr, "All Computers", 12, 0x1, When::Flag},
    {nullptr, "Custom Computer List", 12, 0, When::Always},
    {nullptr, "All 95/98/ME", 12, 0x4, When::Flag},
    {nullptr, "All NT/2000/XP/2003/Vista/2008 (Browser)", 12, 0x2, When::Flag},
    {nullptr, "NT/2000/2003/2008 Servers", 12, 0x8, When::Flag},
    {nullptr, "PDC/AD Server", 12, 0x10, When::FlagDomain},
    {nullptr, "BDCs", 12, 0x20, When::FlagDomain},
    {nullptr, "Member Servers", 12, 0x40, When::Flag},
    {nullptr, "SQL Servers", 12, 0x80, When::Flag},
    {nullptr, "Dial-In (RAS) Servers", 12, 0x100, When::Flag},
    {nullptr, "Print Servers", 12, 0x200, When::Flag},
    {nullptr, "Terminal Servers", 12, 0x80000, When::Flag},
    {nullptr, "Master Browser", 12, 0x400, When::Flag},
    {"SEP_COMPUTERACCOUNTS", "Computer Accounts In Domain", 15, 0x4000, When::FlagDomain},
    {nullptr, "All NT/2000/XP/2003/Vista/2008 (Accounts)", 12, 0x4000, When::FlagDomain},
    {nullptr, "Computer Accounts", 5, 0x2000, When::FlagDomain},
    {"SEP_USERSGROUPS", "Users and Groups", 15, 0x800, When::FlagDomain},
    {nullptr, "User Accounts", 1, 0x800, When::FlagDomain},
    {nullptr, "Group Accounts", 13, 0x1000, When::FlagDomain},
    {"SEP_ACTIVEDIRECTORY", "Contacts, Shares, Printers, and OUs", 15, 0x8000, When::FlagDomainDirectory},
    {nullptr, "Contacts", 14, 0x8000, When::FlagDomainDirectory},
    {nullptr, "File Shares", 10, 0x10000, When::FlagDomainDirectory},
    {nullptr, "Printers", 9, 0x20000, When::FlagDomainDirectory},
    {nullptr, "Organizational Units", 11, 0x40000, When::FlagDomainDirectory},
};

void add(QComboBox& combo, const QString& key, const QString& text, int image) {
  combo.addItem(ilComboList().icon(image), text, key);
}

}  // namespace

// Mask 0x801 with a selected domain of type 1 gives the active computers heading, All Computers,
// Custom Computer List, the users and groups heading and User Accounts.
void FillCategoryCombo(QComboBox& combo, qint32 objectViewMask, bool isDomainSelected, int consoleDomainType) {
  combo.clear();
  const bool directory = consoleDomainType == 2 || consoleDomainType == 3;
  for (const Entry& e : kEntries) {
    const bool flag = (objectViewMask & e.flag) == e.flag;
    bool offered = false;
    switch (e.when) {
      case When::Always: offered = true; break;
      case When::Flag: offered = flag; break;
      case When::FlagDomain: offered = flag && isDomainSelected; break;
      case When::FlagDomainDirectory: offered = flag && isDomainSelected && directory; break;
    }
    if (offered) add(combo, QString::fromLatin1(e.key ? e.key : e.text), QString::fromLatin1(e.text), e.image);
  }
}

void FillAccountTypeCombo(QComboBox& combo) {
  combo.clear();
  add(combo, QStringLiteral("User Accounts"), QStringLiteral("User Accounts"), 1);
  add(combo, QStringLiteral("Group Accounts"), QStringLiteral("Group Accounts"), 13);
}

// An index outside the combo, such as the -1 of an empty one, gives an empty string, because
// itemData then returns an invalid QVariant.
QString entryKey(const QComboBox& combo, int index) { return combo.itemData(index).toString(); }

}  // namespace viewchooser
