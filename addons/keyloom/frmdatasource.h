// The data-source dialog of an ODBC export: the data sources the driver
// manager knows, the user name and password to log on with. OK connects (no
// prompt of the driver's own); a refused log-on is said in a message and the
// dialog stays open for another try.
#pragma once

#include "platform/odbc/odbc.h"

#include <QDialog>

#include <memory>

class QLineEdit;
class QListWidget;
class QPushButton;

class frmDataSource : public QDialog {
  Q_OBJECT

public:
  frmDataSource(const QString& userName, const QString& password, QWidget* parent = nullptr);
  ~frmDataSource() override;

  QListWidget* lstDataSources;
  QLineEdit* txtLogonUser;
  QLineEdit* txtLogonPassword;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

  // After OK: the open connection and the driver's completed connection string.
  std::unique_ptr<platform::odbc::Connection> takeConnection() { return std::move(connection_); }
  QString completedConnectString() const { return completed_; }

  // The connection string for a data source and a log-on; the values are
  // braced where they must be, so none of them can add an attribute.
  static QString connectStringFor(const QString& dataSource, const QString& userName, const QString& password);

private:
  void cmdOK_Click();
  std::unique_ptr<platform::odbc::Connection> connection_;
  QString completed_;
};
