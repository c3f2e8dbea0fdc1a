/*
 * Checks how directory paths and distinguished names are read and written, mostly with tables of
 * inputs and expected answers. Path texts go through parseAdsPath, which answers a status and
 * fills an AdsPath whose fields are then compared; texts written by the formatting functions are
 * read back to see that nothing was lost. For distinguished names, the quick routes that look only
 * at the first part or at an already canonical text are held against a full parse with parseDn.
 * The tests load no world and share no state, so they can run in any order.
 */
#include "platform/adsi/adspath.h"
#include "platform/adsi/dn.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::adsi;

TEST(AdsPath, ParsesLdapPaths) {
  struct Case {
    const char* path;
    const char* server;
    const char* dn;
    bool rootDse;
  } cases[] = {
      {"LDAP://DC1/CN=Ann,CN=Users,DC=corp,DC=test", "DC1", "CN=Ann,CN=Users,DC=corp,DC=test", false},
      {"LDAP://CN=Ann,CN=Users,DC=corp,DC=test", "", "CN=Ann,CN=Users,DC=corp,DC=test", false},
      {"LDAP://dc1.corp.test:389/DC=corp,DC=test", "dc1.corp.test:389", "DC=corp,DC=test", false},
      {"LDAP://DC1", "DC1", "", false},
      {"LDAP://", "", "", false},
      {"LDAP://DC1/RootDSE", "DC1", "", true},
      {"LDAP://RootDSE", "", "", true},
      // Blanks around separators go; the directory's own spelling stays.
      {"LDAP://DC1/cn=Ann , ou=Sales,  DC=corp", "DC1", "cn=Ann,ou=Sales,DC=corp", false},
      // Escaped commas stay escaped; hex escapes become the character.
      {"LDAP://DC1/CN=Smith\\, John,DC=corp", "DC1", "CN=Smith\\, John,DC=corp", false},
      {"LDAP://DC1/CN=Smith\\2C John,DC=corp", "DC1", "CN=Smith\\, John,DC=corp", false},
      {"LDAP://DC1/CN=M\\C3\\BCller,DC=corp", "DC1", "CN=M\u00fcller,DC=corp", false},
      // A slash inside the DN is written \/ in a path.
      {"LDAP://DC1/CN=A\\/B,DC=corp", "DC1", "CN=A/B,DC=corp", false},
      {"LDAP://CN=A\\/B,DC=corp", "", "CN=A/B,DC=corp", false},
      {"LDAP://DC1/CN=\\#hash\\ ,DC=corp", "DC1", "CN=\\#hash\\ ,DC=corp", false},
      {"LDAP://DC1/CN=a\\=b+UID=7,DC=corp", "DC1", "CN=a\\=b+UID=7,DC=corp", false},
      {"LDAP://DC1/CN=\"quoted, text\",DC=corp", "DC1", "CN=quoted\\, text,DC=corp", false},
  };
  for (const Case& c : cases) {
    AdsPath p;
    // The texts are read as UTF-8 because the row with \C3\BC expects one character, ü, built from
    // two escaped bytes. A path that does not parse ends the test here, as its fields would tell
    // nothing.
    ASSERT_EQ(parseAdsPath(QString::fromUtf8(c.path), p), S_OK) << c.path;
    EXPECT_EQ(p.provider, Provider::LDAP) << c.path;
    EXPECT_EQ(p.server, QString::fromUtf8(c.server)) << c.path;
    EXPECT_EQ(p.dn, QString::fromUtf8(c.dn)) << c.path;
    EXPECT_EQ(p.rootDse, c.rootDse) << c.path;
  }
}

// Slashes split the elements and an unescaped comma in the last one starts the class name. Escapes
// are gone from the parsed values: odd\/name\,x is the single element "odd/name,x" without a
// class.
TEST(AdsPath, ParsesWinNTPaths) {
  struct Case {
    const char* path;
    QStringList elements;
    const char* cls;
  } cases[] = {
      {"WinNT://CORP", {"CORP"}, ""},
      {"WinNT://CORP/alice,user", {"CORP", "alice"}, "user"},
      {"WinNT://CORP/PC1/Spooler,service", {"CORP", "PC1", "Spooler"}, "service"},
      {"WinNT://CORP/PC1/LanmanServer/Data", {"CORP", "PC1", "LanmanServer", "Data"}, ""},
      {"WinNT://NT AUTHORITY/SYSTEM", {"NT AUTHORITY", "SYSTEM"}, ""},
      {"WinNT://PC1,computer", {"PC1"}, "computer"},
      {"WinNT://CORP/odd\\/name\\,x", {"CORP", "odd/name,x"}, ""},
      // A class name keeps its escapes when written back.
      {"WinNT://CORP/alice,us\\/er", {"CORP", "alice"}, "us/er"},
      {"WinNT://CORP/alice,us\\,er\\\\", {"CORP", "alice"}, "us,er\\"},
  };
  for (const Case& c : cases) {
    AdsPath p;
    ASSERT_EQ(parseAdsPath(QString::fromUtf8(c.path), p), S_OK) << c.path;
    EXPECT_EQ(p.provider, Provider::WinNT) << c.path;
    EXPECT_EQ(p.elements, c.elements) << c.path;
    EXPECT_EQ(p.className, QString::fromUtf8(c.cls)) << c.path;
    // Formatting has to give back the very text that was parsed, so a new row must be written with
    // exactly the escapes formatAdsPath puts in, and no optional ones.
    EXPECT_EQ(formatAdsPath(p), QString::fromUtf8(c.path)) << c.path;
  }
}

