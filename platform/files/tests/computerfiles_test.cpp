// Files of the world's computers through their shares: a folder's listing
// with wildcards, a file's size, DeleteFile, and the paths refused.
#include "platform/files/computerfiles.h"

#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

namespace files = platform::files;
using platform::Status;

namespace {

// WS1 has its system root at C:\WINNT, not at the C:\WINDOWS that systemRoot falls back to, so the
// ADMIN$ cases show that the stored value is used. It lists only the share Data; C$ and ADMIN$
// must work unlisted.
const char kFixture[] = R"({
  "local": { "computer": "ADMIN01" },
  "computers": [
    { "name": "ADMIN01" },
    { "name": "WS1", "systemRoot": "C:\\WINNT", "shares": [ { "name": "Data", "path": "D:\\Shared" } ],
      "files": [ { "path": "C:\\Startup\\desktop.ini", "data": "[x]" }, { "path": "C:\\Startup\\Office.lnk", "data": "L" },
                 { "path": "C:\\Startup\\Mini", "data": "" }, { "path": "C:\\Startup\\Sub\\inner.lnk", "data": "L" },
                 { "path": "C:\\WINNT\\system32\\x.dll", "data": "MZxx" }, { "path": "D:\\Shared\\report.doc", "data": "doc" } ] },
    { "name": "OFFLINE", "reachable": 0 },
    { "name": "LOCKED", "accessDenied": 1 } ]
})";

QStringList names(const std::vector<files::FindData>& found) {
  QStringList out;
  for (const files::FindData& f : found) out << f.fileName;
  return out;
}

// Checks each status and the names in their order. "desktop.ini" before "Mini" shows that the
// order ignores case, as capitals come first by character code. "Mini" is empty and has no dot,
// yet "*.*" finds it, and "Sub\inner.lnk" stays out because it lies a level deeper.
TEST(FindFiles, ListsTheMatchingFilesOfOneFolder) {
  auto world = test::worldFromJson(kFixture);
  struct Case {
    const char* pattern;
    Status want;
    QStringList found;
  } cases[] = {
      {"\\\\WS1\\C$\\Startup\\*.*", platform::ERROR_SUCCESS, {"desktop.ini", "Mini", "Office.lnk"}},
      {"\\\\ws1\\c$\\startup\\*.LNK", platform::ERROR_SUCCESS, {"Office.lnk"}},
      {"\\\\WS1\\C$\\Startup\\M?ni", platform::ERROR_SUCCESS, {"Mini"}},
      {"\\\\WS1\\ADMIN$\\system32\\*", platform::ERROR_SUCCESS, {"x.dll"}},
      {"\\\\WS1\\Data\\*.doc", platform::ERROR_SUCCESS, {"report.doc"}},
      {"\\\\WS1\\C$\\Startup\\*.exe", platform::ERROR_FILE_NOT_FOUND, {}},
      {"\\\\WS1\\C$\\Nowhere\\*.*", platform::ERROR_FILE_NOT_FOUND, {}},
      {"\\\\WS1\\Other\\*.*", platform::ERROR_BAD_NET_NAME, {}},
      {"\\\\WS1\\C$\\..\\*.*", platform::ERROR_INVALID_NAME, {}},
      {"\\\\WS1\\C$\\Startup\\", platform::ERROR_INVALID_NAME, {}},
      {"C:\\Startup\\*.*", platform::ERROR_INVALID_NAME, {}},
      {"\\\\OFFLINE\\C$\\*.*", platform::ERROR_BAD_NETPATH, {}},
      {"\\\\LOCKED\\C$\\*.*", platform::ERROR_ACCESS_DENIED, {}},
  };
  for (const Case& c : cases) {
    // A fresh vector for each case, so the failing ones also show that nothing was put in it.
    std::vector<files::FindData> found;
    EXPECT_EQ(files::FindFiles(QString::fromLatin1(c.pattern), found), c.want) << c.pattern;
    EXPECT_EQ(names(found), c.found) << c.pattern;
  }
}

// The file is read through ADMIN$ and deleted through C$ with its name in capitals. Both paths
// lead to C:\WINNT\system32\x.dll, so the second read finds nothing, and neither does a second
// delete.
TEST(DeleteFile, DeletesOneFileAndNothingElse) {
  auto world = test::worldFromJson(kFixture);
  files::FindData data;
  ASSERT_EQ(files::GetFileAttributesEx(QStringLiteral("\\\\WS1\\ADMIN$\\system32\\x.dll"), data), platform::ERROR_SUCCESS);
  // The fixture's data for this file, "MZxx", is four characters long.
  EXPECT_EQ(data.size, 4u);
  EXPECT_EQ(files::DeleteFile(QStringLiteral("\\\\WS1\\C$\\WINNT\\system32\\X.DLL")), platform::ERROR_SUCCESS);
  EXPECT_EQ(files::GetFileAttributesEx(QStringLiteral("\\\\WS1\\ADMIN$\\system32\\x.dll"), data), platform::ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(files::DeleteFile(QStringLiteral("\\\\WS1\\C$\\WINNT\\system32\\x.dll")), platform::ERROR_FILE_NOT_FOUND);
  // Refused in turn: a wildcard, a ".." level even though the path would end inside the share, a
  // share's root and a device name.
  for (const char* refused : {"\\\\WS1\\C$\\Startup\\*.lnk", "\\\\WS1\\C$\\Startup\\..\\Startup\\Office.lnk", "\\\\WS1\\C$",
                              "\\\\WS1\\C$\\Startup\\NUL"})
    EXPECT_EQ(files::DeleteFile(QString::fromLatin1(refused)), platform::ERROR_INVALID_NAME) << refused;
  std::vector<files::FindData> left;
  EXPECT_EQ(files::FindFiles(QStringLiteral("\\\\WS1\\C$\\Startup\\*.*"), left), platform::ERROR_SUCCESS);
  // desktop.ini, Office.lnk and Mini remain, so the refused calls deleted nothing.
  EXPECT_EQ(left.size(), 3u);
}

}  // namespace
