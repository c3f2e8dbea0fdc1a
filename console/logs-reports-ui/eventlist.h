// The rows of the log viewer's event list (lvEvents): one page of up to ten
// records, eight columns, sortable by a column's text. A row's first cell
// carries the record's type as its icon; assistive technology reads it as
// the row's date, type, source and event ID.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <vector>

// The type pictures of ilIcons by index (1-based; 0 none).
enum EventIcon : int { IconNone = 0, IconInfo = 1, IconWarning = 2, IconError = 3, IconSuccessAudit = 6, IconFailureAudit = 7 };

// The picture index of a record's type text (trimmed and upper-cased).
EventIcon iconForType(const QString& typeOfEvent);
// "Information", "Warning", ... for a picture index; "" for none.
QString typeTextOfIcon(int icon);

struct EventRow {
  QString DateAndTime;
  int Icon = IconNone;
  QString Source, Category, EventID, User, Computer, Description, Number;
};

class EventListModel : public QAbstractTableModel {
  Q_OBJECT

public:
  static constexpr int kColumns = 8;
  explicit EventListModel(QObject* parent = nullptr);

  void clear();
  void append(const EventRow& row);
  const EventRow& row(int index) const { return rows_.at(size_t(index)); }
  int count() const { return int(rows_.size()); }
  // The text of a cell by column (0 the item text, 1..7 the sub-items).
  static QString cellText(const EventRow& row, int column);

  // Sorting by a column's text, as the list sorts; the order is the
  // descending or ascending flag of the list, kept across pages.
  void sortByText(int column, Qt::SortOrder order);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  void setCategoryHeading(const QString& heading);

private:
  std::vector<EventRow> rows_;
  QString categoryHeading_;
};