// Two answers are kept apart. MK_E_SYNTAX means the text does not begin with a provider name
// spelled in its exact case, as with "ldap:" or "GC:". E_ADS_BAD_PATHNAME means the provider was
// recognised and the rest is malformed, as with "LDAP:DC=corp", where the slashes are missing.
TEST(AdsPath, RefusesMalformedPaths) {
  struct Case {
    const char* path;
    HRESULT want;
  } cases[] = {
      {"", MK_E_SYNTAX},
      {"CN=Ann", MK_E_SYNTAX},
      {"ldap://DC1/DC=corp", MK_E_SYNTAX},
      {"winnt://CORP", MK_E_SYNTAX},
      {"GC://DC1/DC=corp", MK_E_SYNTAX},
      {"LDAP:DC=corp", E_ADS_BAD_PATHNAME},
      {"LDAP://DC1/", E_ADS_BAD_PATHNAME},
      {"LDAP:///DC=corp", E_ADS_BAD_PATHNAME},
      {"LDAP://DC1/CN=Ann/x", E_ADS_BAD_PATHNAME},
      {"LDAP://DC1/CN=Ann,", E_ADS_BAD_PATHNAME},
      {"LDAP://DC1/CN=Ann,,DC=corp", E_ADS_BAD_PATHNAME},
      {"LDAP://DC1/CNAnn", E_ADS_BAD_PATHNAME},
      {"LDAP://DC1/CN=Ann\\", E_ADS_BAD_PATHNAME},
      {"LDAP://DC1/CN=Ann\\zz", E_ADS_BAD_PATHNAME},
      {"LDAP://DC1/CN=\\C3,DC=corp", E_ADS_BAD_PATHNAME},
      {"LDAP://DC1/CN=\"open", E_ADS_BAD_PATHNAME},
      {"LDAP://DC1/CN=a<b", E_ADS_BAD_PATHNAME},
      {"LDAP://DC1/1bad=x", E_ADS_BAD_PATHNAME},
      {"LDAP://DC1/CN=#zz", E_ADS_BAD_PATHNAME},
      {"LDAP://DC1:0/DC=corp", E_ADS_BAD_PATHNAME},
      {"LDAP://DC1:99999/DC=corp", E_ADS_BAD_PATHNAME},
      {"LDAP://DC 1/DC=corp", E_ADS_BAD_PATHNAME},
      {"WinNT:/CORP", E_ADS_BAD_PATHNAME},
      {"WinNT://", E_ADS_BAD_PATHNAME},
      {"WinNT://CORP//alice", E_ADS_BAD_PATHNAME},
      {"WinNT://CORP/alice,", E_ADS_BAD_PATHNAME},
      {"WinNT://CORP/alice,user,group", E_ADS_BAD_PATHNAME},
      {"WinNT://CORP/alice,user/x", E_ADS_BAD_PATHNAME},
      {"WinNT://,user", E_ADS_BAD_PATHNAME},
  };
  // Some refusals rest on ranges: ports 0 and 99999 lie outside 1 to 65535, and a lone \C3 is the
  // first byte of a two-byte UTF-8 character whose second byte does not follow.
  for (const Case& c : cases) {
    AdsPath p;
    EXPECT_EQ(parseAdsPath(QString::fromUtf8(c.path), p), c.want) << c.path;
  }
}

