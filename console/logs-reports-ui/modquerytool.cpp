/*
 * Fills the query tool's combo boxes from a report database, turns the condition list into a
 * search request, and runs it into the results tree. The fill functions and the two searches open
 * the database read-only for themselves; RunQuery and BuildResultColumns use one their caller has
 * opened. A plain search derives its columns from the table, while a search within results takes
 * them from the tree's header, so the rows of both can be compared text by text.
 */
#include "console/logs-reports-ui/modquerytool.h"

#include "platform/ui/ui.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>
#include <QProgressBar>
#include <QSet>
#include <QTreeWidget>

using platform::jet::Access;
using platform::jet::Comparison;
using platform::jet::Database;
using platform::jet::Error;

namespace modQueryTool {

namespace {

// NewConditionItem writes these roles; HasPropertyCondition and BuildSearchRequest read them back.
// They start at Qt::UserRole, the first role Qt leaves to applications, so they stay clear of the
// item's display text.
enum ConditionRole { FieldRole = Qt::UserRole, OperatorRole, ValueRole };

// Serves as a title and as a marker: BuildSearchRequest recognises a detail table's columns by
// finding this exact text in second place.
const QString kComputerName = QStringLiteral("Computer Name");

// The columns the field list leaves out: keys, stamps and the name/value pair.
const QStringList kHiddenFields{QStringLiteral("ID"), QStringLiteral("Job_TimeStamp"), QStringLiteral("ComputerID"),
                                QStringLiteral("Property_Name"), QStringLiteral("Property_Value"),
                                QStringLiteral("Property_Class"), QStringLiteral("Row_ID"), QStringLiteral("Computer_ID")};

// The catalog lists a table's columns by name.
std::vector<platform::jet::Field> catalogOrder(std::vector<platform::jet::Field> fields) {
  std::sort(fields.begin(), fields.end(), [](const auto& a, const auto& b) { return a.name.compare(b.name, Qt::CaseInsensitive) < 0; });
  return fields;
}

// A table whose rows belong to a computer (one of its detail tables).
bool isComputerDetail(const std::vector<platform::jet::Field>& fields, const QString& table) {
  const bool linked = std::any_of(fields.begin(), fields.end(), [](const auto& f) {
    return f.name == QLatin1String("Computer_ID") || f.name == QLatin1String("ComputerID");
  });
  return linked && table != QLatin1String("Computer");
}

// The names of its computer that a detail table's search can compare.
const QStringList kComputerFields{QStringLiteral("Domain_Name"), QStringLiteral("Object_Name_SAM")};

bool hasField(const std::vector<platform::jet::Field>& fields, const QString& name) {
  return std::any_of(fields.begin(), fields.end(), [&](const auto& f) { return f.name == name; });
}

// An Error tests true when it holds a failure, so the negation gives true for an opened database.
// The reason for a failure is dropped here.
bool openDatabase(const QString& path, Database& db) { return !Database::Open(path.trimmed(), Access::ReadOnly, db); }

void showError(const Error& e) {
  platform::ui::MsgBox(QString::number(e.number) + QStringLiteral("\r\n") + e.description, platform::ui::vbOKOnly);
}

// Joins with a control character so that cell boundaries count: {"ab", "c"} and {"a", "bc"} give
// different keys.
QString rowKey(const QStringList& texts) { return texts.join(QChar(0x1f)); }

QStringList rowTexts(const QTreeWidgetItem& item) {
  QStringList texts;
  for (int c = 0; c < item.columnCount(); ++c) texts << item.text(c);
  return texts;
}

// Processing events lets the bar repaint and user input be handled while the search holds the
// thread, so other handlers can run in between. Without a bar no events are processed.
void setProgress(QProgressBar* bar, int value, bool visible) {
  if (!bar) return;
  bar->setValue(value);
  bar->setVisible(visible);
  QApplication::processEvents();
}

}  // namespace

// A text added here needs its entry in ComparisonOf, because BuildSearchRequest takes a text
// without one as Equal.
QStringList Operators() {
  return {QStringLiteral("="), QStringLiteral("!="), QStringLiteral("Contains"), QStringLiteral("Does Not Contain"),
          QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">=")};
}

