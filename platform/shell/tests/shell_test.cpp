/*
 * Checks which texts become URLs, that ShellExecute passes on just the accepted ones and reports
 * the opener's answer, and that printer commands reach the handler only for printers that exist.
 * Nothing is opened for real: recording functions replace the opener and the printer handler. Both
 * are shared by the whole process, so each test puts the default back before it ends.
 */
#include "platform/shell/shell.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform;
using namespace platform::shell;

namespace {

// Records what is handed to the opener instead of opening it.
class RecordingOpener {
public:
  // The installed function holds this object's address, so the recorder must stay in place and
  // outlive each opening.
  RecordingOpener() {
    setOpener([this](const QUrl& url) {
      opened.push_back(url);
      // Answering true makes ShellExecute report success, as a working desktop would.
      return true;
    });
  }
  // Removes the function that points to this object before its list is destroyed.
  ~RecordingOpener() { setOpener({}); }
  std::vector<QUrl> opened;
};

}  // namespace

TEST(ShellUrlFor, AllowsOnlyKnownSchemesAndAbsolutePaths) {
  struct Case {
    const char* target;
    const char* url;   // "" = refused
  } cases[] = {
      {"http://intranet.example.test/help", "http://intranet.example.test/help"},
      {"HTTPS://example.test/a?b=c", "https://example.test/a?b=c"},
      {"mailto:admin@example.test", "mailto:admin@example.test"},
      {"file:///tmp/report.html", "file:///tmp/report.html"},
      {"/tmp/report.html", "file:///tmp/report.html"},
      {"\\\\FS1\\Public\\Docs", "smb://fs1/Public/Docs"},
      {"\\\\FS1", "smb://fs1"},
      {"  http://example.test  ", "http://example.test"},
      {"javascript:alert(1)", ""},
      {"ftp://example.test/file", ""},
      {"C:\\WINDOWS\\notepad.exe", ""},
      {"notepad.exe", ""},
      {"report.html; rm -rf /", ""},
      {"http://example.test/\nsecond", ""},
      {"\\\\", ""},
      {"", ""},
  };
  // A refused target gives an empty QUrl, whose text is "", so refusals and accepted addresses
  // share one comparison.
  for (const Case& c : cases)
    EXPECT_EQ(urlFor(QString::fromUtf8(c.target)).toString(), QString::fromUtf8(c.url)) << c.target;
}

TEST(ShellExecute, HandsOneUrlToTheOpenerAndRefusesTheRest) {
  RecordingOpener opener;
  EXPECT_TRUE(ShellExecute(QStringLiteral("https://example.test/")));
  EXPECT_FALSE(ShellExecute(QStringLiteral("cmd.exe /c del *")));
  // One entry after two calls shows that the refused text never reached the opener; ASSERT also
  // protects the index below.
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], QUrl(QStringLiteral("https://example.test/")));
}

TEST(ShellExecute, AnswersTheOpenersFailure) {
  // A valid address with a failing opener, so the false can only come from the opener.
  setOpener([](const QUrl&) { return false; });
  EXPECT_FALSE(ShellExecute(QStringLiteral("https://example.test/")));
  setOpener({});
}

TEST(SHInvokePrinterCommand, FindsThePrinterAndHandsTheCommandOn) {
  // Each computer has a part: ADMIN01 is the local one, PS1 has a printer whose name and share
  // name differ, and GONE cannot be reached.
  auto world = test::worldFromJson(R"({
    "local": {"computer": "ADMIN01"},
    "computers": [{"name": "ADMIN01"},
                  {"name": "PS1", "printers": [{"name": "Laser 4", "shareName": "LASER4"}]},
                  {"name": "GONE", "reachable": false}]})");
  struct Seen {
    PrinterAction action;
    QString server, printer;
  };
  std::vector<Seen> seen;
  // The handler refers to the local list seen, so it has to be removed before this test returns.
  setPrinterHandler([&](PrinterAction a, const QString& s, const QString& p) { seen.push_back({a, s, p}); });

  // The first two rows find one printer by share name and by name, with the server in different
  // letter case. The others fail at different steps: missing printer, no leading backslashes,
  // empty printer name, unreachable server and unknown action.
  struct Case {
    PrinterAction action;
    const char* printer;
    Status want;
  } cases[] = {
      {PRINTACTION_OPENNETPRN, "\\\\PS1\\LASER4", NO_ERROR},
      {PRINTACTION_PROPERTIES, "\\\\ps1\\Laser 4", NO_ERROR},
      {PRINTACTION_NETINSTALLLINK, "\\\\PS1\\Missing", ERROR_INVALID_PRINTER_NAME},
      {PRINTACTION_OPENNETPRN, "PS1\\LASER4", ERROR_INVALID_PRINTER_NAME},
      {PRINTACTION_OPENNETPRN, "\\\\PS1\\", ERROR_INVALID_PRINTER_NAME},
      {PRINTACTION_OPENNETPRN, "\\\\GONE\\LASER4", ERROR_BAD_NETPATH},
      {PrinterAction(4), "\\\\PS1\\LASER4", ERROR_INVALID_PARAMETER},
  };
  for (const Case& c : cases) EXPECT_EQ(SHInvokePrinterCommand(c.action, QString::fromUtf8(c.printer)), c.want) << c.printer;
  setPrinterHandler({});

  // Only the two successful rows may arrive, in call order; a failed command must not reach the
  // handler.
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].action, PRINTACTION_OPENNETPRN);
  EXPECT_EQ(seen[0].server, QStringLiteral("PS1"));
  // The handler gets the name the caller used, here the share name, and not the printer's own name
  // "Laser 4".
  EXPECT_EQ(seen[0].printer, QStringLiteral("LASER4"));
  EXPECT_EQ(seen[1].action, PRINTACTION_PROPERTIES);
}
