// The collections an ADO command and recordset hand out: Properties of a
// command (the provider's search preferences by name) and Fields of a
// recordset (the columns of its current row). Each item reads its owner's
// state when asked, so a Field read after MoveNext gives the new row's value.
#pragma once

#include "platform/private.h"
#include "platform/ado/ado.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace platform::ado {

// The rows of an open recordset, read from its search a page at a time.
// Rows are numbered from 0; rows holds those from the number dropped on.
// Without caching, the rows before the current one are let go as further
// pages are read, and moving back to the first row runs the search again.
struct RowSet {
  std::unique_ptr<DirectoryQuery> query;
  QStringList columns;
  std::vector<QVariantList> rows;
  size_t dropped = 0;
  size_t current = 0;
  bool open = false;
  bool exhausted = false;
  // Set for a recordset without caching: the search started again.
  std::function<std::unique_ptr<DirectoryQuery>()> rerun;

  // True when row index exists, reading further pages as needed.
  bool has(size_t index);
  // Row index, which has() found.
  const QVariantList& row(size_t index) const { return rows[index - dropped]; }
  // The rows read so far.
  size_t read() const { return dropped + rows.size(); }
  // Back to the first row.
  void rewind();
  // The column index of name or ordinal; raises adErrItemNotFound.
  int column(const QVariant& index) const;
  // The current row's value of a column; raises adErrNoCurrentRecord at EOF.
  QVariant value(int column);
  void requireOpen() const;
};

// The provider's properties of a command, by name.
struct CommandProperties {
  std::vector<std::pair<QString, QVariant>> values;
  CommandProperties();
  // The index of name; raises adErrItemNotFound.
  size_t index(const QVariant& nameOrOrdinal) const;
  SearchPreferences preferences() const;
};

class AdoField : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name)
  Q_PROPERTY(QVariant Value READ Value)

public:
  AdoField(std::shared_ptr<RowSet> rows, int column) : rows_(std::move(rows)), column_(column) {}
  QString Name() const { return rows_->columns[column_]; }
  QVariant Value() const { return rows_->value(column_); }

private:
  std::shared_ptr<RowSet> rows_;
  int column_;
};

class AdoFields : public QObject {
  Q_OBJECT
  Q_PROPERTY(qint32 Count READ Count)

public:
  explicit AdoFields(std::shared_ptr<RowSet> rows) : rows_(std::move(rows)) {}
  qint32 Count() const { return qint32(rows_->columns.size()); }
  Q_INVOKABLE QObject* Item(const QVariant& Index);

private:
  std::shared_ptr<RowSet> rows_;
};

class AdoProperty : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Name READ Name)
  Q_PROPERTY(QVariant Value READ Value WRITE setValue)

public:
  AdoProperty(std::shared_ptr<CommandProperties> props, size_t index) : props_(std::move(props)), index_(index) {}
  QString Name() const { return props_->values[index_].first; }
  QVariant Value() const { return props_->values[index_].second; }
  void setValue(const QVariant& v);

private:
  std::shared_ptr<CommandProperties> props_;
  size_t index_;
};

class AdoProperties : public QObject {
  Q_OBJECT
  Q_PROPERTY(qint32 Count READ Count)

public:
  explicit AdoProperties(std::shared_ptr<CommandProperties> props) : props_(std::move(props)) {}
  qint32 Count() const { return qint32(props_->values.size()); }
  Q_INVOKABLE QObject* Item(const QVariant& Index);

private:
  std::shared_ptr<CommandProperties> props_;
};

}  // namespace platform::ado
