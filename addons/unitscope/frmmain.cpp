/*
 * Shows the directory as a tree that is read one level at a time. The first timer tick creates
 * Dirbridge and builds the domain node; expanding a node, by code or by the user, fires
 * tvMain_Expand, which replaces its placeholder with the children found by two queries. Collapsing
 * deletes those children and puts a placeholder back, so the next expansion reads the directory
 * again. Nodes are identified by the key stored in their item data, and OK or Cancel writes the
 * outcome to the thread's shared values.
 */
#include "addons/unitscope/frmmain.h"

#include "addons/unitscope/domainpaths.h"
#include "addons/unitscope/modmain.h"
#include "addons/unitscope/unscramble.h"
#include "platform/com/automation.h"
#include "platform/com/error.h"
#include "platform/outside/dirbridge.h"
#include "platform/ui/ui.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace com = platform::com;
namespace ui = platform::ui;
using unitscope::modMain::shared;

namespace {

// The two one-level queries, stored as the component keeps them: the
// containers, then the organizational units, of the node named before them.
const char kContainerQuery[] =
    "C66556766CE5666F5B366DE1626C486671305674B1623952766E196764FE66633D3773C164633476652A666FB8233E";
const char kOrgUnitQuery[] =
    "C66556766CE5666F5B366DE1626C486671305674B1623994766EC55661FE666914776AE9666127667F3D3773C164633476652A666FB8233E";
constexpr qint16 kMaximumPageSize = 10000;
// A placeholder gives an unread node a child, so the tree offers to expand it. The prefix keeps
// its key apart from the parent's own, as keys must be unique.
const QString kPlaceholderPrefix = QStringLiteral("DUMMY_");
constexpr int kKeyRole = Qt::UserRole, kImageRole = Qt::UserRole + 1;

const char kQueryFailed[] =
    "The Active Directory database could not be queried.  You may be experiencing network difficulties, or you may have "
    "insufficient rights (e.g. READ) on the objects you are attempting to query.  Verify that you have sufficient rights on "
    "the Active Directory Access Control Lists (ACLs), and check network connectivity and name resolution.";

// ilTree: the pictures of the node kinds the picker shows.
QIcon imageOf(const QString& key) {
  if (key == QLatin1String("domain")) return QIcon::fromTheme(QStringLiteral("network-workgroup"));
  if (key == QLatin1String("orgunit")) return QIcon::fromTheme(QStringLiteral("folder-open"));
  return QIcon::fromTheme(QStringLiteral("folder"));
}

// Must run before Execute, which reads these properties. With a page size set, the ADSI provider
// fetches the result in pages, so a large level is not cut off at the server's limit for a single
// search.
void SetMaximumPageSize(const com::Object& command) {
  const com::Object properties = command.call("Properties").value<com::Object>();
  properties.call("Item", {QStringLiteral("Page Size")}).value<com::Object>().put("Value", kMaximumPageSize);
  properties.call("Item", {QStringLiteral("Size Limit")}).value<com::Object>().put("Value", kMaximumPageSize);
}

// The hourglass over the tree for as long as it lives.
class TreeHourglass {
public:
  explicit TreeHourglass(QWidget* tree) : tree_(tree) { tree_->setCursor(Qt::WaitCursor); }
  ~TreeHourglass() { tree_->unsetCursor(); }
  TreeHourglass(const TreeHourglass&) = delete;
  TreeHourglass& operator=(const TreeHourglass&) = delete;

private:
  QWidget* tree_;
};

}  // namespace

frmMain::frmMain(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmMain"));
  setWindowTitle(QStringLiteral("Select Organizational Unit..."));
  // CustomizeWindowHint drops the default title bar buttons and just the title is asked for, so
  // there is no close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  Label1 = new QLabel(QStringLiteral("Select an Organizational Unit or Container from your domain, and press \"OK\" to continue..."));
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setWordWrap(true);
  tvMain = new QTreeWidget;
  tvMain->setObjectName(QStringLiteral("tvMain"));
  tvMain->setAccessibleName(QStringLiteral("Organizational units and containers"));
  tvMain->setHeaderHidden(true);
  tvMain->setSortingEnabled(false);   // each node orders its own children (addNode)
  cmdOK = new QPushButton(QStringLiteral("&OK"));
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  Command1 = new QPushButton(QStringLiteral("&Cancel"));
  Command1->setObjectName(QStringLiteral("Command1"));
  // Push buttons in a dialog are auto-default unless told otherwise. Turned off here, Enter still
  // means OK while Cancel has the focus.
  Command1->setAutoDefault(false);
  tmrMain = new QTimer(this);
  tmrMain->setObjectName(QStringLiteral("tmrMain"));
  // The directory is asked from the timer and not from the constructor, so the window can appear
  // before the slow work begins.
  tmrMain->setInterval(500);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(cmdOK);
  buttons->addWidget(Command1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label1);
  layout->addWidget(tvMain, 1);
  layout->addLayout(buttons);
  setTabOrder(tvMain, cmdOK);
  setTabOrder(cmdOK, Command1);
  resize(360, 345);

  connect(tmrMain, &QTimer::timeout, this, &frmMain::tmrMain_Timer);
  connect(cmdOK, &QPushButton::clicked, this, &frmMain::cmdOK_Click);
  connect(Command1, &QPushButton::clicked, this, &frmMain::Command1_Click);
  connect(tvMain, &QTreeWidget::itemExpanded, this, &frmMain::tvMain_Expand);
  connect(tvMain, &QTreeWidget::itemCollapsed, this, &frmMain::tvMain_Collapse);
  connect(tvMain, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) { tvMain_NodeClick(node); });
  tmrMain->start();
}

