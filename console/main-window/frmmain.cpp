// The main window's surface: its controls, menus, toolbar and status bar
// made, named and bound; the column widths rule; and the Qt events it turns
// into its own (resize, keys, the list's mouse-up and Return).
#include "console/main-window/frmmain.h"

#include "console/core/consolecontext.h"
#include "console/core/contextids.h"
#include "console/directory/domainlookup.h"
#include "console/directory/domainmode.h"
#include "console/main-window/busyanimation.h"
#include "console/main-window/dragviews.h"
#include "console/main-window/imagelists.h"
#include "console/main-window/outree.h"
#include "console/main-window/windowlayout.h"
#include "console/toolbar-state/toolbarbuttons.h"
#include "platform/outside/echowell.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QLabel* label(const QString& name, const QString& text, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

}  // namespace

// The order matters: the build steps make the controls, and Form_Load comes last because it fills
// the domain and category choosers. The handler for the domain mode, connected in buildSurface,
// writes to a status panel that exists only after buildStatusBar.
frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Corvana"));
  setAccessibleName(QStringLiteral("Corvana"));
  ContextIDs::setHelpContext(*this, ContextIDs::kMainWindow);
  buildSurface();
  buildMenus();
  buildToolbar();
  buildStatusBar();
  bindToolbarState();
  openComputerWindow_ = [this](qint16 code, const QString& computer, qint32 tab) {
    ComputerWindowRequest r = computerRequest(code, computer, tab);
    return computerwindows::open(r);
  };
  placeWindow();
  Form_Load();
}

// Qt deletes child widgets in QWidget's destructor, when frmMain's own members are already gone; a
// late sectionResized would then call columnResizedByUser on a half-destroyed window.
frmMain::~frmMain() {
  // The header still resizes its sections while the window's children go.
  lstViewNet->header()->disconnect(this);
}

