// The log viewer's window: its controls and layout, the opening of a log,
// the scroll bar, the reading order, sorting, the status bar and closing.
// Pages are read in logpages.cpp, filters in logfiltering.cpp, the actions
// in logactions.cpp.
#include "console/logs-reports-ui/frmlogview.h"

#include "console/logs-reports-ui/eventlist.h"
#include "platform/com/error.h"
#include "platform/ui/ui.h"
#include "console/core/consolecontext.h"
#include "console/core/formbuilder.h"
#include "console/core/ostests.h"
#include "console/core/shellhelpers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace com = platform::com;

namespace {

// Twips to pixels at the classic 15 twips a pixel.
constexpr int px(int twips) { return twips / 15; }

// In twips: 10845 / 15 and 7785 / 15 make the smallest window, and its opening size, 723 by 519
// pixels.
constexpr int kMinWidth = 10845, kMinHeight = 7785;
constexpr qint32 kElementArraySize = 40;
// Shares of the list's visible width for its first five columns, applied in resizeEvent. They add
// up to about 0.982, so a narrow strip stays free at the right edge.
constexpr double kColumnShares[] = {0.21926, 0.15943, 0.18937, 0.08508, 0.32886};

// Indexed by log type minus one, so type 3 is "Security". kCaptions in SetWindowCaption keeps the
// same order, and the two must change together.
const char* const kLogNames[] = {"Application", "System", "Security", "DNS Server", "Directory Service", "File Replication Service"};
// These are both the object names of the status bar labels and the keys that setPanel and
// panelText look them up by. A key that is not listed here finds no label and is passed over
// without a message.
const char* const kPanels[] = {"Computer", "LogType", "RecordNum", "LogSize"};

// The button shows a picture only, so the tip also serves as its accessible name. Its size comes
// to 29 by 28 pixels.
QToolButton* pictureButton(QWidget* parent, const QString& name, QStyle::StandardPixmap picture, const QString& tip) {
  auto* b = new QToolButton(parent);
  b->setObjectName(name);
  b->setIcon(QApplication::style()->standardIcon(picture));
  b->setToolTip(tip);
  b->setAccessibleName(tip);
  b->setFixedSize(px(435), px(420));
  return b;
}

}  // namespace

QString frmLogView::logName(qint32 logType) {
  return logType >= 1 && logType <= 6 ? QString::fromLatin1(kLogNames[logType - 1]) : QString();
}

// An accepted close deletes the window, so it must be created with new. Qt::Window keeps it a
// window of its own even when it has a parent. When the reader cannot be created, reader_ stays
// null and InitForm tests for that before it uses it.
frmLogView::frmLogView(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmLogView"));
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Window);
  buildControls();
  try {
    reader_ = LogReader::create();
  } catch (const com::Error&) {
    // Without its reader program the window opens nothing: InitForm says so.
  }
}

// The log is closed only when a data source was set and a reader exists. Errors must be caught
// here, because an exception leaving a destructor ends the program.
frmLogView::~frmLogView() {
  closing_ = true;
  try {
    if ((ldsDataSource == 1 || ldsDataSource == 2) && !reader_.isNull()) reader_.CloseLog();
  } catch (const com::Error&) {
    // The reader program has gone; it has nothing left to close.
  }
  // Comes last, since CloseLog above still needs the object.
  reader_.release();
}

