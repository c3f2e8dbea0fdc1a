// Help: the pages installed beside the program, the topic of each window, and
// F1 in the window that holds the focus.
#include "console/core/contextids.h"

#include "platform/shell/shell.h"
#include "testsupport/testsupport.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Help, EveryTopicPageOfTheConsoleExists) {
  const QDir help(test::sourceDir() + QStringLiteral("/help"));
  for (const qint32 id : {ContextIDs::kMainWindow, ContextIDs::kAppSettings, ContextIDs::kAddOnManager,
                          ContextIDs::kLoadConfiguration, ContextIDs::kAuthenticate, ContextIDs::kDomainConfig})
    EXPECT_TRUE(help.exists(QStringLiteral("topic-%1.html").arg(id))) << id;
  EXPECT_TRUE(help.exists(QStringLiteral("index.html")));
}

TEST(Help, F1OpensTheTopicOfTheFocusedWindow) {
  test::ensureApplication();
  ContextIDs::InitHelp(test::sourceDir() + QStringLiteral("/help"));
  QStringList opened;
  platform::shell::setOpener([&](const QUrl& url) {
    opened << QFileInfo(url.toLocalFile()).fileName();
    return true;
  });
  const struct {
    qint32 context;
    const char* page;
  } cases[] = {{400, "topic-400.html"}, {410, "topic-410.html"}, {720, "index.html"}, {0, nullptr}};
  for (const auto& c : cases) {
    opened.clear();
    QDialog window;
    ContextIDs::SetHelpContext(window, c.context);
    auto* field = new QLineEdit(&window);
    window.show();
    field->setFocus();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(field, &f1);
    EXPECT_EQ(opened, c.page ? QStringList{QString::fromLatin1(c.page)} : QStringList{}) << c.context;
  }
  opened.clear();
  ContextIDs::ShowHelpContents();
  EXPECT_EQ(opened, QStringList{QStringLiteral("topic-10.html")});
  platform::shell::setOpener({});

  ContextIDs::InitHelp(QTemporaryDir().path());   // a folder without pages: nothing opens, nothing fails
  ContextIDs::ShowHelpTopic(400);
}

}  // namespace