// Makes the choosers, the tree and the list, then connects them. Most slots are small lambdas with
// this as context, so Qt drops the connections when the window goes.
void frmMain::buildSurface() {
  auto* central = new QWidget(this);
  central->setObjectName(QStringLiteral("frmMainClient"));
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(4, 4, 4, 4);

  auto* choosers = new QHBoxLayout;
  lblDomain = label(QStringLiteral("lblDomain"), QStringLiteral("Domain:"), central);
  lstDomains = new QComboBox(central);
  lstDomains->setObjectName(QStringLiteral("lstDomains"));
  lstDomains->setAccessibleName(QStringLiteral("Domain"));
  // The minimum widths are given in twips and converted to pixels; widthTwips() converts the other
  // way.
  lstDomains->setMinimumWidth(3525 / kTwipsPerPixel);
  lblDomain->setBuddy(lstDomains);
  cmdToggleDomain = new QToolButton(central);
  cmdToggleDomain->setObjectName(QStringLiteral("cmdToggleDomain"));
  cmdToggleDomain->setToolTip(QStringLiteral("Toggle Domain/Computer Management"));
  cmdToggleDomain->setAccessibleName(QStringLiteral("Toggle Domain/Computer Management"));
  cmdToggleDomain->setIcon(imglstSmall().icon(8));
  lblCompCategories = label(QStringLiteral("lblCompCategories"), QStringLiteral("&Categories:"), central);
  lblCompCategories->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lstCompCategories = new QComboBox(central);
  lstCompCategories->setObjectName(QStringLiteral("lstCompCategories"));
  lstCompCategories->setAccessibleName(QStringLiteral("Categories"));
  lstCompCategories->setMinimumWidth(4245 / kTwipsPerPixel);
  // The buddy receives the focus from the label's mnemonic: Alt+C leads to the category chooser.
  lblCompCategories->setBuddy(lstCompCategories);
  choosers->addWidget(lblDomain);
  choosers->addWidget(lstDomains);
  choosers->addWidget(cmdToggleDomain);
  choosers->addStretch(1);
  choosers->addWidget(lblCompCategories);
  choosers->addWidget(lstCompCategories);
  column->addLayout(choosers);

  splLists = new QSplitter(Qt::Horizontal, central);
  splLists->setObjectName(QStringLiteral("splLists"));
  // Keeps the user from dragging either pane down to no width at all.
  splLists->setChildrenCollapsible(false);
  tvMain = new OrgUnitTreeWidget(splLists);
  tvMain->setObjectName(QStringLiteral("tvMain"));
  tvMain->setAccessibleName(QStringLiteral("Organizational units"));
  tvMain->setHeaderHidden(true);
  tvMain->setUniformRowHeights(true);   // every node is one line of text beside its image
  // Hidden to begin with; Form_Resize turns the tree on in view 256 and off in the others.
  tvMain->hide();
  lstViewNetItems = new ObjectListModel(this);
  lstViewNetItems->setObjectName(QStringLiteral("lstViewNetItems"));
  // The model deals in image positions only; this function turns a position into an icon of the
  // small image list.
  lstViewNetItems->setIconSource([](int position) { return imglstSmall2().icon(position); });
  lstViewNet = new ObjectListView(splLists);
  lstViewNet->setObjectName(QStringLiteral("lstViewNet"));
  lstViewNet->setAccessibleName(QStringLiteral("Objects"));
  lstViewNet->setRootIsDecorated(false);
  // Spares the view from measuring every row, which matters for long listings; it requires that
  // all rows have the same height.
  lstViewNet->setUniformRowHeights(true);
  lstViewNet->setItemsExpandable(false);
  lstViewNet->setAllColumnsShowFocus(true);
  lstViewNet->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstViewNet->setModel(lstViewNetItems);
  // The user may widen and move the columns; the last one takes the rest of the width.
  QHeaderView* header = lstViewNet->header();
  // Without clickable sections the header would not send sectionClicked, on which the column click
  // below depends.
  header->setSectionsClickable(true);
  header->setSectionsMovable(true);
  header->setStretchLastSection(true);
  header->setFirstSectionMovable(true);
  // Two filters are needed: key presses arrive at the view itself, mouse releases at its viewport.
  // eventFilter tells them apart by the watched object.
  lstViewNet->installEventFilter(this);
  lstViewNet->viewport()->installEventFilter(this);
  splLists->addWidget(tvMain);
  splLists->addWidget(lstViewNet);
  // The tree and the list stretch 1 to 2, so the tree's part is a third.
  splLists->setStretchFactor(0, 1);
  splLists->setStretchFactor(1, 2);
  column->addWidget(splLists, 1);
  setCentralWidget(central);

  // A child of the central widget but in no layout, so it can lie over the list; Form_Resize moves
  // it to the list's centre.
  aniBusy = new BusyAnimation(central);
  ICMP = new platform::outside::axICMP(this);
  ICMP->setCharsperpacket(32);
  tmrUpgradeCheck = new QTimer(this);
  tmrUpgradeCheck->setObjectName(QStringLiteral("tmrUpgradeCheck"));
  // The first tick comes after 15 seconds, and its handler stops the timer, so there is no second
  // one.
  tmrUpgradeCheck->setInterval(15000);
  connect(tmrUpgradeCheck, &QTimer::timeout, this, [this] { tmrUpgradeCheck_Timer(); });
  tmrUpgradeCheck->start();

  // QComboBox::activated is sent for the user's choices only, so filling the choosers or setting
  // their index from code does not run these click handlers.
  connect(lstDomains, &QComboBox::activated, this, [this] { lstDomains_Click(); });
  connect(lstCompCategories, &QComboBox::activated, this, [this] { lstCompCategories_Click(); });
  connect(cmdToggleDomain, &QToolButton::clicked, this, [this] { cmdToggleDomain_Click(); });
  connect(lstViewNet, &QTreeView::clicked, this, [this] { lstViewNet_Click(); });
  // The cast holds because lstViewNet was created above as an ObjectListView; its extra signals
  // are not known to QTreeView.
  connect(static_cast<ObjectListView*>(lstViewNet), &ObjectListView::emptySpaceClicked, this, [this] { lstViewNet_Click(); });
  connect(lstViewNet, &QTreeView::doubleClicked, this, [this] { lstViewNet_DblClick(); });
  // From the keyboard as with the mouse: the menu keys open the list's popup
  // menu at the current row, and a row made current by a key is a click on it.
  connect(static_cast<ObjectListView*>(lstViewNet), &ObjectListView::menuKeyPressed, this, [this] {
    // With no current row the rectangle is invalid, and the menu opens at the viewport's top left
    // corner. visualRect() answers in viewport coordinates, hence the mapping through the viewport
    // and not the view.
    const QRect row = lstViewNet->visualRect(lstViewNet->currentIndex());
    popupPosition_ = lstViewNet->viewport()->mapToGlobal(row.isValid() ? row.center() : QPoint(0, 0));
    lstViewNet_MouseUp(Qt::RightButton);
    // The stored place holds for this one call; left set, it would still be there when the mouse
    // opens the menu next.
    popupPosition_.reset();
  });
  connect(static_cast<ObjectListView*>(lstViewNet), &ObjectListView::currentMovedByKey, this, [this] {
    // The same order as with the mouse, where the event filter reports the release before the view
    // sends clicked.
    lstViewNet_MouseUp(Qt::LeftButton);
    lstViewNet_Click();
  });
  // Qt counts sections from 0 and the handler counts columns from 1, so section 0 arrives as
  // column 1.
  connect(lstViewNet->header(), &QHeaderView::sectionClicked, this, [this](int section) { lstViewNet_ColumnClick(section + 1); });
  connect(lstViewNetItems, &ObjectListModel::columnsChanged, this, &frmMain::applyColumns);
  // A reset gives the header new sections of a default width: a listing's
  // columns are set once it has ended.
  connect(lstViewNetItems, &QAbstractItemModel::modelAboutToBeReset, this, [this] { applyingColumns_ = true; });
  connect(lstViewNetItems, &QAbstractItemModel::modelReset, this, &frmMain::applyColumns);
  connect(lstViewNetItems, &QAbstractItemModel::layoutChanged, this, &frmMain::showSortIndicator);
  // Qt sends sectionResized for changes made by code as well as by hand, so the program's own
  // resizes arrive here too.
  connect(header, &QHeaderView::sectionResized, this, [this](int column) { columnResizedByUser(column); });
  // A moved section changes no width, so -1 is passed in place of a column.
  connect(header, &QHeaderView::sectionMoved, this, [this] { columnResizedByUser(-1); });
  connect(splLists, &QSplitter::splitterMoved, this, [this] {
    const QList<int> sizes = splLists->sizes();
    // A pane without width, such as the hidden tree, leaves the stored share alone. The cast
    // avoids integer division: 300 and 600 pixels give 300 / 900, about 0.33, where integers would
    // give 0.
    if (sizes.size() == 2 && sizes[0] > 0 && sizes[1] > 0) layout_->treeShare = double(sizes[0]) / (sizes[0] + sizes[1]);
    layoutChangedByUser();
  });
  layoutSave_ = new QTimer(this);
  // Single shot: rememberWindowLayout runs once, a second after the latest start of the timer.
  layoutSave_->setSingleShot(true);
  layoutSave_->setInterval(1000);
  connect(layoutSave_, &QTimer::timeout, this, &frmMain::rememberWindowLayout);
  connect(ICMP, &platform::outside::axICMP::PingReply, this,
          [this](const QString& host, const QString&, int, int, int, int, int) { ICMP_PingReply(host); });
  connect(ICMP, &platform::outside::axICMP::PingFailed, this, [this](const QString&, int) { ICMP_PingFailed(); });
  setMultiSelect(true);
  bindOrgUnitTree();

  // What the domain context reads of this window and shows on it.
  DomainContext& domain = console().domain;
  // The present entry is handed over directly, because the connection that follows reports later
  // changes only.
  domain.setCurrentDomainEntry(lstDomains->currentText());
  connect(lstDomains, &QComboBox::currentTextChanged, &domain, &DomainContext::setCurrentDomainEntry);
  // With this as context the connection ends with the window, even if the domain context lives
  // longer.
  connect(&domain, &DomainContext::domainModeShown, this, [this](const DomainModePresentation& level) {
    QLabel* panel = statusPanel(3);
    panel->setVisible(level.visible);
    // Bitmap 102 shows the nt image and any other value the ad image; a hidden panel gets an empty
    // pixmap, so no old image stays in it.
    panel->setPixmap(level.visible ? imglstSmall2().icon(level.bitmap == 102 ? ObjectKind::nt : ObjectKind::ad).pixmap(16, 16)
                                   : QPixmap());
    panel->setToolTip(level.tooltip);
    panel->setAccessibleDescription(level.tooltip);
  });
}