// Runs once, from the constructor, and must come before anything that touches a control: the
// pointers are null until then.
void frmLogView::buildControls() {
  fraEvents = form::frame(this, QStringLiteral("fraEvents"), QStringLiteral("&Event Log Records:"));
  model_ = new EventListModel(this);
  lvEvents = new QTreeView(fraEvents);
  lvEvents->setObjectName(QStringLiteral("lvEvents"));
  lvEvents->setAccessibleName(QStringLiteral("Event Log Records"));
  lvEvents->setModel(model_);
  lvEvents->setRootIsDecorated(false);
  lvEvents->setUniformRowHeights(true);
  lvEvents->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvEvents->setSelectionMode(QAbstractItemView::SingleSelection);
  lvEvents->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The list's own scroll bar stays hidden because vsSeeker moves through the whole log, while the
  // list holds just the rows fetched for one page.
  lvEvents->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  lvEvents->header()->setSectionsClickable(true);
  lvEvents->header()->setStretchLastSection(false);
  lvEvents->setMinimumHeight(px(3000));
  // Qt counts header sections from 0 and the handler counts columns from 1, so a click on the
  // second heading arrives as column 2.
  connect(lvEvents->header(), &QHeaderView::sectionClicked, this, [this](int column) { lvEvents_ColumnClick(column + 1); });
  // The selection model exists only once setModel has been called, so this connection has to stay
  // below it. The row is invalid when the current row goes away, and the description then keeps
  // its text.
  connect(lvEvents->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& current) { if (current.isValid()) lvEvents_ItemClick(current.row()); });
  vsSeeker = new QScrollBar(Qt::Vertical, fraEvents);
  vsSeeker->setObjectName(QStringLiteral("vsSeeker"));
  vsSeeker->setAccessibleName(QStringLiteral("Page through the log"));
  vsSeeker->setPageStep(1);
  // valueChanged also fires when code moves the bar, not just the user. Code that sets the value
  // without wanting a fetch must hold blnBusy, as setScrollRange does.
  connect(vsSeeker, &QScrollBar::valueChanged, this, &frmLogView::vsSeeker_Change);
  lblScanning = new QLabel(fraEvents);
  lblScanning->setObjectName(QStringLiteral("lblScanning"));
  lblScanning->setAlignment(Qt::AlignCenter);
  lblScanning->setVisible(false);
  auto* eventsLayout = new QHBoxLayout(fraEvents);
  auto* listColumn = new QVBoxLayout;
  listColumn->addWidget(lvEvents);
  listColumn->addWidget(lblScanning);
  eventsLayout->addLayout(listColumn, 1);
  eventsLayout->addWidget(vsSeeker);

  fraDescription = form::frame(this, QStringLiteral("fraDescription"), QStringLiteral("&Description:"));
  txtDescription = new QPlainTextEdit(fraDescription);
  txtDescription->setObjectName(QStringLiteral("txtDescription"));
  txtDescription->setAccessibleName(QStringLiteral("Description"));
  txtDescription->setReadOnly(true);
  (new QVBoxLayout(fraDescription))->addWidget(txtDescription);

  auto* fraChronology = form::frame(this, QStringLiteral("fraChronology"), QStringLiteral("Chronological Order:"));
  optChronology[0] = form::option(fraChronology, QStringLiteral("optChronology"), 0, QStringLiteral("&Oldest -> Newest"));
  optChronology[1] = form::option(fraChronology, QStringLiteral("optChronology"), 1, QStringLiteral("&Newest -> Oldest"));
  auto* chronologyLayout = new QHBoxLayout(fraChronology);
  for (int i = 0; i < 2; ++i) {
    chronologyLayout->addWidget(optChronology[i]);
    // clicked comes from a click and not from setChecked, so setUpReader can show the order
    // without reopening the log. A click on the option already chosen does arrive, and it reopens
    // the log.
    connect(optChronology[i], &QRadioButton::clicked, this, [this, i] { optChronology_Click(i); });
  }

  auto* fraOtherActions = form::frame(this, QStringLiteral("fraOtherActions"), QStringLiteral("Other &Actions:"));
  cmbOtherActions = new QComboBox(fraOtherActions);
  cmbOtherActions->setObjectName(QStringLiteral("cmbOtherActions"));
  cmbOtherActions->setAccessibleName(QStringLiteral("Other Actions"));
  cmdGo = form::button(fraOtherActions, QStringLiteral("cmdGo"), QStringLiteral("&Go!"));
  cmdClipboard = pictureButton(fraOtherActions, QStringLiteral("cmdClipboard"), QStyle::SP_FileDialogDetailedView,
                               QStringLiteral("Copy Selected Event To Clipboard"));
  cmdRefresh = pictureButton(fraOtherActions, QStringLiteral("cmdRefresh"), QStyle::SP_BrowserReload, QStringLiteral("Refresh"));
  cmdPrint = pictureButton(fraOtherActions, QStringLiteral("cmdPrint"), QStyle::SP_FileDialogContentsView,
                           QStringLiteral("Print Filtered Items"));
  // A new window has no filtered records to print yet.
  cmdPrint->setEnabled(false);
  connect(cmdGo, &QPushButton::clicked, this, &frmLogView::cmdGo_Click);
  connect(cmdClipboard, &QToolButton::clicked, this, &frmLogView::cmdClipboard_Click);
  connect(cmdRefresh, &QToolButton::clicked, this, &frmLogView::cmdRefresh_Click);
  connect(cmdPrint, &QToolButton::clicked, this, &frmLogView::cmdPrint_Click);
  auto* actionsLayout = new QVBoxLayout(fraOtherActions);
  auto* goRow = new QHBoxLayout;
  goRow->addWidget(cmbOtherActions, 1);
  goRow->addWidget(cmdGo);
  auto* pictureRow = new QHBoxLayout;
  pictureRow->addWidget(cmdClipboard);
  pictureRow->addWidget(cmdRefresh);
  pictureRow->addWidget(cmdPrint);
  pictureRow->addStretch(1);
  actionsLayout->addLayout(goRow);
  actionsLayout->addLayout(pictureRow);

  auto* rightColumn = new QVBoxLayout;
  rightColumn->addWidget(fraChronology);
  rightColumn->addWidget(fraOtherActions);
  rightColumn->addStretch(1);
  auto* middle = new QHBoxLayout;
  middle->addWidget(fraDescription, 1);
  middle->addLayout(rightColumn);

  lblEventLogAd = new QLabel(this);
  lblEventLogAd->setObjectName(QStringLiteral("lblEventLogAd"));
  // The "#" only makes the text a link. The address opened is read from the settings in
  // lblEventLogAd_Click.
  lblEventLogAd->setText(QStringLiteral("<a href=\"#\">Read about event log management from the maker of Corvana</a>"));
  lblEventLogAd->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  lblEventLogAd->setCursor(Qt::PointingHandCursor);
  connect(lblEventLogAd, &QLabel::linkActivated, this, [this] { lblEventLogAd_Click(); });
  prgEventLoad = new QProgressBar(this);
  prgEventLoad->setObjectName(QStringLiteral("prgEventLoad"));
  prgEventLoad->setAccessibleName(QStringLiteral("Search progress"));
  prgEventLoad->setRange(0, 100);
  prgEventLoad->setVisible(false);
  cmdClose = form::button(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
  cmdClose->setDefault(true);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblEventLogAd, 1);
  bottom->addWidget(cmdClose);

  stbInfo = new QStatusBar(this);
  stbInfo->setObjectName(QStringLiteral("stbInfo"));
  stbInfo->setSizeGripEnabled(true);
  for (const char* key : kPanels) {
    auto* panel = new QLabel(stbInfo);
    panel->setObjectName(QString::fromLatin1(key));
    panel->setAccessibleName(QString::fromLatin1(key));
    stbInfo->addWidget(panel, QLatin1String(key) == QLatin1String("LogSize") ? 1 : 0);
  }
  // As a permanent widget the bar sits at the right end and is not covered by temporary status
  // messages.
  stbInfo->addPermanentWidget(prgEventLoad);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fraEvents);
  layout->addLayout(middle, 1);
  layout->addLayout(bottom);
  layout->addWidget(stbInfo);
  setMinimumSize(px(kMinWidth), px(kMinHeight));
  resize(px(kMinWidth), px(kMinHeight));
}

