// The domain cache file "domains.dat": an INI file beside the console that
// lists the domains the administrator works with and says whether the
// console may use them instead of asking the network.
//
//   [General]
//   DomainTotal=<number of domain sections that count>
//   UseCaching=<1 use the listed information, 0 always query live>
//   [Domain<n>]              n = 1 .. DomainTotal, decimal, no leading zeros
//   NetBIOSName=<short name>
//   PDCName=\\<controller>
//   DNSName=<DNS name, empty for NT 4>
//   DistinguishedName=<naming context, empty for NT 4>
//   Mode=<DomainModeCode>    left out when the row has no mode (0); a code
//                            this program does not know is written back as read
//
// The file is read and written through the private-profile functions (one
// reading of the whole file, one write of the whole file). Reading is
// tolerant: damaged lines are passed over, a missing value reads empty, and a
// section without Mode has no mode (it never takes another section's). A
// write builds the whole file anew beside the old one and then renames it
// over it, so the file is never left half-written.
#pragma once

#include <QString>

#include <vector>

// Functional modes of a domain as the cache file and the live query give them.
namespace DomainModeCode {
inline constexpr qint32 None = 0;
inline constexpr qint32 NT4 = 1;
inline constexpr qint32 Win2000Mixed = 2;
inline constexpr qint32 Win2000Native = 4;
inline constexpr qint32 Win2003Interim = 8;
inline constexpr qint32 Win2003 = 16;
// Levels above 2003 (2008 and later) have no code of the classic set: they
// get one of their own so that a cache can say "directory domain, native".
inline constexpr qint32 Win2008OrLater = 32;
}  // namespace DomainModeCode

// The mode text of the domain configuration dialog ("NT 4.0", "2000 Mixed",
// "2000 Native", "2003 Interim", "2003 Full", "2008 or Later"); empty for any
// other code.
QString domainModeText(qint32 code);
// The code of a mode text, compared without regard to case; 0 for any other text.
qint32 domainModeCodeOfText(const QString& text);

// One domain section.
struct DomainRow {
  QString NetBIOSName;
  QString PDCName;
  QString DNSName;
  QString DistinguishedName;
  qint32 Mode = DomainModeCode::None;   // 0: the section has no (known) Mode
  bool operator==(const DomainRow&) const = default;
};

struct DomainsFileContent {
  qint32 DomainTotal = 0;   // as the file says (the rows actually read may be fewer)
  qint32 UseCaching = 0;
  std::vector<DomainRow> rows;
  // Why reading stopped early: a name listed twice, a file too large to be a
  // domain list. Empty when every counted section was read.
  QString error;
};

// Limits that keep a damaged or hostile file from stalling the console: a
// file larger than this is not read at all, and at most this many sections
// are read.
inline constexpr qint64 kMaxDomainsFileBytes = 4 * 1024 * 1024;
inline constexpr qint32 kMaxDomainSections = 10000;

// Reads the file at path. A missing file reads as DomainTotal 0, caching off.
// Reading stops, with error set and the rows read so far kept, at the first
// section whose NetBIOS name (compared without regard to case) repeats an
// earlier one.
DomainsFileContent readDomainsFile(const QString& path);

// Writes the whole file: DomainTotal = the number of rows, UseCaching, then
// one section per row. The old file stays as it was unless the new one was
// written completely. False, with the reason in error, on failure.
bool writeDomainsFile(const QString& path, qint32 useCaching, const std::vector<DomainRow>& rows, QString& error);
