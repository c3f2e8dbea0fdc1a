/*
 * Lists the user sessions or the open resources of one computer's server service and ends one or
 * all of them. InitForm fixes the mode and the path, and that mode then decides the columns, the
 * collection read and the way an item is ended. FillList keeps the fetched objects in a list
 * beside the rows and writes a number into a hidden column, by which cmdEndSession_Click finds the
 * object after sorting has moved the rows. The server is bound again for each fill or end command,
 * and automation errors are swallowed.
 */
#include "console/computer-admin/frmsessionresources.h"

#include "console/computer-admin/adminnetx.h"
#include "console/computer-admin/adminwidgets.h"
#include "console/computer-admin/frmservices.h"
#include "console/computer-admin/reportlist.h"
#include "console/main-window/imagelists.h"

#include "platform/adsi/adsi.h"
#include "platform/com/error.h"
#include "console/core/datetime.h"
#include "console/core/formbuilder.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace com = platform::com;

namespace {

constexpr qint32 kRpcCallFailed = 1726;
// The sixth column, hidden in both layouts. FillList pads its texts so that the number lands here
// in either mode.
constexpr int kPositionColumn = 5;

// Runs step; a failure skips it.
template <typename F>
void skipping(F&& step) {
  // Only automation errors are caught, and whatever the step did before the failure stays done.
  try {
    step();
  } catch (const com::Error&) {
  }
}

}  // namespace

frmSessionResources::frmSessionResources(const ComputerWindowRequest& request, QWidget* parent)
    : QDialog(parent), request_(request) {
  adminwidgets::setUpWindow(*this, QStringLiteral("frmSessionResources"));
  auto* column = new QVBoxLayout(this);
  // The six captions are placeholders, because the mode is not known until InitForm; SetColumns
  // then names, sizes or hides the columns.
  lvwSessions = new ReportList(this, QStringLiteral("lvwSessions"), QStringLiteral("Sessions"),
                              {QString(), QString(), QString(), QString(), QString(), QString()});
  lvwSessions->setSortable(false);  // its own column clicks flip the order
  lvwSessions->rows().setNumericSort(false);   // lock counts sort as text
  column->addWidget(lvwSessions, 1);
  auto* commands = new QHBoxLayout;
  cmdEndSession = form::button(this, QStringLiteral("cmdEndSession"), QStringLiteral("&End Session"));
  cmdEndAllSessions = form::button(this, QStringLiteral("cmdEndAllSessions"), QStringLiteral("End &All"));
  cmdRefresh = form::button(this, QStringLiteral("cmdRefresh"), QStringLiteral("&Refresh"));
  cmdClose = form::button(this, QStringLiteral("cmdClose"), QStringLiteral("Close"));
  cmdClose->setDefault(true);
  for (QPushButton* b : {cmdEndSession, cmdEndAllSessions, cmdRefresh}) commands->addWidget(b);
  commands->addStretch();
  commands->addWidget(cmdClose);
  column->addLayout(commands);
  connect(cmdEndSession, &QPushButton::clicked, this, &frmSessionResources::cmdEndSession_Click);
  connect(cmdEndAllSessions, &QPushButton::clicked, this, &frmSessionResources::cmdEndAllSessions_Click);
  connect(cmdRefresh, &QPushButton::clicked, this, &frmSessionResources::FillList);
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
  connect(lvwSessions->header(), &QHeaderView::sectionClicked, this, &frmSessionResources::lvwSessions_ColumnClick);
  resize(adminwidgets::twips(7500), adminwidgets::twips(4500));
}

frmSessionResources::~frmSessionResources() = default;

// The mode has to be set before SetColumns and FillList, which both read it. The button is created
// with its session caption, so only the resource mode changes it.
void frmSessionResources::InitForm(frmSessionResources* frmSession, bool FocusOnSessions) {
  self_ = frmSession;
  computer_ = request_.computerName();
  sessions_ = FocusOnSessions;
  serverPath_ = request_.customList ? request_.itemKey + QStringLiteral("/lanmanserver")
                                    : QStringLiteral("WinNT://") + request_.domain + QLatin1Char('/') + computer_ +
                                          QStringLiteral("/lanmanserver");
  if (sessions_) {
    setWindowTitle(QStringLiteral("User Sessions on \\\\") + computer_);
    lvwSessions->setAccessibleName(QStringLiteral("User sessions"));
  } else {
    setWindowTitle(QStringLiteral("Open Resources on \\\\") + computer_);
    lvwSessions->setAccessibleName(QStringLiteral("Open resources"));
    cmdEndSession->setText(QStringLiteral("&End Resource"));
    cmdEndSession->setAccessibleName(QStringLiteral("End Resource"));
  }
  adminwidgets::centreOn(*this, request_.owner);
  SetColumns();
  FillList();
}

