// Help: the pages installed beside the program, the topic of each window, and
// F1 in the window that holds the focus; the help window over the compiled
// collection, with its contents, index, search and "Open in Browser".
#include "console/core/contextids.h"
#include "console/core/helpwindow.h"

#include "platform/shell/shell.h"
#include "testsupport/testsupport.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QAction>
#include <QElapsedTimer>
#include <QHelpContentItem>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpSearchEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

QString builtHelp() { return qEnvironmentVariable("CORVANA_BINARY_DIR") + QStringLiteral("/bin/help"); }

QString page(qint32 id) { return QStringLiteral("topic-%1.html").arg(id); }

// Shows the field's window and presses F1 in the field.
void pressF1In(QWidget* field) {
  field->window()->show();
  field->setFocus();
  QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(field, &f1);
}

// Waits (events running) until done() holds; false after timeoutMs.
template <typename Done>
bool waitFor(Done done, int timeoutMs = 30000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return done();
}

// Every number a window or the code opens has its page in the sources and in
// the compiled collection, and every link between the pages leads to a page.
TEST(Help, EveryTopicResolvesToAPage) {
  test::ensureApplication();
  const QDir help(test::sourceDir() + QStringLiteral("/help"));
  QList<qint32> ids{ContextIDs::kMainWindow, ContextIDs::kServices, ContextIDs::kAppSettings, ContextIDs::kAddOnManager,
                    ContextIDs::kLoadConfiguration, ContextIDs::kAuthenticate, ContextIDs::kDomainConfig};
  for (const ContextIDs::WindowTopic& t : ContextIDs::windowTopics()) ids << t.contextId;

  QTemporaryDir work;
  QHelpEngineCore engine(work.filePath(QStringLiteral("check.qhc")));
  engine.setReadOnly(false);
  ASSERT_TRUE(engine.setupData());
  ASSERT_TRUE(engine.registerDocumentation(builtHelp() + QStringLiteral("/corvan.qch")));
  const QString ns = engine.registeredDocumentations().value(0);
  for (const qint32 id : ids) {
    EXPECT_TRUE(help.exists(page(id))) << id;
    EXPECT_FALSE(engine.fileData(QUrl(QStringLiteral("qthelp://%1/doc/%2").arg(ns, page(id)))).isEmpty()) << id;
  }

  const QRegularExpression link(QStringLiteral("href=\"([^\"#:]+)[\"#]"));
  for (const QString& name : help.entryList({QStringLiteral("*.html")})) {
    QFile file(help.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    for (const QRegularExpressionMatch& m : link.globalMatch(text))
      EXPECT_TRUE(help.exists(m.captured(1))) << name.toStdString() << " -> " << m.captured(1).toStdString();
  }
  EXPECT_TRUE(help.exists(QStringLiteral("index.html")));
}

TEST(Help, WindowsWithoutANumberOfTheirOwnTakeTheOneOfTheirName) {
  test::ensureApplication();
  const struct {
    const char* name;
    qint32 set;
    qint32 expected;
  } cases[] = {{"frmUser", 0, 350}, {"frmChangePassword", 0, 350}, {"frmCustomViewManager", 0, 750},
               {"frmDeletionWarning", 0, 0}, {"frmDevices", 0, 0}, {"frmMain", 0, 0}, {"frmAppSettings", 400, 400}, {"frmUser", 410, 410}};
  for (const auto& c : cases) {
    QDialog window;
    window.setObjectName(QString::fromLatin1(c.name));
    ContextIDs::setHelpContext(window, c.set);
    EXPECT_EQ(ContextIDs::helpContext(window), c.expected) << c.name;
  }
}

// With the compiled collection, F1 opens the console's own help window at the
// window's topic and no browser is needed; the window's contents, index and
// search lead to the pages, and "Open in Browser" hands the page shown to the
// desktop.
TEST(Help, F1OpensTheTopicInTheHelpWindow) {
  test::ensureApplication();
  ContextIDs::InitHelp(builtHelp());
  QStringList opened;
  platform::shell::setOpener([&](const QUrl& url) {
    opened << QFileInfo(url.toLocalFile()).fileName();
    return true;
  });

  QDialog user;
  user.setObjectName(QStringLiteral("frmUser"));
  pressF1In(new QLineEdit(&user));

  HelpWindow* window = ContextIDs::openHelpWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->currentPage(), QStringLiteral("topic-350.html"));
  EXPECT_TRUE(window->findChild<QTextBrowser*>(QStringLiteral("helpPage"))->toPlainText().contains(QStringLiteral("User Administration")));
  EXPECT_TRUE(opened.isEmpty());

  window->findChild<QAction*>(QStringLiteral("helpOpenInBrowser"))->trigger();
  EXPECT_EQ(opened, QStringList{QStringLiteral("topic-350.html")});

  // Contents: the sections of the contents page, each leading to its topics.
  QHelpContentModel* contents = window->engine().contentModel();
  ASSERT_TRUE(waitFor([&] { return !contents->isCreatingContents() && contents->rowCount() > 0; }));
  const QModelIndex root = contents->index(0, 0);
  EXPECT_EQ(contents->rowCount(root), 5);
  // They open on their sections, with the page shown selected.
  QHelpContentWidget* tree = window->engine().contentWidget();
  EXPECT_TRUE(tree->isExpanded(tree->model()->index(0, 0)));
  ASSERT_TRUE(tree->currentIndex().isValid());
  EXPECT_EQ(contents->contentItemAt(tree->currentIndex())->url().fileName(), QStringLiteral("topic-350.html"));
  window->engine().contentWidget()->linkActivated(contents->contentItemAt(contents->index(0, 0, contents->index(1, 0, root)))->url());
  EXPECT_EQ(window->currentPage(), QStringLiteral("topic-350.html"));

  // Index: a keyword of a page leads to it.
  auto* filter = window->findChild<QLineEdit*>(QStringLiteral("helpIndexFilter"));
  QHelpIndexWidget* index = window->engine().indexWidget();
  ASSERT_TRUE(waitFor([&] { return index->model()->rowCount() > 0; }));
  filter->setText(QStringLiteral("lockout"));
  ASSERT_GT(index->model()->rowCount(), 0);
  index->setCurrentIndex(index->model()->index(0, 0));
  index->activateCurrentItem();
  EXPECT_EQ(window->currentPage(), QStringLiteral("topic-420.html"));

  // Search: the full text of every page, once the index is built.
  QHelpSearchEngine* search = window->engine().searchEngine();
  bool searched = false;
  QObject::connect(search, &QHelpSearchEngine::searchingFinished, window, [&] { searched = true; });
  QStringList found;
  ASSERT_TRUE(waitFor([&] {
    searched = false;
    search->search(QStringLiteral("retention"));
    if (!waitFor([&] { return searched; })) return false;
    found.clear();
    for (const QHelpSearchResult& r : search->searchResults(0, search->searchResultCount())) found << r.url().fileName();
    return !found.isEmpty();
  }));
  EXPECT_TRUE(found.contains(QStringLiteral("topic-710.html"))) << found.join(u',').toStdString();

  platform::shell::setOpener({});
  ContextIDs::CloseHelp();
}

// A modal dialog blocks every other window: help asked from one belongs to
// it, so that it can be used, and closes with it.
TEST(Help, HelpAskedFromAModalDialogBelongsToIt) {
  test::ensureApplication();
  ContextIDs::InitHelp(builtHelp());
  {
    QDialog group;
    group.setObjectName(QStringLiteral("frmGroup"));
    group.setWindowModality(Qt::ApplicationModal);
    pressF1In(new QLineEdit(&group));
    HelpWindow* help = ContextIDs::openHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->parentWidget(), &group);
    EXPECT_TRUE(help->isWindow() && help->isVisible());
    EXPECT_EQ(help->currentPage(), QStringLiteral("topic-370.html"));
  }
  EXPECT_EQ(ContextIDs::openHelpWindow(), nullptr);
}

// Without the compiled collection a topic opens in the desktop's browser.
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
  } cases[] = {{400, "topic-400.html"}, {410, "topic-410.html"}, {999, "index.html"}, {0, nullptr}};
  for (const auto& c : cases) {
    opened.clear();
    QDialog window;
    ContextIDs::setHelpContext(window, c.context);
    pressF1In(new QLineEdit(&window));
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