TEST(AdsPath, HostileInputNeverCrashes) {
  // 20000 names of five characters and a last one of seven make 100007 characters.
  const QString longDn = QStringLiteral("CN=x,").repeated(20000) + QStringLiteral("DC=corp");
  const QString deepEscapes = QStringLiteral("LDAP://DC1/CN=") + QStringLiteral("\\,\\/\\2C").repeated(5000) + QStringLiteral(",DC=x");
  const QString manySlashes = QStringLiteral("WinNT://") + QStringLiteral("a/").repeated(20000) + QStringLiteral("b");
  const QString trailingEscapes = QStringLiteral("LDAP://DC1/CN=") + QString(3000, QLatin1Char('\\'));
  // QStringLiteral takes its length from the literal, so the path with the zero character keeps
  // the text behind it instead of ending there.
  for (const QString& p : {QStringLiteral("LDAP://DC1/") + longDn, deepEscapes, manySlashes, trailingEscapes,
                           QStringLiteral("LDAP://DC1/CN=\0,DC=x"), QStringLiteral("WinNT://\\"), QStringLiteral("LDAP://\\/")}) {
    AdsPath out;
    parseAdsPath(p, out);   // any answer, no crash
  }
  AdsPath out;
  // 9000 short names make a path of 45018 characters. Each name is well formed, so the length
  // alone is what gets it refused.
  EXPECT_EQ(parseAdsPath(QStringLiteral("LDAP://DC1/") + QStringLiteral("CN=x,").repeated(9000) + QStringLiteral("DC=corp"), out),
            E_ADS_BAD_PATHNAME);   // longer than any path
}

TEST(AdsPath, FormatsWithEscapes) {
  EXPECT_EQ(ldapPath(QStringLiteral("DC1"), QStringLiteral("CN=A/B,DC=corp")), QStringLiteral("LDAP://DC1/CN=A\\/B,DC=corp"));
  EXPECT_EQ(ldapPath(QString(), QStringLiteral("DC=corp")), QStringLiteral("LDAP://DC=corp"));
  EXPECT_EQ(ldapPath(QStringLiteral("DC1"), QString()), QStringLiteral("LDAP://DC1"));
  EXPECT_EQ(ldapPath(QString(), QString()), QStringLiteral("LDAP://"));
  EXPECT_EQ(ldapPath(QString(), QStringLiteral("CN=/a//,DC=corp")), QStringLiteral("LDAP://CN=\\/a\\/\\/,DC=corp"));
  EXPECT_EQ(winntPath({QStringLiteral("CORP"), QStringLiteral("a/b")}, QStringLiteral("user")), QStringLiteral("WinNT://CORP/a\\/b,user"));
  // A path written from a DN reads back to the same DN.
  const QString dn = QStringLiteral("CN=Smith\\, John/Jr.,OU=R\\+D,DC=corp");
  AdsPath p;
  ASSERT_EQ(parseAdsPath(ldapPath(QStringLiteral("DC1"), dn), p), S_OK);
  // The DN keeps its own escapes \, and \+ through the round trip, while the slash in "John/Jr."
  // gains a backslash in the path and loses it again on reading.
  EXPECT_EQ(p.dn, dn);
}

// Blanks need an escape only at the ends of a value and # only at its start, which is why "mid #
// and mid space" comes back unchanged while " padded " gets two backslashes.
TEST(Dn, EscapesValues) {
  struct Case {
    const char* value;
    const char* escaped;
  } cases[] = {
      {"plain", "plain"},
      {"Smith, John", "Smith\\, John"},
      {"a+b=c", "a\\+b\\=c"},
      {"#first", "\\#first"},
      {" padded ", "\\ padded\\ "},
      {"in\"side<>;\\", "in\\\"side\\<\\>\\;\\\\"},
      {"mid # and mid space", "mid # and mid space"},
  };
  for (const Case& c : cases) {
    const QString escaped = escapeDnValue(QString::fromUtf8(c.value));
    EXPECT_EQ(escaped, QString::fromUtf8(c.escaped)) << c.value;
    QList<Rdn> parsed;
    // A failed parse must stop the test, since first() on an empty list is not allowed.
    ASSERT_TRUE(parseDn(QStringLiteral("CN=") + escaped, parsed)) << c.value;
    EXPECT_EQ(parsed.first().first().value, QString::fromUtf8(c.value)) << c.value;
  }
}

