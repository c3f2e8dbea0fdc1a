// Begin Export: its checks and messages, and the text file it writes.
#include "keyloomtest.h"

#include "platform/runtime/codepage.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using keyloomtest::KeyloomTest;

namespace {

using ExportRun = KeyloomTest;

const QString kTitle = QStringLiteral("Brightmoor Software's Keyloom");

// The marker keeps a file that was not written from passing for an empty one.
QByteArray readAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QByteArray golden(const char* name) { return readAll(QStringLiteral(KEYLOOM_GOLDEN "/") + QLatin1String(name)); }

}  // namespace

// The cases fill the fields step by step, so each message shows which check comes first: the path,
// then the table name, then the server, and last the reading of the server's accounts. Format 1
// goes from the path straight to the server, as "x.txt" with an empty table name shows.
TEST_F(ExportRun, ChecksTheFieldsInOrder) {
  const auto w = window();
  const QString path = QStringLiteral("You must complete the 'Path and Filename' or 'Data Source Information' field before exporting the SID information.");
  const QString table = QStringLiteral("You must complete the 'Table Name' field before exporting the SID information.");
  const QString server = QStringLiteral("You must complete the 'Source Server' field before exporting the SID information.");
  const struct {
    int format;
    const char *path, *table, *server;
    QString message;
  } cases[] = {
      {0, "", "", "", path},           {1, "", "", "", path},         {2, "", "", "", path},
      {0, "x.mdb", "", "", table},     {2, "DSN=x", "", "", table},   {1, "x.txt", "", "", server},
      {0, "x.mdb", "T", "", server},
      {1, "x.txt", "", "NOSUCHBOX", QStringLiteral("Could not retrieve users and groups from server NOSUCHBOX.\r\nThe operation has been aborted.")},
  };
  for (const auto& c : cases) {
    setExport(*w, c.format, QString::fromLatin1(c.path), QString::fromLatin1(c.table), QString::fromLatin1(c.server));
    // A leftover text, so that the empty status expected below proves that a refused export clears
    // the line.
    w->lblStatus->setText(QStringLiteral("stale"));
    const size_t before = script.shown().size();
    w->cmdBeginExport->click();
    ASSERT_EQ(script.shown().size(), before + 1) << c.format << c.path;
    const platform::ui::Shown& box = script.shown().back();
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.title, kTitle);
    EXPECT_EQ(box.icon, platform::ui::vbExclamation);
    EXPECT_EQ(w->lblStatus->text(), QString());
    // No override cursor may remain, or the application would keep showing it after the export was
    // refused.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(w->txtPathFileName->text(), QString::fromLatin1(c.path));
  }
}

// Text in the path field satisfies the field checks, but no connection was opened through the
// data-source dialog, so the run must stop without a message and leave no override cursor.
TEST_F(ExportRun, OdbcWithoutAConnectionEndsSilently) {
  const auto w = window();
  setExport(*w, 2, QString(), QStringLiteral("Sids"), QStringLiteral("DC1"));
  w->txtPathFileName->setText(QStringLiteral("DSN=somewhere"));
  w->cmdBeginExport->click();
  EXPECT_TRUE(script.shown().empty());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The second run must give the whole first output twice, header included: the file is extended,
// not replaced, and the header is written again even though the file already has one.
TEST_F(ExportRun, TextFileGetsAHeaderAndOneLinePerAccountAppendedEachTime) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sids.txt"));
  const auto w = window();
  setExport(*w, 1, path, QString(), QStringLiteral("DC1"));
  w->cmdBeginExport->click();
  EXPECT_EQ(readAll(path), golden("dc1-export.txt"));
  w->cmdBeginExport->click();
  EXPECT_EQ(readAll(path), golden("dc1-export.txt") + golden("dc1-export.txt"));
  ASSERT_EQ(script.shown().size(), 2u);
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("SID Export is complete!  Please check your data file or database table to view the results."));
  EXPECT_EQ(script.shown()[0].icon, platform::ui::vbInformation);
  EXPECT_FALSE(w->prgExport->isVisible());
  // The bar is hidden after the run but not reset, so its value still shows that it reached the
  // end.
  EXPECT_EQ(w->prgExport->value(), w->prgExport->maximum());
  EXPECT_EQ(w->lblStatus->text(), QString());
}