void frmLogView::setPanel(const QString& key, const QString& text) {
  if (auto* panel = stbInfo->findChild<QLabel*>(key)) panel->setText(text);
}

QString frmLogView::panelText(const QString& key) const {
  const auto* panel = stbInfo->findChild<QLabel*>(key);
  return panel ? panel->text() : QString();
}

// A live log gets six actions and a saved file only the last two. "Apply a Filter" is therefore
// entry 4 in one list and entry 0 in the other, so an index alone does not identify an action.
void frmLogView::fillActions(bool liveLog) {
  if (cmbOtherActions->count() > 0) return;   // a reopening keeps the list and its choice
  if (liveLog)
    cmbOtherActions->addItems({QStringLiteral("Adjust Log Settings"), QStringLiteral("Adjust Audit Policy"), QStringLiteral("Clear This Log"),
                               QStringLiteral("Save This Log")});
  cmbOtherActions->addItems({QStringLiteral("Apply a Filter"), QStringLiteral("Remove a Filter")});
  cmbOtherActions->setCurrentIndex(0);
}

// Hands the window's choices to the reader before OpenLog. It reads ltCurrentLogType,
// blnSeekMostRecent and ldsDataSource, so these must be set first.
void frmLogView::setUpReader() {
  reader_.setLogType(ltCurrentLogType);
  reader_.setLookupDescription(true);
  reader_.setElementArraySize(kElementArraySize);
  blnBusy = true;
  reader_.setSeekMostRecent(blnSeekMostRecent);
  optChronology[blnSeekMostRecent ? 1 : 0]->setChecked(true);
  blnBusy = false;
  reader_.setRemoveCRLF(false);
  reader_.setRecordAccountInfo(true);
  reader_.setReadingBackup(ldsDataSource == 2);
}