std::optional<Comparison> ComparisonOf(const QString& op) {
  static const std::pair<const char*, Comparison> kOperators[] = {
      {"=", Comparison::Equal},       {"!=", Comparison::NotEqual},    {"<>", Comparison::NotEqual},
      {"<", Comparison::Less},        {"<=", Comparison::LessOrEqual}, {">", Comparison::Greater},
      {">=", Comparison::GreaterOrEqual}, {"Contains", Comparison::Contains},
      {"Does Not Contain", Comparison::DoesNotContain}};
  const QString trimmed = op.trimmed();
  for (const auto& [text, comparison] : kOperators)
    if (trimmed == QLatin1String(text)) return comparison;
  return std::nullopt;
}

bool FileExists(const QString& path) {
  const QFileInfo info(path.trimmed());
  return !path.trimmed().isEmpty() && info.isFile() && info.isReadable();
}

Error FillTableList(QComboBox& combo, const QString& database) {
  combo.clear();
  Database db;
  const Error e = Database::Open(database.trimmed(), Access::ReadOnly, db);
  if (!e) combo.addItems(db.TableNames());
  return e;
}

void FillFieldList(QComboBox& combo, const QString& database, const QString& table) {
  combo.clear();
  Database db;
  if (!openDatabase(database, db)) return;
  std::vector<platform::jet::Field> fields;
  if (db.Fields(table.trimmed(), fields)) return;
  bool hasProperties = false;
  std::vector<platform::jet::Field> listed = fields;
  if (isComputerDetail(fields, table.trimmed())) {
    // Lends a detail table the computer's name fields it lacks, before sorting, so they take their
    // alphabetical places. FillValueList recognises them by the same test and reads their values
    // from Computer.
    for (const QString& name : kComputerFields)
      if (!hasField(fields, name)) listed.push_back({name, platform::jet::FieldType::Text, 255});
  }
  for (const auto& f : catalogOrder(listed)) {
    if (f.name.contains(QLatin1String("Property_"))) hasProperties = true;
    if (!kHiddenFields.contains(f.name)) combo.addItem(f.name);
  }
  QStringList names;
  // Property names are offered as if they were columns: a table with Device_Name and pairs named
  // Speed and Size lists Device_Name, followed by Speed and Size.
  if (hasProperties && !db.DistinctValues(table.trimmed(), QStringLiteral("Property_Name"), names)) combo.addItems(names);
}

void FillValueList(QComboBox& combo, const QString& database, const QString& table, const QString& field) {
  combo.clear();
  Database db;
  if (!openDatabase(database, db)) return;
  QStringList values;
  std::vector<platform::jet::Field> fields;
  db.Fields(table, fields);
  // A computer's name on its detail table takes its values from the computers.
  const QString source = isComputerDetail(fields, table) && kComputerFields.contains(field) && !hasField(fields, field)
                             ? QStringLiteral("Computer")
                             : table;
  // A column field is read from its own column; another name is taken as a property, whose values
  // are the Property_Value entries stored under that Property_Name.
  const Error e = IsColumnField(field)
                      ? db.DistinctValues(source, field, values)
                      : db.DistinctValues(table, QStringLiteral("Property_Value"), values, QStringLiteral("Property_Name"), field);
  if (e) return;
  for (const QString& v : values) combo.addItem(v.trimmed());
  if (combo.count() > 0) combo.setCurrentIndex(0);
}