TEST_F(ExportRun, TheWindowKeepsItsFixedSizeWhileTheProgressBarComesAndGoes) {
  QTemporaryDir dir;
  const auto w = window();
  w->show();
  QApplication::processEvents();
  const QSize opened = w->size();
  EXPECT_EQ(w->minimumSize(), w->maximumSize());   // the user cannot resize it
  setExport(*w, 1, dir.filePath(QStringLiteral("sids.txt")), QString(), QStringLiteral("DC1"));
  bool barShown = false;
  // The bar is hidden again by the time click returns, so its visibility is sampled at each value
  // change while the export runs.
  QObject::connect(w->prgExport, &QProgressBar::valueChanged, [&] { barShown = barShown || w->prgExport->isVisible(); });
  w->cmdBeginExport->click();
  // Qt posts layout changes as events; without handling them here the size could be compared
  // before they took effect.
  QApplication::processEvents();
  EXPECT_TRUE(barShown);
  EXPECT_EQ(w->size(), opened);
  for (int option : {2, 0}) {   // the other options' captions and fields
    w->optFileFormat[size_t(option)]->click();
    QApplication::processEvents();
    EXPECT_EQ(w->size(), opened) << option;
  }
}

// The file ends in "earlier" with no line break, and the export must follow it directly, with no
// break put in between. The path has no extension, and the result is read back under exactly that
// name, so none may be added.
TEST_F(ExportRun, TextFileJoinsAnUnendedLastLineAndKeepsBlankFieldsAsTyped) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("no extension"));
  writeFile(path, "earlier");
  const auto w = window();
  setExport(*w, 1, path, QString(), QStringLiteral("DC1"));
  w->cmdBeginExport->click();
  EXPECT_EQ(readAll(path), "earlier" + golden("dc1-export.txt"));
}

// The four places fail at different points but must give the same message. /dev/full can be
// opened, yet refuses written data for lack of space, so that case checks that a failed write is
// noticed and not just a failed open.
TEST_F(ExportRun, TextFileInAMissingOrReadOnlyPlaceFailsWithItsMessage) {
  QTemporaryDir dir;
  const QString readOnly = dir.filePath(QStringLiteral("locked.txt"));
  writeFile(readOnly, "kept");
  QFile::setPermissions(readOnly, QFileDevice::ReadOwner);
  QDir(dir.path()).mkdir(QStringLiteral("locked"));
  const QString inReadOnlyFolder = dir.filePath(QStringLiteral("locked/sids.txt"));
  QFile::setPermissions(dir.filePath(QStringLiteral("locked")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  const bool root = QFileInfo(readOnly).isWritable();   // root writes anyway
  const auto w = window();
  // A missing folder, a file and a folder that may not be written, a full disk.
  for (const QString& path : {dir.filePath(QStringLiteral("missing/sids.txt")), readOnly, inReadOnlyFolder, QStringLiteral("/dev/full")}) {
    if ((path == readOnly || path == inReadOnlyFolder) && root) continue;
    setExport(*w, 1, path, QString(), QStringLiteral("DC1"));
    w->cmdBeginExport->click();
    ASSERT_FALSE(script.shown().empty());
    EXPECT_EQ(script.shown().back().text,
              QStringLiteral("There was an error writing to ") + path + QStringLiteral(".  Please try the operation again, perhaps with a new path."));
    EXPECT_EQ(script.shown().back().icon, platform::ui::vbExclamation);
    EXPECT_FALSE(w->prgExport->isVisible());
    EXPECT_EQ(w->lblStatus->text(), QString());
  }
  EXPECT_EQ(readAll(readOnly), "kept");
  EXPECT_FALSE(QFile::exists(inReadOnlyFolder));
  // A following export can open a file again.
  const QString good = dir.filePath(QStringLiteral("good.txt"));
  // This runs in the same window as the failures, so a file or an export state left open by them
  // would show here.
  setExport(*w, 1, good, QString(), QStringLiteral("DC1"));
  w->cmdBeginExport->click();
  EXPECT_EQ(readAll(good), golden("dc1-export.txt"));
}
