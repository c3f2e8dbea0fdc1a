// The small parts of the sheets: the country resource, Send Mail and Visit
// addresses, and the new-object chooser.
#include "console/ad-editors/countries.h"
#include "console/ad-editors/frmadobjectselector.h"
#include "console/ad-editors/mailweb.h"

#include "testsupport/testsupport.h"

#include "platform/shell/shell.h"
#include "platform/ui/script.h"

#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace ui = platform::ui;

TEST(Countries, TheResourceHoldsTheListWithItsOldCodes) {
  test::ensureApplication();
  const CountryTables t = adeditors::LoadCountryList();
  ASSERT_EQ(t.names.size(), 239);
  EXPECT_EQ(t.names.first(), "AFGHANISTAN");
  EXPECT_EQ(t.names.last(), "ZIMBABWE");
  // Each row is checked in both directions. The code is lowered before the way back, so nameOf has
  // to find "gb" as well as "GB", while the name it returns must match exactly.
  struct Row { const char* name; const char* code; } rows[] = {
      {"EAST TIMOR", "TP"}, {"FRANCE, METROPOLITAN", "FX"}, {"SLOVAKIA (SLOVAK REPUBLIC)", "SK"},
      {"UNITED KINGDOM", "GB"}, {"UNITED STATES", "US"}, {"YUGOSLAVIA", "YU"}};
  for (const Row& r : rows) {
    EXPECT_EQ(t.codeOf(QString::fromLatin1(r.name)), r.code);
    EXPECT_EQ(t.nameOf(QString::fromLatin1(r.code).toLower()), r.name);
  }
  EXPECT_TRUE(t.codeOf("Atlantis").isEmpty());
}

TEST(Countries, ADamagedTextKeepsTheLinesReadSoFar) {
  // The third line has no tab and ends the reading: C is well formed but comes after it, so only A
  // and B are kept.
  EXPECT_EQ(adeditors::ParseCountryList("A\tAA\r\nB\tBB\r\nbroken line\r\nC\tCC\r\n").names, (QStringList{"A", "B"}));
  // A last line without its line break counts as cut off, even though "B\tBB" looks whole, so only
  // A is kept.
  EXPECT_EQ(adeditors::ParseCountryList("A\tAA\r\nB\tBB").names, QStringList{"A"});
  EXPECT_TRUE(adeditors::ParseCountryList(QString()).names.isEmpty());
}

TEST(MailAndWeb, OnlyPlainAddressesAndWebPagesReachTheShell) {
  // An apostrophe and a plus sign are allowed before the @. An empty side, a space, a second @,
  // angle brackets, and the characters ?, & and %, which have a meaning of their own in a mailto
  // URL, each make the address not plain.
  struct Mail { const char* address; bool plain; } mails[] = {
      {"ann.lee@example.test", true}, {"o'neil+x@mail.example.test", true}, {"ann@", false}, {"@example.test", false},
      {"a b@example.test", false}, {"a@example.test?cc=x@y.test", false}, {"a@example.test&body=x", false},
      {"a%0d@example.test", false}, {"a@b@example.test", false}, {"<a@example.test>", false}};
  for (const Mail& m : mails) EXPECT_EQ(adeditors::IsMailAddress(QString::fromLatin1(m.address)), m.plain) << m.address;

  struct Web { const char* entry; const char* url; } webs[] = {
      {"https://example.test/a b", ""}, {"http://example.test/x?y=1", "http://example.test/x?y=1"},
      {"HTTPS://Example.test", "https://example.test"}, {"www.example.test", "http://www.example.test"},
      {"javascript:alert(1)", ""}, {"file:///etc/passwd", ""}, {"mailto:a@example.test", ""}, {"http://", ""}};
  for (const Web& w : webs)
    EXPECT_EQ(adeditors::WebAddress(QString::fromLatin1(w.entry)).toString(), QString::fromLatin1(w.url)) << w.entry;
}

TEST(MailAndWeb, VisitOpensWebPagesAndSaysWhyItWillNot) {
  test::ensureApplication();
  std::vector<QUrl> opened;
  // The opener reads this flag by reference at each call, so changing it later makes the following
  // openings fail.
  bool answer = true;
  platform::shell::setOpener([&](const QUrl& url) {
    opened.push_back(url);
    return answer;
  });
  // Has to exist before the first call that may show a message, because it answers the boxes and
  // records their texts.
  ui::Script script;
  adeditors::VisitWebPage("https://example.test/ann");
  adeditors::VisitWebPage("javascript:alert(1)");
  answer = false;
  adeditors::VisitWebPage("http://example.test");
  adeditors::SendMail("ann@example.test");
  // The opener refers to local variables of this test, so it is taken out before an ASSERT can
  // leave the function.
  platform::shell::setOpener({});
  // Four calls but three openings: the javascript entry is turned down before it reaches the
  // opener. The ASSERT also guards the indexing that follows.
  ASSERT_EQ(opened.size(), 3u);
  EXPECT_EQ(opened[0].toString(), "https://example.test/ann");
  // Three messages in call order: one for the refused entry and two for openings the opener
  // answered with false. The first, successful visit shows none.
  QStringList texts;
  for (const ui::Shown& s : script.shown()) texts << s.text;
  EXPECT_EQ(texts, (QStringList{"javascript:alert(1) is not a web address (http or https) and was not opened.",
                                "No default browser was found to connect to http://example.test",
                                "No default mail client was found to email ann@example.test"}));
}

TEST(frmADObjectSelector, HandsBackTheChosenKindInCapitals) {
  test::ensureApplication();
  struct Case { int index; bool ok; const char* answer; } cases[] = {
      {0, true, "COMPUTER"}, {2, true, "FILE SHARE"}, {5, true, "USER"}, {3, false, ""}};
  // A new dialog for each case, so no answer carries over from the one before. The buttons are
  // clicked directly, which runs their slots at once without a modal loop.
  for (const Case& c : cases) {
    frmADObjectSelector dialog;
    EXPECT_EQ(dialog.lstADObjects->currentText(), "Computer");
    EXPECT_FALSE(dialog.lstADObjects->isEditable());
    // The cancelled case also moves the choice, to index 3, to show that a choice alone does not
    // fill the answer.
    dialog.lstADObjects->setCurrentIndex(c.index);
    (c.ok ? dialog.cmdOK : dialog.cmdCancel)->click();
    EXPECT_EQ(dialog.ADObjectSelected, c.answer);
    EXPECT_EQ(dialog.result(), c.ok ? QDialog::Accepted : QDialog::Rejected);
  }
}