QString BuildCondition(const QString& op, const QString& field, const QString& value) {
  QString v = value;
  // Doubled quotes keep the shown text well formed: Contains with field Share_Name and value
  // O'Neil reads Share_Name LIKE '%O''Neil%'.
  v.replace(QLatin1Char('\''), QLatin1String("''"));
  const QString trimmed = op.trimmed();
  if (trimmed == QLatin1String("!=")) return QStringLiteral("NOT ") + field + QStringLiteral(" = '") + v + QLatin1Char('\'');
  if (trimmed == QLatin1String("Contains")) return field + QStringLiteral(" LIKE '%") + v + QStringLiteral("%'");
  if (trimmed == QLatin1String("Does Not Contain")) return QStringLiteral("NOT ") + field + QStringLiteral(" LIKE '%") + v + QStringLiteral("%'");
  return field + QLatin1Char(' ') + op + QStringLiteral(" '") + v + QLatin1Char('\'');
}

// The value is stored as typed, without the doubled quotes of the text, because BuildSearchRequest
// passes it on unchanged. The item belongs to no list yet, so the caller must add it to one or
// delete it.
QListWidgetItem* NewConditionItem(const QString& op, const QString& field, const QString& value) {
  auto* item = new QListWidgetItem(BuildCondition(op, field, value));
  item->setData(FieldRole, field);
  item->setData(OperatorRole, op.trimmed());
  item->setData(ValueRole, value);
  return item;
}

bool IsColumnField(const QString& field) {
  static const QString kColumnFields = QStringLiteral(
      "Device_Name,Drive_Name,Device_Desc,Printer_Name,Service_Name,Share_Name,StartupObject_Name,Task_Name,Domain_Name,"
      "Object_Name_AD,Object_Name_SAM");
  return kColumnFields.contains(field);
}

// Answers whether a condition on this field would join a property condition already listed. A
// column field gives false at once, whatever the list holds.
bool HasPropertyCondition(const QString& field, const QListWidget& conditions) {
  if (IsColumnField(field)) return false;
  for (int i = 0; i < conditions.count(); ++i)
    if (!IsColumnField(conditions.item(i)->data(FieldRole).toString())) return true;
  return false;
}

// Object Type comes first and the property pair last for every table; BuildSearchRequest counts on
// those positions to find the table's own columns in between.
QStringList BuildResultColumns(const Database& db, const QString& table) {
  QStringList titles{QStringLiteral("Object Type")};
  std::vector<platform::jet::Field> fields;
  db.Fields(table, fields);
  if (isComputerDetail(fields, table)) titles << kComputerName;
  for (const auto& f : catalogOrder(fields))
    if (!kHiddenFields.contains(f.name)) titles << f.name;
  titles << QStringLiteral("Property Name") << QStringLiteral("Property Value");
  return titles;
}

QStringList CollectResultColumns(const QTreeWidget& results) {
  QStringList titles;
  const QTreeWidgetItem* header = results.headerItem();
  for (int c = 0; header && c < results.columnCount(); ++c) titles << header->text(c);
  return titles;
}

platform::jet::SearchRequest BuildSearchRequest(const QString& table, const QStringList& columns,
                                                const QListWidget& conditions, bool andMode) {
  platform::jet::SearchRequest request;
  request.table = table;
  request.computerName = columns.size() > 1 && columns[1] == kComputerName;
  // With Object Type, Computer Name, Drive_Name, Size, Property Name, Property Value, first is 2
  // and the loop takes indexes 2 and 3. Without Computer Name it starts at 1. A list too short for
  // this layout yields no columns, since the bound is signed.
  const int first = request.computerName ? 2 : 1;
  for (int c = first; c < columns.size() - 2; ++c) request.columns << columns[c].trimmed();
  for (int i = 0; i < conditions.count(); ++i) {
    const QListWidgetItem* item = conditions.item(i);
    const QString field = item->data(FieldRole).toString().trimmed();
    const auto comparison = ComparisonOf(item->data(OperatorRole).toString());
    request.conditions.push_back({field, comparison.value_or(Comparison::Equal), item->data(ValueRole).toString(),
                                  IsColumnField(field)});
  }
  request.matchAll = andMode;
  request.maxRows = kMaxResults;
  return request;
}

