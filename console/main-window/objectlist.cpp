// The object list's selection, the status-bar texts, the busy pointer and
// animation, and the frame every listing runs in.
#include "console/main-window/frmmain.h"

#include "console/main-window/busyanimation.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QItemSelectionModel>
#include <QLabel>
#include <QTreeView>

namespace {

// Prefers the current row, but only while it is selected, since deselecting a row can leave it
// current. With rows 2 and 5 selected and 5 current the result is 5; once 5 is deselected it is 2.
// Without a selection it is -1.
int selectedRow(const QTreeView* view) {
  const QItemSelectionModel* selection = view->selectionModel();
  if (!selection) return -1;
  const QModelIndex current = view->currentIndex();
  if (current.isValid() && selection->isRowSelected(current.row(), {})) return current.row();
  const QModelIndexList rows = selection->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

}  // namespace

// An empty text stands for no selection, and the commands that edit an object test for it.
QString frmMain::GetSelectedItemText() const {
  const int row = selectedRow(lstViewNet);
  return row < 0 || row >= lstViewNetItems->count() ? QString() : lstViewNetItems->item(row).text;
}

QString frmMain::GetSelectedItemKey() const {
  const int row = selectedRow(lstViewNet);
  return row < 0 || row >= lstViewNetItems->count() ? QString() : lstViewNetItems->item(row).key;
}

int frmMain::GetSelectedItemIcon() const {
  const int row = selectedRow(lstViewNet);
  return row < 0 || row >= lstViewNetItems->count() ? 0 : lstViewNetItems->item(row).smallIcon;
}

int frmMain::selectedCount() const { return int(lstViewNet->selectionModel()->selectedRows().size()); }

// Rows come in the selection model's order, not necessarily ascending, and the numbers hold only
// until the next add, removal or sort.
QList<int> frmMain::selectedRows() const {
  QList<int> rows;
  for (const QModelIndex& index : lstViewNet->selectionModel()->selectedRows()) rows << index.row();
  return rows;
}

void frmMain::selectItem(int row, bool select) {
  if (row < 0 || row >= lstViewNetItems->count()) return;
  const QModelIndex index = lstViewNetItems->index(row, 0);
  const auto flags = QItemSelectionModel::Rows | (select ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
  // Selecting also makes the row current, so GetSelectedItemText and its siblings report it. The
  // flags do not clear earlier rows; callers wanting a sole selection call clearSelection first.
  if (select) lstViewNet->selectionModel()->setCurrentIndex(index, flags);
  else lstViewNet->selectionModel()->select(index, flags);
}

void frmMain::clearSelection() { lstViewNet->selectionModel()->clearSelection(); }

bool frmMain::MultiSelect() const { return lstViewNet->selectionMode() == QAbstractItemView::ExtendedSelection; }

void frmMain::setMultiSelect(bool on) {
  lstViewNet->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void frmMain::SetStatusText(const QString& text, bool force) {
  // While ViewType is 256 only forced texts get through, so the messages of listings and directory
  // sheets are dropped there.
  if (!force && ViewType == 256) return;
  panels_[0]->setText(text);
  panels_[0]->setToolTip(text);
}

void frmMain::SetStatusCount(const QString& text) { panels_[1]->setText(text); }

void frmMain::ShowMainHourglass() {
  setCursor(Qt::WaitCursor);
  lstViewNet->setCursor(Qt::WaitCursor);
}

// Calls are not counted: one hide ends the busy pointer however many times it was shown.
void frmMain::HideMainHourglass() {
  unsetCursor();
  lstViewNet->unsetCursor();
}

void frmMain::ShowBusyAnimation() {
  // The limit is in twips: at 15 twips to the pixel, a list under 60 pixels high gets neither the
  // animation nor the busy pointer from here.
  if (lstViewNet->height() * kTwipsPerPixel < 900) return;
  ShowMainHourglass();
  const QRect list = lstViewNet->geometry();
  aniBusy->move(list.center() - QPoint(aniBusy->width() / 2, aniBusy->height() / 2));
  aniBusy->show();
  aniBusy->raise();
  aniBusy->Open(QStringLiteral("findcomp.avi"));
}

void frmMain::HideBusyAnimation() {
  if (lstViewNet->height() * kTwipsPerPixel < 900) return;
  aniBusy->hide();
  aniBusy->Close();
  HideMainHourglass();
}

// Handlers run inside this call, so the selection and the list may be different when it returns.
void frmMain::DoEvents() {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  lastEvents_ = QDateTime::currentMSecsSinceEpoch();
}

void frmMain::doEventsPeriodically() {
  // Cheap enough for a tight loop: events are handled only once 15 ms have passed since the last
  // DoEvents.
  if (QDateTime::currentMSecsSinceEpoch() - lastEvents_ >= 15) DoEvents();
}

void frmMain::hideListForListing() {
  lstViewNet->setVisible(false);
  lstViewNetItems->beginFill();
}

void frmMain::showListAfterListing() {
  lstViewNetItems->endFill();
  lstViewNet->setVisible(true);
}

// The status text is painted first, then the list is hidden and put into fill mode, and the
// animation comes last, over the place the list left. A listing must close with endListing, or the
// list stays hidden and the model reports no rows.
void frmMain::beginListing(const QString& statusText) {
  SetStatusText(statusText, false);
  DoEvents();
  hideListForListing();
  DoEvents();
  ShowBusyAnimation();
  DoEvents();
}

void frmMain::endListing(const QString& countText) {
  showListAfterListing();
  HideBusyAnimation();
  DoEvents();
  SetStatusText(QString(), false);
  SetStatusCount(countText);
}