// Builds the menu bar and records each item made through the two helpers in menuItems_ under its
// object name. menuItem() and the calls that show or hide array items look there, so a name must
// be unique and stay as the other methods spell it.
void frmMain::buildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("mnuMain"));
  const auto item = [this](QMenu* parent, const QString& name, const QString& caption) {
    QAction* a = parent->addAction(caption);
    a->setObjectName(name);
    menuItems_.insert(name, a);
    return a;
  };
  const auto top = [this, bar](const QString& name, const QString& caption) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(name);
    // A top-level menu is stored through its menuAction(), so it can be looked up, hidden or shown
    // like an ordinary item.
    menuItems_.insert(name, m->menuAction());
    return m;
  };

  QMenu* file = top(QStringLiteral("mnuFile"), QStringLiteral("&File"));
  buildObjectMenus(file);
  file->addSeparator();
  connect(item(file, QStringLiteral("mnuExit"), QStringLiteral("&Exit Corvana")), &QAction::triggered, this, [this] { mnuExit_Click(); });

  QMenu* view = top(QStringLiteral("mnuView"), QStringLiteral("&View"));
  connect(item(view, QStringLiteral("mnuSearch"), QStringLiteral("&Find...")), &QAction::triggered, this, [this] { mnuSearch_Click(); });
  QAction* findNext = item(view, QStringLiteral("mnuFindNext"), QStringLiteral("Find &Next"));
  findNext->setShortcut(Qt::Key_F3);
  connect(findNext, &QAction::triggered, this, [this] { mnuFindNext_Click(); });
  QAction* refresh = item(view, QStringLiteral("mnuRefresh"), QStringLiteral("&Refresh"));
  refresh->setShortcut(Qt::Key_F5);
  connect(refresh, &QAction::triggered, this, [this] { mnuRefresh_Click(); });

  // Items that run a command without arguments.
  const auto command = [this, &item](QMenu* parent, const char* name, const QString& caption, void (frmMain::*run)()) {
    connect(item(parent, QString::fromLatin1(name), caption), &QAction::triggered, this, [this, run] { (this->*run)(); });
  };
  QMenu* options = top(QStringLiteral("mnuOptions"), QStringLiteral("&Options"));
  command(options, "mnuAppPrefs", QStringLiteral("&Set Application Preferences..."), &frmMain::mnuAppPrefs_Click);
  command(options, "mnuOptionsConfigDomains", QStringLiteral("&Configure Domains and Domain Controllers..."),
          &frmMain::mnuOptionsConfigDomains_Click);
  command(options, "mnuOptionsCustomComputers", QStringLiteral("&Manage Custom Computer View..."),
          &frmMain::mnuOptionsCustomComputers_Click);
  command(options, "mnuManageAddOns", QStringLiteral("Manage &Add-On Utilities..."), &frmMain::mnuManageAddOns_Click);
  QMenu* tools = top(QStringLiteral("mnuTools"), QStringLiteral("&Tools"));
  // The ten slots, 0 to 9, start hidden and without a caption; showMenuArrayItem gives one its
  // caption and shows it. The index is captured by value, so each item keeps its own.
  for (int i = 0; i < 10; ++i) {
    QAction* a = item(tools, QStringLiteral("mnuTool(%1)").arg(i), QString());
    a->setVisible(false);
    connect(a, &QAction::triggered, this, [this, i] { mnuTool_Click(i); });
  }
  QMenu* reporting = top(QStringLiteral("mnuReporting"), QStringLiteral("&Reporting/Analysis"));
  command(reporting, "mnuReportExport", QStringLiteral("&Report On / Export Objects Currently Displayed"), &frmMain::mnuReportExport_Click);
  command(reporting, "mnuReportQuery", QStringLiteral("&Corvana Database Query Tool"), &frmMain::mnuReportQuery_Click);
  QMenu* wizards = top(QStringLiteral("mnuWizards"), QStringLiteral("&Wizards"));
  // A placeholder without a connection of its own; showWizardItem(1, ...) replaces its caption
  // with the first wizard's.
  item(wizards, QStringLiteral("mnuInstalledWizard(1)"), QStringLiteral("No Wizards Are Installed"));
  // Wizard items are added at start-up; each runs its own row.
  connect(wizards, &QMenu::triggered, this, [this](QAction* a) {
    const QString name = a->objectName();
    // The prefix has 19 characters, and the closing bracket makes 20 that are not digits. For
    // "mnuInstalledWizard(12)", 22 characters long, mid(19, 2) gives "12". The menu's own signal
    // covers items added later as well.
    if (name.startsWith(QLatin1String("mnuInstalledWizard(")))
      mnuInstalledWizard_Click(name.mid(19, name.size() - 20).toInt());
  });
  QMenu* help = top(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
  command(help, "mnuHelpPannex", QStringLiteral("&Corvana Help File"), &frmMain::mnuHelpPannex_Click);
  help->addSeparator();
  command(help, "mnuHelpVisitBrightmoor", QStringLiteral("&Visit Brightmoor Software on the Web"),
          &frmMain::mnuHelpVisitBrightmoor_Click);
  command(help, "mnuHelpBrightmoorProducts", QStringLiteral("Brightmoor Software &Products"),
          &frmMain::mnuHelpBrightmoorProducts_Click);
  command(help, "mnuHelpUpgradeCheck", QStringLiteral("&Check for Product Upgrades"), &frmMain::mnuHelpUpgradeCheck_Click);
  help->addSeparator();
  command(help, "mnuHelpAbout", QStringLiteral("&About Corvana..."), &frmMain::mnuHelpAbout_Click);
}

