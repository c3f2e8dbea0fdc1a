// The add-on on a small network: the Lanbridge control registered, a world
// of two domains, a window made as InitAddOn makes it.
#pragma once

#include "addons/keyloom/frmkeyloom.h"
#include "platform/ui/script.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace keyloomtest {

class KeyloomTest : public ::testing::Test {
protected:
  KeyloomTest();
  // A window as the add-on loads it.
  std::unique_ptr<frmKeyloom> window();
  // The export tab set for a format, a path, a table and a source server.
  void setExport(frmKeyloom& w, int format, const QString& path, const QString& table, const QString& server);
  // The rows the export writes for DC1, users then groups. The control
  // takes names in the ANSI code page, so it finds no account for a name
  // outside it: that row has no domain and no SID.
  static QStringList dc1Rows();

  // A file holding bytes (a test fails when it cannot be written).
  static void writeFile(const QString& path, const QByteArray& bytes);

  std::unique_ptr<test::World> world;
  platform::ui::Script script;
};

}  // namespace keyloomtest
