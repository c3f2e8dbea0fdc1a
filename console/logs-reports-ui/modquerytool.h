// The query engine of the report database query tool (frmQueryTool): the
// tables, fields and values of a report database, conditions over one table,
// searches and searches within the listed results.
//
// A condition is kept as its parts (field, operator, value) on its item of
// the condition list, which shows its text; the search is built from the
// parts, with the field checked against the table and the value bound, never
// from the text. Operators come from a fixed list.
#pragma once

#include "platform/jet/search.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QTreeWidget;

namespace modQueryTool {

// The operators a condition may use, as the list offers them first.
QStringList Operators();
// The comparison an operator text stands for (trimmed, any case); none for
// a text that is not an operator.
std::optional<platform::jet::Comparison> ComparisonOf(const QString& op);

bool FileExists(const QString& path);
// The tables of the database; the error when it cannot be opened (a file
// that is no database, or an Access file mdbtools cannot read).
platform::jet::Error FillTableList(QComboBox& combo, const QString& database);
void FillFieldList(QComboBox& combo, const QString& database, const QString& table);
void FillValueList(QComboBox& combo, const QString& database, const QString& table, const QString& field);

// The condition's text as the list shows it.
QString BuildCondition(const QString& op, const QString& field, const QString& value);
// A condition list item that carries the condition's parts.
QListWidgetItem* NewConditionItem(const QString& op, const QString& field, const QString& value);
bool IsColumnField(const QString& field);
bool HasPropertyCondition(const QString& field, const QListWidget& conditions);

// The result columns: "Object Type", "Computer Name" (detail tables), the
// table's own searchable columns, "Property Name", "Property Value".
QStringList BuildResultColumns(const platform::jet::Database& db, const QString& table);
QStringList CollectResultColumns(const QTreeWidget& results);
// The search for a column set and the condition list.
platform::jet::SearchRequest BuildSearchRequest(const QString& table, const QStringList& columns,
                                                const QListWidget& conditions, bool andMode);

// Most rows a search lists.
inline constexpr int kMaxResults = 100000;

using Grid = std::vector<QStringList>;
// Runs the search with progress on the bar; false when it failed (the
// message has been shown) or was stopped. The grid is empty when nothing
// was found (the message has been shown).
bool RunQuery(Grid& grid, const QListWidget& conditions, const QString& table, const QStringList& columns, bool andMode,
              const platform::jet::Database& db, QProgressBar* progress, const std::function<bool()>& stopped = {});
void RunSearch(QTreeWidget& results, const QString& database, const QString& table, const QListWidget& conditions,
               bool andMode, QProgressBar* progress, const std::function<bool()>& stopped = {});
void RunSearchWithinResults(QTreeWidget& results, const QString& database, const QString& table,
                            const QListWidget& conditions, bool andMode, QProgressBar* progress,
                            const std::function<bool()>& stopped = {});
void ShowResults(const Grid& grid, QTreeWidget& results);
// Removes the listed rows that no row of the grid equals in every column.
void KeepMatchingResults(const Grid& grid, QTreeWidget& results);

}  // namespace modQueryTool