// Builds the buttons in the order of the toolbar table. The key of an entry serves as object name,
// as key in buttons_ and as the argument of tbrMain_ButtonClick, so all three change together.
void frmMain::buildToolbar() {
  tbrMain = addToolBar(QStringLiteral("Toolbar"));
  tbrMain->setObjectName(QStringLiteral("tbrMain"));
  tbrMain->setAccessibleName(QStringLiteral("Toolbar"));
  tbrMain->setMovable(false);
  tbrMain->setIconSize(QSize(16, 16));
  for (const toolbar::ButtonDef& def : toolbar::buttons()) {
    const QString key = QString::fromLatin1(def.key);
    QAction* action = nullptr;
    // Separators are stored under their keys too, so toolbarButton() finds them like buttons, but
    // they get no click handler.
    if (toolbar::isSeparatorKey(key)) {
      action = tbrMain->addSeparator();
    } else {
      action = tbrMain->addAction(imglstToolbar().icon(def.image), QString::fromLatin1(def.tooltip));
      action->setToolTip(QString::fromLatin1(def.tooltip));
      // The key is copied into the slot, because the loop's own variable is gone when the button
      // is pressed.
      connect(action, &QAction::triggered, this, [this, key] { tbrMain_ButtonClick(key); });
    }
    action->setObjectName(key);
    buttons_.insert(key, action);
  }
}

