// The console's help window: the compiled help pages with their contents, an
// index and full-text search beside the page shown, Back, Forward, Contents
// and "Open in Browser" (the same page from the help folder in the desktop's
// browser). It keeps its working copy of the collection in a private
// temporary folder, so an installed, read-only help folder is enough.
#pragma once

#include <QUrl>
#include <QWidget>

#include <memory>

class QAction;
class QHelpEngine;
class QLineEdit;
class QTabWidget;
class QTemporaryDir;
class QTextBrowser;

class HelpWindow : public QWidget {
  Q_OBJECT

public:
  // The window over a compiled collection (.qch) whose pages are also files
  // of pagesFolder; null when the collection cannot be read.
  static HelpWindow* create(const QString& collection, const QString& pagesFolder);
  ~HelpWindow() override;

  // Shows a page of the collection ("topic-350.html") and brings the window up.
  void showPage(const QString& page);
  // The file name of the page shown.
  QString currentPage() const;
  QHelpEngine& engine() const { return *engine_; }

private:
  HelpWindow(std::unique_ptr<QTemporaryDir> workFolder, QHelpEngine* engine, QString pagesFolder);
  void buildWindow();
  QWidget* buildIndexTab();
  QWidget* buildSearchTab();
  void showUrl(const QUrl& url);
  // Selects the page shown in the contents, when they list it.
  void showInContents();
  void openInBrowser();
  QUrl pageUrl(const QString& page) const;

  std::unique_ptr<QTemporaryDir> workFolder_;
  QHelpEngine* engine_ = nullptr;
  QString namespace_;
  QString pagesFolder_;
  QTabWidget* navigation_ = nullptr;
  QTextBrowser* page_ = nullptr;
  QLineEdit* indexFilter_ = nullptr;
};