frmMain::~frmMain() { unitscope::modMain::ReleaseDirbridgeObject(); }

// Esc does nothing: the window has no cancel button.
void frmMain::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

QString frmMain::keyOf(const QTreeWidgetItem* node) { return node ? node->data(0, kKeyRole).toString() : QString(); }

// Walks the whole tree, hidden items included, and compares keys with case. The cost grows with
// the number of loaded nodes, and addNode pays it for each new node.
QTreeWidgetItem* frmMain::nodeOf(const QString& key) const {
  for (QTreeWidgetItemIterator it(tvMain); *it; ++it)
    if (keyOf(*it) == key) return *it;
  return nullptr;
}

// Returns null when the key is already in the tree, and callers rely on that to skip duplicates. A
// top-level node ignores the sorted flag.
QTreeWidgetItem* frmMain::addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, const QString& image, bool sorted) {
  if (nodeOf(key)) return nullptr;   // keys are unique in the tree
  auto* node = new QTreeWidgetItem(QStringList{text});
  node->setData(0, kKeyRole, key);
  node->setData(0, kImageRole, image);
  node->setIcon(0, imageOf(image));
  if (!parent) {
    tvMain->addTopLevelItem(node);
    return node;
  }
  // Starts at the end and steps back past each sibling whose text is greater. With "alpha" and
  // "Zeta" present, "Printers" starts at 2, passes "Zeta" and goes in at 1. Equal texts keep their
  // order of arrival.
  int at = parent->childCount();
  if (sorted)
    while (at > 0 && QString::compare(parent->child(at - 1)->text(0), text, Qt::CaseInsensitive) > 0) --at;
  parent->insertChild(at, node);
  return node;
}

// Does nothing when the parent already has its placeholder, since addNode refuses the key. Hiding
// comes after the insertion because setHidden has no effect on an item outside a tree.
void frmMain::addPlaceholder(QTreeWidgetItem* parent, const QString& image, bool visible) {
  if (QTreeWidgetItem* p = addNode(parent, kPlaceholderPrefix + keyOf(parent), QString(), image, false)) p->setHidden(!visible);
}

void frmMain::tmrMain_Timer() {
  // Stopped first: the steps below process events, and a further tick would build the tree a
  // second time.
  tmrMain->stop();
  // Must come before the tree is built, as the root's key and text are both looked up through
  // Dirbridge.
  unitscope::modMain::CreateDirbridgeObject();
  InitializeOUTree(shared().domain);
}

void frmMain::InitializeOUTree(const QString&) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  tvMain->clear();
  const QString key = unitscope::modMain::DomainToLdapPath(shared().domainController);
  const QString text = unitscope::modMain::GetPDCDomainDNSName(shared().domainController);
  if (QTreeWidgetItem* root = addNode(nullptr, key, text, QStringLiteral("domain"), false)) {
    addPlaceholder(root, QStringLiteral("domain"), true);
    tvMain_NodeClick(root);
    root->setExpanded(true);   // loads its level now
    tvMain->setCurrentItem(root);
  }
  QApplication::restoreOverrideCursor();
  QCoreApplication::processEvents();
}

