/*
 * Shows compiled help pages beside a contents tree, a keyword index and a full-text search.
 * create() registers the collection in a private working copy and hands the ready engine to the
 * window. Links from the three tabs meet in showUrl, which finds the page in the engine and gives
 * it to the page view. The view's sourceChanged signal then selects the matching contents entry,
 * so Back, Forward and links inside a page keep the tree in step too.
 */
#include "console/core/helpwindow.h"

#include "console/core/formbuilder.h"
#include "console/core/themedicons.h"
#include "platform/shell/shell.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// A page view that reads the collection's pages, pictures and style sheet
// from the help engine and leaves other addresses to the desktop.
class HelpPage : public QTextBrowser {
public:
  HelpPage(QHelpEngine& engine, QWidget* parent) : QTextBrowser(parent), engine_(engine) {
    // The view must not follow links by itself: each click arrives through anchorClicked, where
    // help addresses are shown here and others go to the shell.
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
      if (url.scheme() == QLatin1String("qthelp")) setSource(url);
      else platform::shell::ShellExecute(url.toString());
    });
  }

  // The view asks here for pages as well as for the pictures and style sheets they name, so all of
  // them come out of the engine.
  QVariant loadResource(int type, const QUrl& name) override {
    if (name.scheme() == QLatin1String("qthelp")) return engine_.fileData(name);
    return QTextBrowser::loadResource(type, name);
  }

private:
  QHelpEngine& engine_;
};

}  // namespace

// The caller owns the window, which has no parent at first. The temporary folder must be usable
// because registering the documentation writes to the collection file placed in it.
HelpWindow* HelpWindow::create(const QString& collection, const QString& pagesFolder) {
  auto workFolder = std::make_unique<QTemporaryDir>();
  if (!workFolder->isValid() || !QFileInfo::exists(collection)) return nullptr;
  auto* engine = new QHelpEngine(workFolder->filePath(QStringLiteral("corvan.qhc")));
  engine->setUsesFilterEngine(true);
  // Must come before the set-up: a read-only engine cannot register documentation.
  engine->setReadOnly(false);
  // Set up, registered, and set up again: the second set-up builds the contents and the index.
  if (!engine->setupData() || !engine->registerDocumentation(collection) || !engine->setupData()) {
    // The engine goes first, while the temporary folder holding its file still exists; workFolder
    // removes that folder on return.
    delete engine;
    return nullptr;
  }
  return new HelpWindow(std::move(workFolder), engine, pagesFolder);
}

HelpWindow::HelpWindow(std::unique_ptr<QTemporaryDir> workFolder, QHelpEngine* engine, QString pagesFolder)
    : workFolder_(std::move(workFolder)), engine_(engine), pagesFolder_(std::move(pagesFolder)) {
  // From here the window owns the engine, together with the widgets buildWindow takes from it.
  engine_->setParent(this);
  const QStringList names = engine_->registeredDocumentations();
  // create() registers a single collection in a fresh file, so the first name is that
  // collection's. pageUrl needs it.
  namespace_ = names.isEmpty() ? QString() : names.first();
  buildWindow();
  // Indexing runs in the background, so a search made soon after opening may find less than a
  // later one.
  engine_->searchEngine()->scheduleIndexDocumentation();
}

// Background work is cancelled while the working folder still exists; workFolder_ removes it right
// after this body.
HelpWindow::~HelpWindow() {
  engine_->searchEngine()->cancelIndexing();
  engine_->searchEngine()->cancelSearching();
}