void frmMain::buildStatusBar() {
  stbActions = statusBar();
  stbActions->setObjectName(QStringLiteral("stbActions"));
  stbActions->setSizeGripEnabled(true);
  const char* names[] = {"Action", "Count", "Domain level"};
  for (int i = 0; i < 3; ++i) {
    // The array counts from 0, while object names and statusPanel() count from 1: panels_[2] is
    // "stbActionsPanel3", the domain level.
    panels_[i] = label(QStringLiteral("stbActionsPanel%1").arg(i + 1), QString(), stbActions);
    panels_[i]->setAccessibleName(QString::fromLatin1(names[i]));
    // Stretches of 3, 1 and 1 give the first panel the largest part of the bar.
    stbActions->addWidget(panels_[i], i == 0 ? 3 : 1);
  }
}

// Panels are numbered 1 to 3; any other number gives null.
QLabel* frmMain::statusPanel(int panel) const { return panel >= 1 && panel <= 3 ? panels_[panel - 1] : nullptr; }

// An unknown name gives null, so callers test the result, as mnuAddOn_Click does.
QAction* frmMain::menuItem(const QString& name) const { return menuItems_.value(name); }

QAction* frmMain::toolbarButton(const QString& key) const { return buttons_.value(key); }

// Measured with the window's frame, so it is somewhat wider than the area the list can use.
int frmMain::widthTwips() const { return frameGeometry().width() * kTwipsPerPixel; }

