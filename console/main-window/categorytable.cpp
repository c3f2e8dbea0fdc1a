/*
 * Ties each chooser text to its listing, server bits and view type in one fixed table, and finds a
 * row by its text. The table is built on first use and never changes, so returned row pointers
 * stay valid.
 */
#include "console/main-window/categorytable.h"

const std::vector<CategoryRow>& categoryTable() {
  // Server bits may be combined: 0x8018 is 0x8000, 16 and 8 together, the bits of the member
  // server, BDC and PDC rows. Computer lists use view type 4 or 8, while each object category has
  // a power of two of its own.
  static const std::vector<CategoryRow> kTable{
      {"All Computers", Listing::ServersByType, 3, true, 8},
      {"Custom Computer List", Listing::CustomComputers, 0, false, 8},
      {"All NT/2000/XP/2003/Vista/2008 (Browser)", Listing::ServersByType, 0x1000, true, 4},
      {"All NT/2000/XP/2003/Vista/2008 (Accounts)", Listing::ComputerAccountsByPath, 0, true, 4},
      {"All 95/98/ME", Listing::ServersByType, 0x2000, false, 8},
      {"NT/2000/2003/2008 Servers", Listing::ServersByType, 0x8018, true, 4},
      {"PDC/AD Server", Listing::ServersByType, 8, true, 4},
      {"BDCs", Listing::ServersByType, 16, true, 4},
      {"Dial-In (RAS) Servers", Listing::ServersByType, 0x400, true, 4},
      {"SQL Servers", Listing::ServersByType, 4, true, 4},
      {"Print Servers", Listing::ServersByType, 0x200, true, 8},
      {"Member Servers", Listing::ServersByType, 0x8000, true, 4},
      {"Terminal Servers", Listing::ServersByType, 33554432, true, 4},
      {"Master Browser", Listing::ServersByType, 0x40000, true, 4},
      {"User Accounts", Listing::UserAccounts, 0, false, 1},
      {"Group Accounts", Listing::GroupAccounts, 0, false, 2},
      {"Computer Accounts", Listing::MachineAccounts, 0, false, 16},
      {"Contacts", Listing::Contacts, 0, false, 32},
      {"File Shares", Listing::PublishedShares, 0, false, 64},
      {"Printers", Listing::PublishedPrinters, 0, false, 128},
      {"Organizational Units", Listing::OrganizationalUnits, 0, false, 256},
  };
  return kTable;
}

// The chooser's entries must match these texts to the letter, or a click lists nothing.
const CategoryRow* categoryFor(const QString& text) {
  for (const CategoryRow& row : categoryTable())
    if (text == QLatin1String(row.text)) return &row;
  return nullptr;
}