// The combined heading is for logs read from a newer machine or an EVTX file, as openLog finds out
// after opening. Log type 3, Security, keeps the plain heading even then.
void frmLogView::setCategoryHeading(bool channelColumns) {
  model_->setCategoryHeading(channelColumns && ltCurrentLogType != 3 ? QStringLiteral("Cat:Keyword:Opcode") : QStringLiteral("Category"));
}

// Serves the first opening and each reopening after a change of order, so it first drops the old
// scroll range and filtered records. The source is stored before openLog runs, because setUpReader
// and SetWindowCaption read it from the member. A null reader is caught before openLog can use it.
bool frmLogView::InitForm(qint32 DataSource, const QString& PDCName, frmLogView* frmLog) {
  // Declared first so that it covers the whole opening: a close arriving meanwhile only hides the
  // window, and the real close follows when this object goes.
  Working working(*this);
  range_ = {};
  filtered_.clear();
  filtered_.reserve(500);
  ldsDataSource = DataSource;
  PDCName_ = PDCName;
  frmLog_ = frmLog;
  if (reader_.isNull() || !openLog(DataSource)) {
    // The window still opens for the log asked for: it says so instead of
    // standing empty without a word.
    showRecords(false, QStringLiteral("The event log could not be opened."));
    return false;
  }
  return true;
}

// Both branches go the same way: server name, reader settings, caption, open, heading. The scroll
// range, status bar and first page follow. A refused opening, an unknown source and a com::Error
// all end as false, which InitForm turns into the message in the window.
bool frmLogView::openLog(qint32 DataSource) {
  try {
    if (DataSource == 1) {
      fillActions(true);
      // SRV1 becomes \\SRV1, while a name that already starts with two backslashes is passed on
      // unchanged.
      reader_.setServerName(strComputerName.startsWith(QLatin1String("\\\\")) ? strComputerName
                                                                              : QStringLiteral("\\\\") + strComputerName);
      setUpReader();
      SetWindowCaption();
      if (!reader_.OpenLog()) return false;
      setCategoryHeading(reader_.RemoteMachineVista());
    } else if (DataSource == 2) {
      fillActions(false);
      // Clears the name that an earlier opening of the file left in the reader further down.
      reader_.setServerName(QString());
      setUpReader();
      reader_.setEVTFileName(strLogPath);
      SetWindowCaption();
      if (!reader_.OpenLog()) return false;
      if (modMain::IsLocalVista() && !reader_.IsEVTX()) optChronology[1]->setEnabled(false);
      setCategoryHeading(reader_.IsEVTX());
      // A saved file does not say up front whose log it is, so the computer's name is taken from
      // its first record. This must happen before InitializeStatusBar, which shows
      // strComputerName.
      ReaderRecord first;
      reader_.ViewNextLogRecord(first);
      reader_.setServerName(QStringLiteral("\\\\") + first.Computer);
      strComputerName = first.Computer;
    } else {
      return false;
    }
    setScrollRange(reader_.TotalLogEntries());
    InitializeStatusBar();
    // The file was opened without a server name and one record has already been read from it. It
    // is opened afresh, now with the name set, before the first page is fetched.
    if (DataSource == 2) {
      reader_.CloseLog();
      reader_.OpenLog();
    }
    // setScrollRange put the bar at 1 with its handler silenced, so the first page has to be
    // fetched explicitly.
    FetchEVTEvents(1);
    return true;
  } catch (const com::Error&) {
    return false;
  }
}