bool RunQuery(Grid& grid, const QListWidget& conditions, const QString& table, const QStringList& columns, bool andMode,
              const Database& db, QProgressBar* progress, const std::function<bool()>& stopped) {
  grid.clear();
  setProgress(progress, 0, true);
  const Error e = platform::jet::Search(db, BuildSearchRequest(table, columns, conditions, andMode), grid, [&](int percent) {
    setProgress(progress, percent, true);
    return !(stopped && stopped());
  });
  setProgress(progress, 100, false);
  if (e) {
    grid.clear();
    // A stop by the user is no error to report, but it still returns false, so the callers leave
    // their listed results alone.
    if (e.number != platform::jet::kErrCancelled) showError(e);
    return false;
  }
  if (grid.empty()) {
    platform::ui::MsgBox(QStringLiteral("No Records were found matching the criteria specified."), platform::ui::vbOKOnly);
  } else if (grid.size() > size_t(kMaxResults)) {
    // Exactly 100000 rows pass without the notice; with 100001 the last one is dropped.
    grid.resize(size_t(kMaxResults));
    platform::ui::MsgBox(QStringLiteral("More than %1 records match the criteria specified; the first %1 are listed.")
                             .arg(kMaxResults),
                         platform::ui::vbOKOnly);
  }
  return true;
}

void RunSearch(QTreeWidget& results, const QString& database, const QString& table, const QListWidget& conditions,
               bool andMode, QProgressBar* progress, const std::function<bool()>& stopped) {
  Database db;
  if (Error e = Database::Open(database.trimmed(), Access::ReadOnly, db); e) {
    showError(e);
    return;
  }
  const QStringList columns = BuildResultColumns(db, table);
  Grid grid;
  // The tree is touched only after the query succeeds, so a failed or stopped search keeps the old
  // rows. A search that finds nothing counts as a success and does empty the list.
  if (!RunQuery(grid, conditions, table, columns, andMode, db, progress, stopped)) return;
  results.clear();
  results.setHeaderLabels(columns);
  ShowResults(grid, results);
}

void RunSearchWithinResults(QTreeWidget& results, const QString& database, const QString& table,
                            const QListWidget& conditions, bool andMode, QProgressBar* progress,
                            const std::function<bool()>& stopped) {
  Database db;
  if (Error e = Database::Open(database.trimmed(), Access::ReadOnly, db); e) {
    showError(e);
    return;
  }
  Grid grid;
  // Reusing the listed header gives the new rows the same cells in the same order, which
  // KeepMatchingResults needs to compare them.
  if (!RunQuery(grid, conditions, table, CollectResultColumns(results), andMode, db, progress, stopped)) return;
  KeepMatchingResults(grid, results);
}

void ShowResults(const Grid& grid, QTreeWidget& results) {
  results.clear();
  QList<QTreeWidgetItem*> items;
  items.reserve(qsizetype(grid.size()));
  for (const QStringList& row : grid) items << new QTreeWidgetItem(row);
  // A sorted list would put each row before the equal ones already there:
  // the rows go in as found and are sorted once, keeping that order for equals.
  const bool sorted = results.isSortingEnabled();
  results.setSortingEnabled(false);
  results.addTopLevelItems(items);
  results.setSortingEnabled(sorted);
}

void KeepMatchingResults(const Grid& grid, QTreeWidget& results) {
  // A search within results that finds nothing leaves the list as it was, instead of removing
  // every row.
  if (grid.empty()) return;
  QSet<QString> found;
  for (const QStringList& row : grid) found.insert(rowKey(row));
  // Goes from the last row up, because taking a row shifts the ones below it. takeTopLevelItem
  // gives up the tree's ownership, so the row must be deleted here.
  for (int i = results.topLevelItemCount() - 1; i >= 0; --i) {
    if (!found.contains(rowKey(rowTexts(*results.topLevelItem(i))))) delete results.takeTopLevelItem(i);
  }
}

}  // namespace modQueryTool
