/*
 * Lets the user pick an ODBC data source and log on to it, and keeps the open connection for the
 * caller. The constructor fills the list and the log-on fields; OK, or activating a list entry,
 * builds a connection string and connects with it. The dialog is accepted only after a connection
 * has succeeded, so the caller reads the completed string and takes the connection after that.
 * takeConnection moves the connection out, so a second call gives null.
 */
#include "addons/keyloom/frmdatasource.h"

#include "addons/keyloom/keyloom.h"
#include "platform/ui/ui.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace odbc = platform::odbc;

frmDataSource::frmDataSource(const QString& userName, const QString& password, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDataSource"));
  setWindowTitle(QStringLiteral("Select Data Source"));
  lstDataSources = new QListWidget;
  lstDataSources->setObjectName(QStringLiteral("lstDataSources"));
  lstDataSources->setAccessibleName(QStringLiteral("Data sources"));
  for (const odbc::DataSource& source : odbc::DataSources()) {
    // The row shows name and driver, such as "Sales  (SomeDriver)"; the bare name goes into
    // UserRole, because the shown text is no data source name.
    auto* item = new QListWidgetItem(source.name + QStringLiteral("  (") + source.driver + u')', lstDataSources);
    item->setData(Qt::UserRole, source.name);
  }
  // With the first row preselected, OK works without a click in the list; an empty list leaves no
  // current item, which cmdOK_Click answers with a message.
  if (lstDataSources->count() > 0) lstDataSources->setCurrentRow(0);
  txtLogonUser = new QLineEdit(userName);
  txtLogonUser->setObjectName(QStringLiteral("txtLogonUser"));
  txtLogonPassword = new QLineEdit(password);
  txtLogonPassword->setObjectName(QStringLiteral("txtLogonPassword"));
  txtLogonPassword->setEchoMode(QLineEdit::Password);
  auto* buttons = new QDialogButtonBox;
  cmdOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

  auto* label = new QLabel(QStringLiteral("&Data sources:"));
  label->setBuddy(lstDataSources);
  auto* logon = new QFormLayout;
  logon->addRow(QStringLiteral("&User name:"), txtLogonUser);
  logon->addRow(QStringLiteral("&Password:"), txtLogonPassword);
  txtLogonUser->setAccessibleName(QStringLiteral("User name"));
  txtLogonPassword->setAccessibleName(QStringLiteral("Password"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(lstDataSources, 1);
  layout->addLayout(logon);
  layout->addWidget(buttons);

  // The OK button is connected itself and the box's accepted signal is left alone, so OK cannot
  // close the dialog before cmdOK_Click has connected.
  connect(cmdOK, &QPushButton::clicked, this, &frmDataSource::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(lstDataSources, &QListWidget::itemActivated, this, &frmDataSource::cmdOK_Click);
}

frmDataSource::~frmDataSource() = default;

// Values that need no braces give a string such as "DSN=Sales;UID=sam;PWD=pw;".
QString frmDataSource::connectStringFor(const QString& dataSource, const QString& userName, const QString& password) {
  return QStringLiteral("DSN=") + odbc::connectValue(dataSource) + QStringLiteral(";UID=") + odbc::connectValue(userName) +
         QStringLiteral(";PWD=") + odbc::connectValue(password) + u';';
}

void frmDataSource::cmdOK_Click() {
  const QListWidgetItem* item = lstDataSources->currentItem();
  if (!item) {
    platform::ui::MsgBox(QStringLiteral("Choose a data source to connect to."), platform::ui::vbExclamation, keyloom::kTitle);
    return;
  }
  // Kept local until the driver accepts it: a refused try is destroyed on return and leaves
  // connection_ and completed_ as they were.
  auto connection = std::make_unique<odbc::Connection>();
  QString completed;
  if (!connection->DriverConnect(connectStringFor(item->data(Qt::UserRole).toString(), txtLogonUser->text(), txtLogonPassword->text()),
                                 completed)) {
    platform::ui::MsgBox(QStringLiteral("The connection to ") + item->data(Qt::UserRole).toString() +
                             QStringLiteral(" failed.\r\n") + connection->lastError().text(),
                         platform::ui::vbExclamation, keyloom::kTitle);
    return;
  }
  connection_ = std::move(connection);
  completed_ = completed;
  accept();
}