// Type 2 on SRV1 gives "System Log on SRV1"; a saved file gives "System Log from" and its path. A
// type outside 1 to 6 leaves title and icon as they are.
void frmLogView::SetWindowCaption() {
  static const char* const kCaptions[] = {"Application Log", "System Log", "Security Log", "DNS Server Log", "Directory Service Log",
                                          "File Replication Service Log"};
  if (ltCurrentLogType < 1 || ltCurrentLogType > 6) return;
  const QString caption = QString::fromLatin1(kCaptions[ltCurrentLogType - 1]);
  if (ldsDataSource == 1) {
    setWindowTitle(caption + QStringLiteral(" on ") + strComputerName);
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_ComputerIcon));
  } else if (ldsDataSource == 2) {
    setWindowTitle(caption + QStringLiteral(" from ") + strLogPath);
    setWindowIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
  }
}

// Moving the bar emits valueChanged at once, which would fetch a page in the middle of the set-up,
// so blnBusy is held meanwhile. Its earlier value is put back rather than false, so a caller that
// was already busy stays so.
void frmLogView::setScrollRange(qint32 records) {
  const bool wasBusy = blnBusy;
  blnBusy = true;
  range_ = logpaging::rangeFor(records);
  // The maximum is lifted to the minimum when it would lie below it, which leaves a bar with a
  // single position.
  vsSeeker->setRange(range_.minimum, std::max(range_.minimum, range_.maximum));
  vsSeeker->setValue(1);
  // Kept in step with the bar, so that vsSeeker_Change treats position 1 as the page already
  // shown.
  lngLastSeekerValue = 1;
  blnBusy = wasBusy;
}

// The log must be open, since the count comes from the reader. Type and computer are written
// before the count is asked for, so they are up to date even when that fails.
void frmLogView::InitializeStatusBar() {
  setPanel(QStringLiteral("LogType"), logName(ltCurrentLogType));
  setPanel(QStringLiteral("Computer"), strComputerName);
  try {
    const QString count = QString::number(reader_.TotalLogEntries());
    setPanel(QStringLiteral("LogSize"), ldsDataSource == 2 ? count + QStringLiteral(" record(s) - EVT/EVTX file size is ") +
                                                                 QString::number(QFileInfo(strLogPath).size()) + QStringLiteral(" bytes")
                                                           : count + QStringLiteral(" record(s)"));
  } catch (const com::Error&) {
    // The panel keeps its text.
  }
}

void frmLogView::vsSeeker_Change(int value) {
  // While a search runs the result is still growing: scrolling waits for it.
  if (blnBusy || searching_ || value == lngLastSeekerValue) return;
  // Recorded only for changes that are acted on; one ignored above leaves the earlier position in
  // place.
  lngLastSeekerValue = value;
  if (ldsDataSource != 1 && ldsDataSource != 2) return;
  // A bar position is not a record number: startPosition works out the page's first record from it
  // and the scale factor that setScrollRange stored.
  FetchEVTEvents(logpaging::startPosition(value, range_.scaleFactor));
  // Brings the description and record number in line with the new page when a row is current.
  if (model_->count() > 0) ClickActiveEvent();
}

