// The main window as its user left it: its place and size, the tree's share
// beside the list, and the object list's columns (their widths by the column
// widths rule unless the user gave that set of columns others, their order,
// the last one taking the rest of the width, and the sort shown).
#include "console/main-window/frmmain.h"

#include "console/main-window/windowlayout.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTimer>
#include <QSplitter>
#include <QTreeView>
#include <QTreeWidget>

void frmMain::placeWindow() {
  layout_ = std::make_unique<windowlayout::Memory>();
  if (!layout_->windowGeometry.isEmpty() && restoreGeometry(QByteArray::fromBase64(layout_->windowGeometry.toLatin1())))
    return;
  // 11220 x 7515 twips, centred on the screen; on a large screen two thirds
  // of it, so that the lists show more than a few lines.
  QSize size(11220 / kTwipsPerPixel, 7515 / kTwipsPerPixel);
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) {
    resize(size);
    return;
  }
  const QRect available = screen->availableGeometry();
  size = size.expandedTo(available.size() * 2 / 3).boundedTo(available.size());
  resize(size);
  move(available.center() - rect().center());
}

void frmMain::rememberWindowLayout() {
  layoutSave_->stop();
  layout_->windowGeometry = QString::fromLatin1(saveGeometry().toBase64());
  layout_->save();
}

void frmMain::layoutChangedByUser() { layoutSave_->start(); }

QStringList frmMain::columnKeys() const {
  QStringList keys;
  for (const ColumnHeader& c : lstViewNetItems->columns()) keys << c.key;
  return keys;
}

void frmMain::applyColumns() {
  if (lstViewNetItems->filling()) return;  // the header follows when the listing ends
  QHeaderView* header = lstViewNet->header();
  applyingColumns_ = true;
  // Back to the columns' own order before the widths and order of this set.
  for (int column = 0; column < header->count(); ++column)
    if (header->visualIndex(column) != column) header->moveSection(header->visualIndex(column), column);
  if (lstViewNetItems->view() == ListViewMode::Report) {
    const auto& columns = lstViewNetItems->columns();
    const std::optional<windowlayout::Columns> remembered = layout_->columns(columnKeys());
    for (int place = 0; remembered && place < int(remembered->order.size()) && place < header->count(); ++place)
      header->moveSection(header->visualIndex(remembered->order[place]), place);
    for (int column = 0; column < int(columns.size()) && column < header->count(); ++column)
      header->resizeSection(column, remembered ? remembered->widths[column] : columns[size_t(column)].widthTwips / kTwipsPerPixel);
  }
  applyingColumns_ = false;
  showSortIndicator();
}

void frmMain::columnResizedByUser(int column) {
  const QHeaderView* header = lstViewNet->header();
  if (applyingColumns_ || lstViewNetItems->filling() || lstViewNetItems->view() != ListViewMode::Report) return;
  const int columns = int(lstViewNetItems->columns().size());
  if (columns != header->count()) return;
  // The last column takes whatever width is left: its width is the window's, not the user's.
  if (column >= 0 && header->visualIndex(column) == columns - 1) return;
  windowlayout::Columns remembered;
  for (int c = 0; c < columns; ++c) remembered.widths << header->sectionSize(c);
  for (int place = 0; place < columns; ++place) remembered.order << header->logicalIndex(place);
  layout_->rememberColumns(columnKeys(), remembered);
  layoutChangedByUser();
}

void frmMain::showSortIndicator() {
  QHeaderView* header = lstViewNet->header();
  const bool shown = lstViewNetItems->sorted() && lstViewNetItems->sortKey() < header->count();
  header->setSortIndicatorShown(shown);
  if (shown) header->setSortIndicator(lstViewNetItems->sortKey(), lstViewNetItems->sortOrder());
}

void frmMain::TurnOnTreeView() {
  tvMain->setEnabled(true);
  tvMain->setVisible(true);
  const int width = splLists->width() - splLists->handleWidth();
  const int tree = int(width * layout_->treeShare);
  splLists->setSizes({tree, width - tree});
}

void frmMain::TurnOffTreeView() {
  tvMain->setEnabled(false);
  tvMain->setVisible(false);
}
