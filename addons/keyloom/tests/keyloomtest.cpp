/*
 * Builds what the add-on's window tests share. The constructor makes the application first, then
 * the world from the fixture file, then registers the Lanbridge module. A test then takes its own
 * window, fills the export tab through setExport and compares the rows written with dc1Rows.
 */
#include "keyloomtest.h"

#include <QFile>

namespace keyloomtest {

KeyloomTest::KeyloomTest() {
  test::ensureApplication();
  world = test::worldFrom(QStringLiteral(KEYLOOM_FIXTURES "/keyloom.json"));
  test::registerModule(QStringLiteral(LANBRIDGE_MODULE));
}

std::unique_ptr<frmKeyloom> KeyloomTest::window() { return std::make_unique<frmKeyloom>(); }

void KeyloomTest::setExport(frmKeyloom& w, int format, const QString& path, const QString& table, const QString& server) {
  // The format is clicked before the texts go in, because a change of format empties the path and
  // can empty the table name.
  w.optFileFormat[size_t(format)]->click();
  w.txtPathFileName->setText(path);
  w.txtTableName->setText(table);
  w.txtSourceServer->setEditText(server);
}

void KeyloomTest::writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(bytes);
}

QStringList KeyloomTest::dc1Rows() {
  return {QStringLiteral("CORP\\alice,S-1-5-21-1-2-3-1104"), QStringLiteral("CORP\\O'Brien,S-1-5-21-1-2-3-1105"),
          QStringLiteral("CORP\\Jürgen Ärger,S-1-5-21-1-2-3-1106"), QStringLiteral("\\Дмитрий,"),
          QStringLiteral("CORP\\Domain Users,S-1-5-21-1-2-3-513"), QStringLiteral("CORP\\Helpdesk,S-1-5-21-1-2-3-1200")};
}

}  // namespace keyloomtest