// The order is a setting of the reader that is given before opening, so a change closes the log
// and runs InitForm again. That returns to the first page and empties the filtered result.
void frmLogView::optChronology_Click(int index) {
  if (blnBusy || searching_) return;
  try {
    reader_.CloseLog();
  } catch (const com::Error&) {
    // InitForm reports what the reopening finds.
  }
  // Must be set before InitForm, whose setUpReader passes it to the reader.
  blnSeekMostRecent = index == 1;
  InitForm(ldsDataSource, PDCName_, frmLog_);
}

// Reopens the log in the order now chosen. It does nothing while a filter is on, because the
// reopening would empty the filtered records.
void frmLogView::cmdRefresh_Click() {
  if (FilterEnabled) return;
  optChronology_Click(optChronology[1]->isChecked() ? 1 : 0);
}

// Unlike InitForm, this reopens the log with the settings the reader already has and leaves the
// filtered records alone. If the reader fails, the window closes.
void frmLogView::RefreshLog() {
  if (ldsDataSource != 1 && ldsDataSource != 2) return;
  try {
    SetWindowCaption();
    reader_.CloseLog();
    reader_.OpenLog();
    InitializeStatusBar();
    FetchEVTEvents(1);
  } catch (const com::Error&) {
    close();
  }
}

// Shows the row's full description and number below the list. ClickActiveEvent passes -1 when no
// row is current, and the range test then leaves the old text standing.
void frmLogView::lvEvents_ItemClick(int row) {
  if (row < 0 || row >= model_->count()) return;
  txtDescription->setPlainText(model_->row(row).Description);
  setPanel(QStringLiteral("RecordNum"), QStringLiteral("Record ") + model_->row(row).Number);
}

void frmLogView::ClickActiveEvent() {
  const QModelIndex current = lvEvents->currentIndex();
  lvEvents_ItemClick(current.isValid() ? current.row() : -1);
}

void frmLogView::lvEvents_ColumnClick(int column) {
  if (column == 1) return;   // sorting off: the rows keep their order
  // One direction is shared by the sortable columns and flips before each sort. It starts as
  // ascending, so the first click, say on column 2, sorts model column 1 descending, and a next
  // click on column 4 sorts ascending.
  sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
  model_->sortByText(column - 1, sortOrder_);
}

void frmLogView::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  const int width = lvEvents->viewport()->width();
  // Widths are cut to whole pixels: at 700 pixels the first column gets 153 and the fifth 230.
  for (int c = 0; c < 5; ++c) lvEvents->setColumnWidth(c, int(width * kColumnShares[c]));
  lvEvents->setColumnHidden(6, true);
  lvEvents->setColumnHidden(7, true);
}

// A count rather than a flag, because one command can run inside another, such as InitForm within
// a larger one.
frmLogView::Working::Working(frmLogView& window) : w_(window) { ++w_.working_; }

frmLogView::Working::~Working() {
  // Only the outermost command carries out a postponed close. The zero timer lets the running
  // handlers return to the event loop first, and with the window as its context it does not fire
  // once the window is gone.
  if (--w_.working_ == 0 && w_.closing_) QTimer::singleShot(0, &w_, &QWidget::close);
}

// closing_ stays set after a postponed close; it is what tells ~Working to close the window later.
void frmLogView::closeEvent(QCloseEvent* event) {
  closing_ = true;
  if (working_ > 0) {
    // A page fetch or a search is under way further up: it stops, and the
    // window closes when it has returned.
    hide();
    // An ignored close keeps the object alive. Accepting it would have the window deleted while
    // its own command is still running.
    event->ignore();
    return;
  }
  // Drops only the reference; a QPointer does not own the window it points to.
  frmLog_.clear();
  // Not QDialog's close handling: it would reject, which closes again.
  QWidget::closeEvent(event);
}

// Goes through close() so that Esc also reaches closeEvent and waits for a running command.
void frmLogView::reject() { close(); }

// The link is hidden after its first use, but a newly opened viewer shows it again.
void frmLogView::lblEventLogAd_Click() {
  modMain::OpenUrlInBrowser(console().settings.EventLogProductHyperlink);
  lblEventLogAd->setEnabled(false);
  lblEventLogAd->setVisible(false);
}