void HelpWindow::buildWindow() {
  setObjectName(QStringLiteral("helpWindow"));
  setWindowTitle(QStringLiteral("Corvana Help"));
  setAccessibleName(QStringLiteral("Corvana Help"));
  resize(900, 640);

  // Created before the toolbar and the signal connections, which use page_.
  page_ = new HelpPage(*engine_, this);
  page_->setObjectName(QStringLiteral("helpPage"));
  page_->setAccessibleName(QStringLiteral("Help page"));

  navigation_ = new QTabWidget(this);
  navigation_->setObjectName(QStringLiteral("helpNavigation"));
  QHelpContentWidget* contents = engine_->contentWidget();
  contents->setObjectName(QStringLiteral("helpContents"));
  contents->setAccessibleName(QStringLiteral("Contents"));
  connect(contents, &QHelpContentWidget::linkActivated, this, &HelpWindow::showUrl);
  // The contents open on their sections and follow the page shown.
  connect(engine_->contentModel(), &QHelpContentModel::contentsCreated, this, [this, contents] {
    contents->expandToDepth(0);
    showInContents();
  });
  navigation_->addTab(contents, QStringLiteral("&Contents"));
  navigation_->addTab(buildIndexTab(), QStringLiteral("&Index"));
  navigation_->addTab(buildSearchTab(), QStringLiteral("&Search"));

  auto* bar = new QToolBar(this);
  bar->setObjectName(QStringLiteral("helpToolbar"));
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  // Adds one toolbar button with its name, icon, shortcut and slot. The action is returned for the
  // callers that also switch it on and off.
  const auto action = [&](const char* name, const QString& text, const char* icon, QKeySequence key, auto slot) {
    QAction* a = bar->addAction(themedicons::themed(QString::fromLatin1(icon)), text);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcut(key);
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  QAction* back = action("helpBack", QStringLiteral("Back"), "go-previous", QKeySequence::Back, [this] { page_->backward(); });
  QAction* forward =
      action("helpForward", QStringLiteral("Forward"), "go-next", QKeySequence::Forward, [this] { page_->forward(); });
  action("helpHome", QStringLiteral("Contents"), "go-home", QKeySequence(Qt::ALT | Qt::Key_Home),
         [this] { showPage(QStringLiteral("index.html")); });
  action("helpOpenInBrowser", QStringLiteral("Open in Browser"), "internet-web-browser|applications-internet", QKeySequence(),
         [this] { openInBrowser(); });
  // No history exists yet, and the two signals report changes only, so the starting state is set
  // by hand.
  back->setEnabled(false);
  forward->setEnabled(false);
  connect(page_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
  connect(page_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
  connect(page_, &QTextBrowser::sourceChanged, this, &HelpWindow::showInContents);

  auto* split = new QSplitter(this);
  split->addWidget(navigation_);
  split->addWidget(page_);
  // The page takes the extra width when the window grows. The starting widths 260 and 640 add up
  // to the window's 900.
  split->setStretchFactor(1, 3);
  split->setSizes({260, 640});
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(bar);
  layout->addWidget(split);
}

QWidget* HelpWindow::buildIndexTab() {
  auto* tab = new QWidget;
  indexFilter_ = form::text(tab, QStringLiteral("helpIndexFilter"), QStringLiteral("Look for"));
  QHelpIndexWidget* index = engine_->indexWidget();
  index->setObjectName(QStringLiteral("helpIndex"));
  index->setAccessibleName(QStringLiteral("Index"));
  connect(indexFilter_, &QLineEdit::textChanged, index, [index](const QString& text) { index->filterIndices(text); });
  // Enter in the filter field opens the current index entry without leaving the field.
  connect(indexFilter_, &QLineEdit::returnPressed, index, &QHelpIndexWidget::activateCurrentItem);
  connect(index, &QHelpIndexWidget::documentActivated, this, [this](const QHelpLink& link) { showUrl(link.url); });
  // A keyword that leads to several pages arrives here instead of in documentActivated; the first
  // page is shown without asking.
  connect(index, &QHelpIndexWidget::documentsActivated, this, [this](const QList<QHelpLink>& links) {
    if (!links.isEmpty()) showUrl(links.first().url);
  });
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(form::label(tab, QStringLiteral("&Look for:"), indexFilter_));
  layout->addWidget(indexFilter_);
  layout->addWidget(index);
  return tab;
}

QWidget* HelpWindow::buildSearchTab() {
  auto* tab = new QWidget;
  QHelpSearchEngine* search = engine_->searchEngine();
  QHelpSearchQueryWidget* query = search->queryWidget();
  query->setObjectName(QStringLiteral("helpSearchQuery"));
  QHelpSearchResultWidget* results = search->resultWidget();
  results->setObjectName(QStringLiteral("helpSearchResults"));
  results->setAccessibleName(QStringLiteral("Search results"));
  // The query widget only collects the input; the engine runs the search and fills its own result
  // widget.
  connect(query, &QHelpSearchQueryWidget::search, search, [search, query] { search->search(query->searchInput()); });
  connect(results, &QHelpSearchResultWidget::requestShowLink, this, &HelpWindow::showUrl);
  auto* layout = new QVBoxLayout(tab);
  layout->addWidget(query);
  layout->addWidget(results, 1);
  return tab;
}

QUrl HelpWindow::pageUrl(const QString& page) const {
  return QUrl(QStringLiteral("qthelp://%1/doc/%2").arg(namespace_, page));
}

void HelpWindow::showPage(const QString& page) {
  // A modal dialog blocks every window that is not its own: asked from one,
  // the help window becomes the dialog's (and closes with it).
  QWidget* modal = QApplication::activeModalWidget();
  // Qt::Window keeps it a separate window despite the parent. The dialog then owns it and destroys
  // it with itself, so a kept pointer may not outlive the dialog. setParent also hides the window,
  // which is why show() comes later.
  if (modal && modal != this && parentWidget() != modal) setParent(modal, Qt::Window);
  showUrl(pageUrl(page));
  show();
  raise();
  activateWindow();
}

void HelpWindow::showUrl(const QUrl& url) {
  QUrl bare = url;
  // The engine looks up files, so the fragment is taken off for the search and put back on the
  // result. A page it does not find is replaced by "index.html".
  bare.setFragment(QString());
  QUrl found = engine_->findFile(bare);
  if (found.isValid()) found.setFragment(url.fragment());
  page_->setSource(found.isValid() ? found : pageUrl(QStringLiteral("index.html")));
}

void HelpWindow::showInContents() {
  QHelpContentWidget* contents = engine_->contentWidget();
  QUrl shown = page_->source();
  // A link to a place within a page still selects that page's entry.
  shown.setFragment(QString());
  const QModelIndex entry = contents->indexOf(shown);
  // A page missing from the contents leaves the selection as it was. This also covers calls made
  // before the contents are built; contentsCreated calls again.
  if (!entry.isValid()) return;
  contents->setCurrentIndex(entry);
  contents->scrollTo(entry);   // opens the sections above it
}

QString HelpWindow::currentPage() const { return page_->source().fileName(); }

void HelpWindow::openInBrowser() {
  // Only the file name is kept, so the pages must lie directly in pagesFolder_. Without such a
  // file nothing happens.
  const QString file = QDir(pagesFolder_).filePath(currentPage());
  if (QFileInfo::exists(file)) platform::shell::ShellExecute(QFileInfo(file).absoluteFilePath());
}