void frmMain::tvMain_Expand(QTreeWidgetItem* Node) {
  const QPointer<frmMain> alive(this);   // OK or Cancel may end the window while the directory is asked
  // Copied now because the queries, the placeholder's key and the root of the search all build on
  // it.
  const QString key = keyOf(Node);
  // Removes the placeholder whether it was visible or hidden by a collapse. Deleting null, when
  // there is none, does nothing.
  delete nodeOf(kPlaceholderPrefix + key);
  QStringList added;
  {
    TreeHourglass busy(tvMain);
    QCoreApplication::processEvents();
    if (!alive) return;
    com::Object connection, command, records;
    try {
      connection = com::CreateObject(QStringLiteral("ADODB.Connection"));
      connection.put("Provider", QStringLiteral("ADsDSOObject"));
      connection.call("Open", {QStringLiteral("DS Query")});
    } catch (const com::Error&) {
      // A connection that does not open makes the first query fail.
    }
    // Children of the domain node keep the directory's order, containers before units. On deeper
    // levels both kinds are sorted together by name.
    const bool sorted = Node->parent() != nullptr;
    // Runs one stored query and adds its rows under Node. The result is false just when the query
    // itself could not be run, after the message is shown; a row that fails to read still counts
    // as success and keeps the rows before it.
    const auto run = [&](const char* stored, const QString& image) {
      try {
        command = com::CreateObject(QStringLiteral("ADODB.Command"));
        command.put("ActiveConnection", QVariant::fromValue(connection));
        // The command text starts with the node's ADsPath in an opening angle bracket, and the
        // unscrambled text completes it, so the search begins at this node.
        command.put("CommandText", u'<' + key + unitscope::modMain::UnscrambleText(QString::fromLatin1(stored)));
        SetMaximumPageSize(command);
        records = command.call("Execute").value<com::Object>();
        if (records.isNull()) throw com::Error::of(platform::E_FAIL);
      } catch (const com::Error&) {
        ui::MsgBox(QString::fromLatin1(kQueryFailed), ui::vbExclamation, shared().applicationName);
        return false;
      }
      try {
        while (!records.get("EOF").toBool()) {
          const QString path = records.call("Collect", {QStringLiteral("adsPath")}).toString();
          const QString name = records.call("Collect", {QStringLiteral("name")}).toString();
          // A path that is already in the tree adds no node and is left out of the list, so it
          // gets no placeholder either.
          if (addNode(Node, path, name, image, sorted)) added << path;
          records.call("MoveNext");
        }
      } catch (const com::Error&) {
        // A row that cannot be read ends the level.
      }
      try {
        records.call("Close");
      } catch (const com::Error&) {
      }
      return true;
    };
    // The second query is skipped after a failed first one, so an unreachable directory gives one
    // message and not two.
    if (run(kContainerQuery, QStringLiteral("container")) && alive) run(kOrgUnitQuery, QStringLiteral("orgunit"));
    if (!alive) return;
    try {
      connection.call("Close");
    } catch (const com::Error&) {
    }
  }
  // Placeholders follow once both queries are done. Each child is found again by its path, so one
  // that has left the tree meanwhile is skipped.
  for (const QString& path : added)
    if (QTreeWidgetItem* child = nodeOf(path)) addPlaceholder(child, QStringLiteral("domain"), true);
  QCoreApplication::processEvents();
}

void frmMain::tvMain_Collapse(QTreeWidgetItem* Node) {
  const QString key = keyOf(Node);
  QList<QTreeWidgetItem*> children;
  // Collected before deleting, because each deleted item leaves its parent and shifts the indexes
  // of the rest. Deleting a child takes its whole subtree with it.
  for (int i = 0; i < Node->childCount(); ++i) children << Node->child(i);
  qDeleteAll(children);
  addPlaceholder(Node, Node->data(0, kImageRole).toString(), false);
  // The current item may have been among the deleted ones, so the selection moves to the collapsed
  // node.
  tvMain_NodeClick(Node);
}

void frmMain::tvMain_NodeClick(QTreeWidgetItem* Node) { tvMain->setCurrentItem(Node); }

void frmMain::cmdOK_Click() {
  // Before the first tick the tree is empty and there is no current item; the message is then
  // shown and the window stays open.
  QTreeWidgetItem* node = tvMain->currentItem();
  if (!node || keyOf(node).isEmpty()) {
    ui::MsgBox(QStringLiteral("You must select an OU or container to continue!"), ui::vbExclamation, shared().applicationName);
    return;
  }
  unload(node->text(0), keyOf(node));
}

void frmMain::Command1_Click() { unload(QString(), QString()); }

// The common end of OK and Cancel. Both finish as Accepted, so a caller recognises a cancelled
// window by the empty path. Clearing the shared reference makes the next LoadOUPicker create a new
// window; the deletion is left to LoadOUPicker.
void frmMain::unload(const QString& name, const QString& path) {
  shared().chosenName = name;
  shared().chosenPath = path;
  done(QDialog::Accepted);
  shared().pickerWindow = nullptr;
}
