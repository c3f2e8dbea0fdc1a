// The statements of the name/value searches (search.h).
#include "platform/jet/search.h"
#include "platform/jet/database_p.h"

namespace platform::jet {

namespace {

const QString kComputer = QStringLiteral("Computer");
// The columns of a computer's own row that a detail row's search can compare.
const QStringList kComputerColumns{QStringLiteral("Domain_Name"), QStringLiteral("Object_Name_AD"), QStringLiteral("Object_Name_SAM")};

QString comparisonSql(Comparison c, const QString& operand, const QString& mark) {
  switch (c) {
    case Comparison::Equal: return operand + QLatin1String(" = ") + mark;
    case Comparison::NotEqual: return QLatin1String("NOT ") + operand + QLatin1String(" = ") + mark;
    case Comparison::Less: return operand + QLatin1String(" < ") + mark;
    case Comparison::LessOrEqual: return operand + QLatin1String(" <= ") + mark;
    case Comparison::Greater: return operand + QLatin1String(" > ") + mark;
    case Comparison::GreaterOrEqual: return operand + QLatin1String(" >= ") + mark;
    case Comparison::Contains: return operand + QLatin1String(" LIKE ") + mark + QLatin1String(" ESCAPE '\\'");
    case Comparison::DoesNotContain:
      return QLatin1String("NOT ") + operand + QLatin1String(" LIKE ") + mark + QLatin1String(" ESCAPE '\\'");
  }
  return {};
}

// "Contains" looks for the value as typed: its own wildcards are plain characters.
QVariant operandValue(Comparison c, const QString& value) {
  if (c != Comparison::Contains && c != Comparison::DoesNotContain) return value;
  QString escaped = value;
  escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  escaped.replace(QLatin1Char('%'), QLatin1String("\\%"));
  escaped.replace(QLatin1Char('_'), QLatin1String("\\_"));
  return QLatin1Char('%') + escaped + QLatin1Char('%');
}

}  // namespace

Error BuildSearchStatement(const Database& db, const SearchRequest& request, SearchStatement& out) {
  out = {};
  std::vector<Field> fields;
  if (Error e = db.Fields(request.table, fields); e) return e;
  // Every name is the catalog's own spelling of a field of the table.
  const auto column = [&](const QString& name, QString& spelled) -> Error {
    for (const Field& f : fields) {
      if (f.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
        spelled = f.name;
        return {};
      }
    }
    return errorOf({store::Failure::NoSuchField, name});
  };
  const QString t = store::quoted(request.table) + QLatin1Char('.');
  const bool computersPresent = request.computerName && db.impl()->file->hasRows(kComputer);
  QVariantList params{request.table};
  QString select = QStringLiteral("SELECT DISTINCT ?1 AS \"Object_Type\"");
  QString link;
  if (request.computerName) {
    if (Error e = column(QStringLiteral("Computer_ID"), link); e) return e;
    select += computersPresent ? QStringLiteral(", \"Computer\".\"Object_Name_SAM\"") : QStringLiteral(", 'N/A' AS \"ComputerName\"");
  }
  for (const QString& name : request.columns) {
    QString spelled;
    if (Error e = column(name, spelled); e) return e;
    select += QStringLiteral(", ") + t + store::quoted(spelled);
  }
  QString propertyName;
  QString propertyValue;
  if (column(QStringLiteral("Property_Name"), propertyName) || column(QStringLiteral("Property_Value"), propertyValue))
    return {kErrItemNotFound, QStringLiteral("The table '%1' is not one of a report database: it has no fields Property_Name and "
                                             "Property_Value to search.").arg(request.table)};
  select += QStringLiteral(", ") + t + store::quoted(propertyName) + QStringLiteral(", ") + t + store::quoted(propertyValue);
  select += QStringLiteral(" FROM ") + store::quoted(request.table);

  // The columns of the Computer table that the join brings: the name, and
  // those of the computer that conditions on a detail table compare.
  QStringList computerColumns{QStringLiteral("ComputerID"), QStringLiteral("Object_Name_SAM")};
  // A column field that a detail table lacks is its computer's, when it is
  // one of the computer's names; while no computer has rows, it has no value.
  const auto operand = [&](const QString& field, QString& sql) -> Error {
    QString spelled;
    const Error e = column(field, spelled);
    if (!e) {
      sql = t + store::quoted(spelled);
      return {};
    }
    const auto own = std::find_if(kComputerColumns.begin(), kComputerColumns.end(),
                                  [&](const QString& c) { return c.compare(field.trimmed(), Qt::CaseInsensitive) == 0; });
    if (!request.computerName || own == kComputerColumns.end()) return e;
    if (!computerColumns.contains(*own)) computerColumns << *own;
    sql = computersPresent ? QStringLiteral("\"Computer\".") + store::quoted(*own) : QStringLiteral("NULL");
    return {};
  };
  QStringList conditions;
  for (const SearchCondition& c : request.conditions) {
    const auto mark = [&params](const QVariant& v) {
      params << v;
      return QStringLiteral("?%1").arg(params.size());
    };
    if (c.columnField) {
      QString compared;
      if (Error e = operand(c.field, compared); e) return e;
      conditions << QLatin1Char('(') + comparisonSql(c.comparison, compared, mark(operandValue(c.comparison, c.value))) +
                        QLatin1Char(')');
    } else {
      const QString nameMark = mark(c.field);
      conditions << QLatin1Char('(') + t + store::quoted(propertyName) + QStringLiteral(" = ") + nameMark + QStringLiteral(" AND ") +
                        comparisonSql(c.comparison, t + store::quoted(propertyValue), mark(operandValue(c.comparison, c.value))) +
                        QLatin1Char(')');
    }
  }
  out.sql = select;
  if (computersPresent) {
    // The Computer table holds a row per property of a computer: its names
    // are taken once per computer before they are joined to the rows.
    QStringList quotedColumns;
    for (const QString& c : computerColumns) quotedColumns << store::quoted(c);
    out.sql += QStringLiteral(" INNER JOIN (SELECT DISTINCT ") + quotedColumns.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM \"Computer\") AS \"Computer\" ON ") + t + store::quoted(link) +
               QStringLiteral(" = \"Computer\".\"ComputerID\"");
  }
  if (!conditions.isEmpty())
    out.sql += QStringLiteral(" WHERE ") + conditions.join(request.matchAll ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
  out.parameters = params;
  return {};
}

Error Search(const Database& db, const SearchRequest& request, std::vector<QStringList>& rows,
             const std::function<bool(int)>& progress) {
  rows.clear();
  SearchStatement statement;
  if (Error e = BuildSearchStatement(db, request, statement); e) return e;
  if (progress && !progress(0)) return errorOf({store::Failure::Interrupted, {}});
  if (const store::Outcome o = db.impl()->file->select(statement.sql, statement.parameters, rows, progress, request.maxRows); o)
    return o.failure == store::Failure::Busy ? inUse(db.path()) : errorOf(o);
  if (progress) progress(100);
  return {};
}

}  // namespace platform::jet
