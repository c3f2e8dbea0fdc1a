// The toolbar's fixed row: keys, order, tooltips and pictures.
#include "console/toolbar-state/toolbarbuttons.h"
#include "console/toolbar-state/toolbarstate.h"

#include "platform/com/error.h"
#include "testsupport/testsupport.h"

#include <QFile>

#include <gtest/gtest.h>

// Renders the row as tab-separated lines of position, key, tooltip and picture number and compares
// it whole with the golden file, so a moved, renamed or reworded button fails here until the
// golden file changes with it.
TEST(ToolbarButtons, MatchTheGoldenRowExactly) {
  QFile golden(test::sourceDir() + QStringLiteral("/console/toolbar-state/tests/golden/tbrMain.tsv"));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly | QIODevice::Text));
  QStringList actual;
  int position = 0;
  // A picture number of 0 is written as an empty column, so the third row is 3, Sep1 and two empty
  // columns.
  for (const toolbar::ButtonDef& b : toolbar::buttons())
    actual << QStringLiteral("%1\t%2\t%3\t%4")
                  .arg(++position)
                  .arg(QString::fromLatin1(b.key), QString::fromLatin1(b.tooltip), b.image ? QString::number(b.image) : QString());
  // join puts a newline only between rows, so the one after the last row is added here.
  EXPECT_EQ(actual.join('\n') + '\n', QString::fromUtf8(golden.readAll()));
}

TEST(ToolbarButtons, SixtySixKeysOfWhichThirteenSeparators) {
  QSet<QString> keys;
  int separators = 0;
  for (const toolbar::ButtonDef& b : toolbar::buttons()) {
    const QString key = QString::fromLatin1(b.key);
    keys.insert(key);
    if (toolbar::isSeparatorKey(key)) {
      ++separators;
      EXPECT_STREQ(b.tooltip, "") << b.key;
    } else {
      EXPECT_GT(b.image, 0) << b.key;
    }
  }
  // The set folds duplicates together, so with 66 rows in the table this count also shows that no
  // key occurs twice.
  EXPECT_EQ(keys.size(), 66);
  EXPECT_EQ(separators, 13);
  EXPECT_EQ(toolbar::computerOperationKeys().size(), 16u);
}

TEST(ToolbarState, StartsAllVisibleAndEnabledAndRefusesUnknownKeys) {
  toolbar::ToolbarState state;
  for (const toolbar::ButtonDef& b : toolbar::buttons()) {
    EXPECT_TRUE(state.button(QString::fromLatin1(b.key)).visible);
    EXPECT_TRUE(state.button(QString::fromLatin1(b.key)).enabled);
  }
  // Keys compare exactly, case included.
  try {
    state.setEnabled(QStringLiteral("AddUser"), false);
    FAIL() << "no error for an unknown key";
  } catch (const platform::com::Error& e) {
    EXPECT_EQ(e.number, toolbar::kElementNotFound);
  }
  // The refused call raised before writing anything, so the button with the lower-case key is
  // untouched.
  EXPECT_TRUE(state.button(QStringLiteral("adduser")).enabled);
}
