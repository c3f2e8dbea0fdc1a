// The category table: what each entry of the category chooser lists, with
// which server-type bits, and the view type it sets.
#pragma once

#include <QString>

#include <vector>

enum class Listing {
  ServersByType,          // the browse list by server-type bits
  CustomComputers,        // the custom computer list file
  ComputerAccountsByPath, // the domain's computer objects (WinNT)
  UserAccounts,           // a server's users in single-computer mode, else the domain's
  GroupAccounts,          // a server's groups in single-computer mode, else the domain's
  MachineAccounts,        // the directory's computer accounts
  Contacts,
  PublishedShares,
  PublishedPrinters,
  OrganizationalUnits,
};

struct CategoryRow {
  const char* text;
  Listing listing;
  qint32 serverBits;       // for ServersByType
  bool markComputerKinds;  // MarkComputerKinds runs after the listing
  int viewType;
};

const std::vector<CategoryRow>& categoryTable();
// The row of a chooser text (compared exactly), or nullptr (a heading).
const CategoryRow* categoryFor(const QString& text);