// Only the part up to the first separator counts, a comma or a semicolon. An equals sign after the
// first belongs to the value, so "CN=a=b" has the value "a=b", and blanks around type and value
// are dropped unless escaped.
TEST(Dn, TheFirstRelativeNameAloneReadsAsTheWholeDnWouldGiveIt) {
  struct Case {
    const char* dn;
    bool ok;
    const char* type;
    const char* value;
  } cases[] = {
      {"CN=Smith\\, John,OU=East,DC=corp", true, "CN", "Smith, John"},
      {" OU = A/B\\+C ;DC=corp", true, "OU", "A/B+C"},
      {"CN=Zo\\C3\\AB", true, "CN", "Zoë"},
      {"CN=a+UID=b,DC=corp", true, "CN", "a"},
      {"CN=\"quoted, name\",DC=corp", true, "CN", "quoted, name"},
      {"CN=only", true, "CN", "only"},
      {"cn=Ann Lee,OU=Staff", true, "cn", "Ann Lee"},
      {"CN=a=b,DC=corp", true, "CN", "a=b"},
      {"CN=Ann ,DC=corp", true, "CN", "Ann"},
      {"", false, "", ""},
      {"CN", false, "", ""},
      {"CN=a\\zz,DC=corp", false, "", ""},
      {"CN=\"open,DC=corp", false, "", ""},
      {"CN=\"a\"b,DC=corp", false, "", ""},
  };
  for (const Case& c : cases) {
    Rdn first;
    EXPECT_EQ(parseFirstRdn(QString::fromUtf8(c.dn), first), c.ok) << c.dn;
    if (!c.ok) {
      // A refused name must leave nothing half read behind in the result.
      EXPECT_TRUE(first.isEmpty()) << c.dn;
      continue;
    }
    QList<Rdn> all;
    // Formatting both compares every part of a name such as CN=a+UID=b; the two checks below look
    // at its first part alone.
    if (parseDn(QString::fromUtf8(c.dn), all)) { EXPECT_EQ(formatRdn(first), formatRdn(all.first())) << c.dn; }
    EXPECT_EQ(first.first().type, QString::fromUtf8(c.type)) << c.dn;
    EXPECT_EQ(first.first().value, QString::fromUtf8(c.value)) << c.dn;
  }
  // Read in place when it is in canonical form, with the same answer; the others are left to parseFirstRdn.
  for (const Case& c : cases) {
    const QString dn = QString::fromUtf8(c.dn);
    // The views point into dn and own no text, so dn has to outlive them.
    QStringView type, value;
    // Declining is a valid answer for the in-place reader, so this loop only checks the names it
    // accepts. The checks after the loop make sure that it accepts a plain name and declines the
    // ones that need work.
    if (!canonicalFirstRdn(dn, type, value)) continue;
    EXPECT_TRUE(c.ok) << c.dn;
    EXPECT_EQ(type.toString(), QString::fromUtf8(c.type)) << c.dn;
    EXPECT_EQ(value.toString(), QString::fromUtf8(c.value)) << c.dn;
  }
  QStringView type, value;
  EXPECT_TRUE(canonicalFirstRdn(u"cn=Ann Lee,OU=Staff", type, value));
  EXPECT_EQ(value, u"Ann Lee");
  // Each of these needs more than a cut at the comma: an escape, a second part, a trailing blank,
  // a leading blank, and a semicolon as separator.
  for (const char16_t* other : {u"CN=Smith\\, John,DC=corp", u"CN=a+UID=b,DC=corp", u"CN=Ann ,DC=corp", u" CN=a", u"CN=a;DC=b"})
    EXPECT_FALSE(canonicalFirstRdn(QStringView(other), type, value)) << QStringView(other).toString().toStdString();
}

// A DN already in canonical form is answered as it is; every DN gets what
// parsing and formatting it gives, and the same answer whether it parses.
TEST(Dn, CanonicalFormIsWhatParsingAndFormattingGive) {
  // The list mixes canonical names, names that need rewriting and malformed ones. No outcome is
  // written beside them, because the full parse supplies it.
  const char* dns[] = {
      "CN=Ann Lee,OU=Staff,DC=corp,DC=example,DC=test", "cn=ann lee,ou=staff,dc=corp", "CN=Zoë Ärnström,DC=corp", "CN=x",
      "CN=a=b,DC=corp", "CN=Ann ,DC=corp", "CN= Ann,DC=corp", "CN=Ann, DC=corp", " CN=Ann", "CN=Ann ", "CN=,DC=corp",
      "CN=a,,DC=corp", "=a,DC=corp", "C N=a", "1CN=a", "2.5.4.3=a,DC=corp", "CN-1=a", "CN=#04", "CN=a#b", "CN=a+OU=b",
      "CN=a;DC=b", "CN=Smith\\, John,DC=corp", "CN=\"q\",DC=corp", "CN=a<b", "CN=a,DC=corp,", "CN=a\\zz"};
  for (const char* text : dns) {
    const QString dn = QString::fromUtf8(text);
    QList<Rdn> parsed;
    const bool parses = parseDn(dn, parsed);
    QString out;
    EXPECT_EQ(canonicalDn(dn, out), parses) << text;
    // A name that does not parse must leave the output empty, not filled with the parts read so
    // far.
    EXPECT_EQ(out, parses ? formatDn(parsed) : QString()) << text;
  }
}

// Every label between dots becomes one DC part, escaped as a value, so the comma in "odd,name"
// does not split it. An empty name gives an empty DN and not "DC=".
TEST(Dn, OfDnsName) {
  EXPECT_EQ(dnOfDnsName(QStringLiteral("corp.example.test")), QStringLiteral("DC=corp,DC=example,DC=test"));
  EXPECT_EQ(dnOfDnsName(QStringLiteral("odd,name.test")), QStringLiteral("DC=odd\\,name,DC=test"));
  EXPECT_EQ(dnOfDnsName(QString()), QString());
}
