// The automation classes of ADO over the directory query provider, created by
// ProgID and driven by member name:
//   ADODB.Connection  Provider, ConnectionString, State, Open, Close, Execute
//   ADODB.Command     ActiveConnection, CommandText, Properties, Execute
//   ADODB.Recordset   EOF, BOF, RecordCount, State, Fields, Collect, GetRows,
//                     MoveNext, MoveFirst, Open, Close
// with the collections Properties (Item, Count -> Property: Name, Value) and
// Fields (Item, Count -> Field: Name, Value). Failures raise the platform's
// ADO errors (adErrObjectClosed, adErrNoCurrentRecord, adErrItemNotFound...);
// a failed search raises DB_E_ERRORSINCOMMAND for a malformed command or
// filter and DB_E_NOTABLE for a search base that cannot be found or reached.
#pragma once

#include "platform/private.h"
#include "platform/ado/ado.h"
#include "platform/com/object.h"

#include <QObject>
#include <QVariant>

#include <functional>
#include <memory>

namespace platform::ado {

struct RowSet;
struct CommandProperties;

class CORVANA_PLATFORM_INTERNAL_EXPORT AdoConnection : public QObject {
  Q_OBJECT
  Q_CLASSINFO("CLSID", "{00000514-0000-0010-8000-00AA006D2EA4}")
  Q_CLASSINFO("ProgID", "ADODB.Connection.6.0")
  Q_CLASSINFO("VersionIndependentProgID", "ADODB.Connection")
  Q_CLASSINFO("Description", "ADO Connection")
  Q_PROPERTY(QString Provider READ Provider WRITE setProvider)
  Q_PROPERTY(QString ConnectionString READ ConnectionString WRITE setConnectionString)
  Q_PROPERTY(qint32 State READ State)

public:
  QString Provider() const { return provider_; }
  void setProvider(const QString& p);
  QString ConnectionString() const { return connectionString_; }
  void setConnectionString(const QString& c);
  qint32 State() const { return open_ ? 1 : 0; }

  Q_INVOKABLE void Open(const QVariant& ConnectionString = {}, const QVariant& UserID = {}, const QVariant& Password = {},
                        const QVariant& Options = {});
  Q_INVOKABLE void Close();
  Q_INVOKABLE QObject* Execute(const QString& CommandText);

  bool isOpen() const { return open_; }

private:
  QString provider_ = QStringLiteral("MSDASQL");
  QString connectionString_;
  bool open_ = false;
};

class CORVANA_PLATFORM_INTERNAL_EXPORT AdoCommand : public QObject {
  Q_OBJECT
  Q_CLASSINFO("CLSID", "{00000507-0000-0010-8000-00AA006D2EA4}")
  Q_CLASSINFO("ProgID", "ADODB.Command.6.0")
  Q_CLASSINFO("VersionIndependentProgID", "ADODB.Command")
  Q_CLASSINFO("Description", "ADO Command")
  Q_PROPERTY(QVariant ActiveConnection READ ActiveConnection WRITE setActiveConnection)
  Q_PROPERTY(QString CommandText READ CommandText WRITE setCommandText)

public:
  AdoCommand();
  QVariant ActiveConnection() const;
  void setActiveConnection(const QVariant& c);
  QString CommandText() const { return commandText_; }
  void setCommandText(const QString& t) { commandText_ = t; }

  Q_INVOKABLE QObject* Properties();
  Q_INVOKABLE QObject* Execute();
  Q_INVOKABLE QObject* Execute(QVariant& RecordsAffected, const QVariant& Parameters = {}, const QVariant& Options = {});

private:
  com::Object connection_;
  QString commandText_;
  std::shared_ptr<CommandProperties> props_;
};

class CORVANA_PLATFORM_INTERNAL_EXPORT AdoRecordset : public QObject {
  Q_OBJECT
  Q_CLASSINFO("CLSID", "{00000535-0000-0010-8000-00AA006D2EA4}")
  Q_CLASSINFO("ProgID", "ADODB.Recordset.6.0")
  Q_CLASSINFO("VersionIndependentProgID", "ADODB.Recordset")
  Q_CLASSINFO("Description", "ADO Recordset")
  // "EOF" is a macro of the C library; automation names compare without regard to case.
  Q_PROPERTY(bool Eof READ atEnd)
  Q_PROPERTY(bool BOF READ atStart)
  Q_PROPERTY(qint32 RecordCount READ RecordCount)
  Q_PROPERTY(qint32 State READ State)

public:
  AdoRecordset();
  // A recordset over a search that has started.
  explicit AdoRecordset(std::unique_ptr<DirectoryQuery> query);
  // Lets go of the rows read as it reads on; moving back to the first row
  // starts the search again through rerun.
  void readForwardOnly(std::function<std::unique_ptr<DirectoryQuery>()> rerun);

  bool atEnd() const;
  bool atStart() const;
  qint32 RecordCount() const;
  qint32 State() const;

  Q_INVOKABLE QObject* Fields();
  Q_INVOKABLE QVariant Collect(const QVariant& Index);
  // Up to Rows records (all that are left when Rows is negative or omitted)
  // from the current one, which moves past them: one list per field, in the
  // order of Fields (a name, an ordinal or a list of them; every column when
  // omitted), each holding that field's value of every record read. Start
  // must be omitted or 0 (the current record). Raises adErrNoCurrentRecord at
  // the end.
  Q_INVOKABLE QVariant GetRows(qint32 Rows = -1, const QVariant& Start = {}, const QVariant& Fields = {});
  Q_INVOKABLE void MoveNext();
  Q_INVOKABLE void MoveFirst();
  Q_INVOKABLE void Open(const QVariant& Source, const QVariant& ActiveConnection = {}, const QVariant& CursorType = {},
                        const QVariant& LockType = {}, const QVariant& Options = {});
  Q_INVOKABLE void Close();

private:
  std::shared_ptr<RowSet> rows_;
};

// Runs a command text on an open connection with the given preferences;
// raises the provider's error when the search cannot start.
AdoRecordset* runSearch(const QString& commandText, const SearchPreferences& prefs);

}  // namespace platform::ado
