// The two lookup tabs, against the Lanbridge control on a small network.
#include "keyloomtest.h"

using keyloomtest::KeyloomTest;

using Lookups = KeyloomTest;

// A failed lookup puts its text into the SID field and raises no message. The server name is taken
// with or without its leading backslashes.
TEST_F(Lookups, SidOfAnAccount) {
  const auto w = window();
  const struct {
    const char* server;
    const char* account;
    const char* shown;
  } cases[] = {
      {"DC1", "alice", "S-1-5-21-1-2-3-1104"},
      {"\\\\DC1", "O'Brien", "S-1-5-21-1-2-3-1105"},
      {"DC1", "nobody", "SID not found"},
      {"OFFLINE", "alice", "SID not found"},
      {"DC1", " alice", "SID not found"},   // the field is taken as it stands
  };
  // One window serves all the cases, so each result has to replace the one before: "nobody" must
  // not leave O'Brien's SID standing.
  for (const auto& c : cases) {
    w->txtServerName->setEditText(QString::fromUtf8(c.server));
    w->txtAccountName->setText(QString::fromUtf8(c.account));
    w->cmdLookupSID->click();
    EXPECT_EQ(w->txtSID->text(), QString::fromUtf8(c.shown)) << c.server << " " << c.account;
  }
  EXPECT_TRUE(script.shown().empty());
}

// The SID is read in either case of its first letter. A text with nine sub-authorities, one more
// than readSidText takes, ends in the same words as a SID that no account has.
TEST_F(Lookups, AccountOfASid) {
  const auto w = window();
  const struct {
    const char* server;
    const char* sid;
    const char* shown;
  } cases[] = {
      {"DC1", "S-1-5-32-544", "BUILTIN\\Administrators"},
      {"DC1", "S-1-5-21-1-2-3-1105", "CORP\\O'Brien"},
      {"DC1", "S-1-5-21-7-8-4294967295-1500", "RESEARCH\\rita"},   // a trusted domain's SID, its last part above 2^31
      {"DC1", "s-1-5-18", "NT AUTHORITY\\SYSTEM"},
      {"DC1", "S-1-4-1", "Account name could not be found."},   // an authority the control does not take
      {"DC1", "S-1-5-21-1-2-3-9999", "Account name could not be found."},
      {"DC1", "S-1-5-1-2-3-4-5-6-7-8-9", "Account name could not be found."},
      {"OFFLINE", "S-1-5-32-544", "Account name could not be found."},
  };
  for (const auto& c : cases) {
    w->txtServerName2->setEditText(QString::fromUtf8(c.server));
    w->txtTargetSID->setText(QString::fromUtf8(c.sid));
    w->cmdLookupAccountName->click();
    EXPECT_EQ(w->txtLookupAccountName->text(), QString::fromUtf8(c.shown)) << c.server << " " << c.sid;
    // The lookup leaves the typed SID as it was, so "s-1-5-18" stays in lower case.
    EXPECT_EQ(w->txtTargetSID->text(), QString::fromUtf8(c.sid));
  }
  EXPECT_TRUE(script.shown().empty());
}