void frmSessionResources::SetColumns() {
  struct Column {
    const char* caption;
    int width;   // twips; 0 hidden
  };
  const Column sessionColumns[6] = {{"Client User", 2000}, {"From Workstation", 2000}, {"Connected For", 1500}, {"Idle For", 1000}, {"", 0}, {"", 0}};
  const Column resourceColumns[6] = {{"Resource Path", 4000}, {"Client User", 1500}, {"Locks", 1000}, {"", 0}, {"", 0}, {"", 0}};
  const Column* columns = sessions_ ? sessionColumns : resourceColumns;
  for (int c = 0; c < 6; ++c) {
    lvwSessions->rows().setColumnCaption(c, QString::fromLatin1(columns[c].caption));
    // A width of 0 marks a hidden column: sessions show four columns and resources three, and the
    // rest still hold text.
    lvwSessions->setColumnHidden(c, columns[c].width == 0);
    if (columns[c].width) lvwSessions->setColumnWidth(c, adminwidgets::twips(columns[c].width));
  }
}

// Binds anew on each call and throws com::Error on failure, so callers wrap it.
com::Object frmSessionResources::serverObject() const { return platform::adsi::GetObject(serverPath_); }

QList<com::Object> frmSessionResources::currentObjects(const com::Object& server) const {
  QList<com::Object> objects;
  const com::Object collection = server.call(sessions_ ? "Sessions" : "Resources").value<com::Object>();
  // The enumerator is copied into a list first, so ending items later does not disturb a running
  // enumeration.
  for (const QVariant& v : collection.call("NewEnum").toList()) objects << v.value<com::Object>();
  return objects;
}

// The old rows and objects go first, so a server that cannot be bound or read leaves an empty
// window. An item whose details cannot be read is left out and the loop goes on with the next.
void frmSessionResources::FillList() {
  setCursor(Qt::WaitCursor);
  QCoreApplication::processEvents();
  lvwSessions->clear();
  listed_.clear();
  QList<com::Object> objects;
  skipping([&] { objects = currentObjects(serverObject()); });
  int k = 0;
  for (const com::Object& o : objects) {
    skipping([&] {
      QStringList texts;
      QIcon icon;
      if (sessions_) {
        texts << o.get("User").toString() << o.get("Computer").toString()
              << modMain::SecondsToHMS(o.get("ConnectTime").toInt()) << modMain::SecondsToHMS(o.get("IdleTime").toInt());
        icon = imglstSmall().icon(2);
      } else {
        const QString path = o.get("Path").toString();
        texts << path << o.get("User").toString() << QString::number(o.get("LockCount").toInt()) << QString();
        // The test compares the first five characters, case included: \PIPE\spoolss gets icon 11
        // and C:\Data gets icon 10.
        icon = imglstSmall().icon(path.left(5) == QLatin1String("\\PIPE") ? 11 : 10);
      }
      ++k;
      texts << QString() << QString::number(k);
      lvwSessions->addRow(o.get("Name").toString(), texts, icon);
      listed_ << o;
    });
  }
  unsetCursor();
}

// A session is removed by name through the Sessions collection, while a resource is closed by
// number: its Name is text such as 42 and is converted first.
void frmSessionResources::endOne(const com::Object& server, const com::Object& item) {
  if (sessions_) {
    const com::Object collection = server.call("Sessions").value<com::Object>();
    collection.call("Remove", {item.get("Name").toString()});
  } else {
    adminnetx::DeleteResource(computer_, item.get("Name").toString().toInt());
  }
}

void frmSessionResources::cmdEndSession_Click() {
  const int row = lvwSessions->selectedRow();
  if (row < 0) return;
  setCursor(Qt::WaitCursor);
  try {
    const com::Object server = serverObject();
    const int k = lvwSessions->text(row, kPositionColumn).toInt();
    // The hidden number counts from 1 and the list from 0, so number 3 means index 2. Empty or
    // unreadable text converts to 0 and is refused here; win32Code gives -1 for E_FAIL, so the
    // handler below does not refill the list.
    if (k < 1 || k > listed_.size()) throw com::Error::of(platform::E_FAIL);
    endOne(server, listed_.at(k - 1));
    FillList();
  } catch (const com::Error& e) {
    // A failed remote call still refreshes the list, as the session may be gone all the same;
    // other errors leave the rows as they were.
    if (computeradmin::win32Code(e) == kRpcCallFailed) FillList();
  }
  // A widget's cursor does not nest, so this need not balance the one in FillList; it covers the
  // paths where FillList did not run.
  unsetCursor();
}

void frmSessionResources::cmdEndAllSessions_Click() {
  setCursor(Qt::WaitCursor);
  com::Object server;
  skipping([&] { server = serverObject(); });
  // Reads the items afresh instead of using the listed ones, so sessions opened since the last
  // fill are ended as well.
  QList<com::Object> objects;
  if (!server.isNull()) skipping([&] { objects = currentObjects(server); });
  // Each item has its own guard, so one that refuses to end does not stop the others.
  for (const com::Object& o : objects) skipping([&] { endOne(server, o); });
  FillList();
  unsetCursor();
}

void frmSessionResources::lvwSessions_ColumnClick(int column) {
  // One order serves all columns and flips on each click, whichever column is hit. It starts at 0,
  // so the first click sorts descending and the second ascending.
  sortOrder_ = sortOrder_ == 0 ? 1 : 0;
  lvwSessions->sortBy(column, sortOrder_ == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
}