void frmMain::addColumns(std::initializer_list<ColumnSpec> columns) {
  for (const ColumnSpec& c : columns) {
    const int width = widthTwips();  // read once per column
    // Above 9570 twips a column takes its share of the window, otherwise its fixed width. At 12000
    // twips a factor of 0.25 gives 3000; at exactly 9570 the fixed width still holds. The
    // conversion to int cuts off fractions.
    const int twips = width > 9570 ? int(c.factor * width) : c.fixedTwips;
    lstViewNetItems->addColumn({QString::fromLatin1(c.key), QString::fromLatin1(c.text), twips, c.icon});
  }
}

// ---- Window events. ----

void frmMain::resizeEvent(QResizeEvent* event) {
  // The base class goes first, before Form_Resize reads the list's geometry.
  QMainWindow::resizeEvent(event);
  // Form_Resize sets resizing_ while it works, so a resize event that arrives meanwhile does not
  // start it again.
  if (!resizing_) Form_Resize();
  // Spontaneous events come from the window system; sizes set by the program, or before the window
  // is visible, do not count as the user's.
  if (event->spontaneous() && isVisible()) layoutChangedByUser();
}

void frmMain::moveEvent(QMoveEvent* event) {
  QMainWindow::moveEvent(event);
  // As with resizing, a move made by the program itself is not taken for the user's choice of
  // place.
  if (event->spontaneous() && isVisible()) layoutChangedByUser();
}

void frmMain::keyReleaseEvent(QKeyEvent* event) {
  // Add-on keys act on release and need Ctrl still down then: if Ctrl is let go before the
  // function key, Form_KeyUp finds no modifier and starts nothing.
  Form_KeyUp(event->key(), event->modifiers());
  QMainWindow::keyReleaseEvent(event);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  // The release is only observed: it still reaches the view, which sends clicked afterwards, so
  // lstViewNet_MouseUp runs before lstViewNet_Click.
  if (watched == lstViewNet->viewport() && event->type() == QEvent::MouseButtonRelease)
    lstViewNet_MouseUp(static_cast<QMouseEvent*>(event)->button());
  if (watched == lstViewNet && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Return and the keypad's Enter act as a double click on the list; returning true keeps the
    // view from handling the key as well.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      lstViewNet_DblClick();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}
