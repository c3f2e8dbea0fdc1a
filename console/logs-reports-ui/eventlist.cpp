/*
 * Holds the event rows and serves them to a Qt view as text, icons and accessible text. Changes to
 * the rows are wrapped in the model's signals, which the view needs to stay in step with rows_.
 * Display and sorting both take their text from cellText, so a column sorts by what it shows. The
 * kTypes table links a record's type text to its icon number and back.
 */
#include "console/logs-reports-ui/eventlist.h"

#include <QApplication>
#include <QStyle>

#include <algorithm>

namespace {

// type is in upper case because iconForType compares it with an upper-cased text; text is the
// spelling given back for reading aloud.
struct TypeIcon {
  const char* type;
  EventIcon icon;
  const char* text;
};

constexpr TypeIcon kTypes[] = {
    {"INFORMATION", IconInfo, "Information"},        {"WARNING", IconWarning, "Warning"},
    {"ERROR", IconError, "Error"},                   {"SUCCESS AUDIT", IconSuccessAudit, "Success Audit"},
    {"FAILURE AUDIT", IconFailureAudit, "Failure Audit"},
};

QIcon pictureOf(int icon) {
  const QStyle* style = QApplication::style();
  if (!style) return {};
  switch (icon) {
    case IconInfo: return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case IconWarning: return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case IconError: return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case IconSuccessAudit: return style->standardIcon(QStyle::SP_DialogApplyButton);
    case IconFailureAudit: return style->standardIcon(QStyle::SP_DialogCancelButton);
    default: return {};
  }
}

// The order must match the column numbers in cellText. The entry at 2 is not shown, as headerData
// gives categoryHeading_ there.
const char* const kHeadings[EventListModel::kColumns] = {"Date and Time", "Source", "Category", "Event ID", "User", "Computer",
                                                         "Description", "IndexNumber"};

}  // namespace

EventIcon iconForType(const QString& typeOfEvent) {
  const QString t = typeOfEvent.trimmed().toUpper();
  for (const TypeIcon& k : kTypes)
    if (t == QLatin1String(k.type)) return k.icon;
  // An unknown type gets no picture, and typeTextOfIcon then gives an empty text for it.
  return IconNone;
}

QString typeTextOfIcon(int icon) {
  for (const TypeIcon& k : kTypes)
    if (k.icon == icon) return QString::fromLatin1(k.text);
  return {};
}

EventListModel::EventListModel(QObject* parent)
    : QAbstractTableModel(parent), categoryHeading_(QStringLiteral("Category")) {}

void EventListModel::clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void EventListModel::append(const EventRow& row) {
  // The new row's index is the count before the push, and beginInsertRows must announce it before
  // rows_ grows.
  const int at = count();
  beginInsertRows(QModelIndex(), at, at);
  rows_.push_back(row);
  endInsertRows();
}

QString EventListModel::cellText(const EventRow& row, int column) {
  switch (column) {
    case 0: return row.DateAndTime;
    case 1: return row.Source;
    case 2: return row.Category;
    case 3: return row.EventID;
    case 4: return row.User;
    case 5: return row.Computer;
    case 6: return row.Description;
    case 7: return row.Number;
    default: return {};
  }
}

void EventListModel::sortByText(int column, Qt::SortOrder order) {
  emit layoutAboutToBeChanged();
  // Rows with equal text keep their present order in both directions, because neither comparison
  // is true for equals. Event IDs and numbers compare as text too, so "1000" comes before "99"
  // when ascending.
  std::stable_sort(rows_.begin(), rows_.end(), [column, order](const EventRow& a, const EventRow& b) {
    const int c = QString::compare(cellText(a, column), cellText(b, column), Qt::CaseInsensitive);
    return order == Qt::AscendingOrder ? c < 0 : c > 0;
  });
  emit layoutChanged();
}

// A valid parent is a cell, and cells of a table have no children, hence 0.
int EventListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }
int EventListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant EventListModel::data(const QModelIndex& index, int role) const {
  // Checked before rows_ is indexed, since operator[] does no range check of its own.
  if (!index.isValid() || index.row() >= count()) return {};
  const EventRow& r = rows_[size_t(index.row())];
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: return cellText(r, index.column());
    case Qt::DecorationRole: return index.column() == 0 ? QVariant(pictureOf(r.Icon)) : QVariant();
    case Qt::AccessibleTextRole:
      // Only the first cell speaks for the row, for example "1/5/2006 9:07:03 AM, Error, Disk,
      // Event ID 7"; the others give their own text.
      if (index.column() != 0) return cellText(r, index.column());
      return QStringList{r.DateAndTime, typeTextOfIcon(r.Icon), r.Source, QStringLiteral("Event ID ") + r.EventID}.join(QStringLiteral(", "));
    default: return {};
  }
}

QVariant EventListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= kColumns) return {};
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  return section == 2 ? categoryHeading_ : QString::fromLatin1(kHeadings[section]);
}

void EventListModel::setCategoryHeading(const QString& heading) {
  categoryHeading_ = heading;
  // Views keep showing the old heading until told, and only column 2 has changed.
  emit headerDataChanged(Qt::Horizontal, 2, 2);
}
