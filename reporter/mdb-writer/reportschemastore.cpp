// The layout of the report database: every name here is part of the file's
// format, which the query tool and users' own queries read.
#include "reporter/mdb-writer/reportdatabase.h"

namespace reporter::mdb {

using platform::jet::Field;
using platform::jet::FieldType;
using platform::jet::IndexDef;
using platform::jet::TableDef;

namespace {

// Position is object type minus 1, so type 3 (kComputerType) finds "Computer" at index 2.
// Reordering the names would send rows to another type's table.
const char* const kObjectTables[kObjectTypeCount] = {
    "Machine User", "Domain User", "Computer", "Machine Group", "Domain Local Group",
    "Global Group", "Domain Universal Group", "Contact", "File Share", "Printer"};

// What differs between the detail tables: the table's name, the column holding the item's name (""
// where the table has none), and the name of the saved query over it.
struct DetailLayout {
  const char* table;
  const char* item;
  const char* query;
};
// Indexed directly by DetailTable, so the entries must stay in the order of that enum; the order
// of the queries is kept apart, in kQueryOrder.
const DetailLayout kDetailTables[kDetailTableCount] = {
    {"ComputerServices", "Service_Name", "ServicesQuery"},
    {"ComputerDevices", "Device_Name", "DevicesQuery"},
    {"ComputerShares", "Share_Name", "SharesQuery"},
    {"ComputerPrinters", "Printer_Name", "PrintersQuery"},
    {"ComputerTasks", "Task_Name", "TasksQuery"},
    {"ComputerDrives", "Drive_Name", "DrivesQuery"},
    {"ComputerSoftware", "", "SoftwareQuery"},
    {"ComputerNetDevices", "Device_Desc", "NetDevicesQuery"},
    {"ComputerStartupPrograms", "StartupObject_Name", "StartupProgramsQuery"},
};

// The saved queries, in the order they are stored.
const DetailTable kQueryOrder[kDetailTableCount] = {ComputerServices, ComputerDevices, ComputerDrives,
                                                    ComputerNetDevices, ComputerPrinters, ComputerShares,
                                                    ComputerSoftware, ComputerTasks, ComputerStartupPrograms};

Field text(const char* name) { return {QString::fromLatin1(name), FieldType::Text, 255}; }
Field number(const char* name) { return {QString::fromLatin1(name), FieldType::Integer, 0}; }
Field date(const char* name) { return {QString::fromLatin1(name), FieldType::Date, 0}; }
Field autoNumber(const char* name) { return {QString::fromLatin1(name), FieldType::AutoNumber, 0}; }

}  // namespace

// The range check comes before the lookup: 10 gives "Printer", while 0 and 11 give an empty string
// instead of reading outside the array.
QString objectTableName(int objectType) {
  return objectType >= 1 && objectType <= kObjectTypeCount ? QString::fromLatin1(kObjectTables[objectType - 1]) : QString();
}

QString detailTableName(DetailTable table) { return QString::fromLatin1(kDetailTables[table].table); }
QString detailItemColumn(DetailTable table) { return QString::fromLatin1(kDetailTables[table].item); }

// The key's name carries the table's name, as in "PK_Contact"; the other two index names are the
// same in every object table.
TableDef objectTableDef(const QString& name) {
  TableDef t{name,
             {autoNumber("ID"), text("Object_Name_SAM"), text("Object_Name_AD"), text("Domain_Name"),
              date("Job_TimeStamp"), text("Property_Name"), text("Property_Value")},
             {{QStringLiteral("PK_") + name, {QStringLiteral("Job_TimeStamp"), QStringLiteral("ID")}, true, true},
              {QStringLiteral("IDX_JOB_TIMESTAMP"), {QStringLiteral("Job_TimeStamp")}},
              {QStringLiteral("IDX_PROPERTY_NAME"), {QStringLiteral("Property_Name")}}}};
  // Compared without regard to case. The two extra columns go at the end, so the first seven stand
  // in the same place in every object table.
  if (name.toUpper() == QLatin1String("COMPUTER")) {
    t.fields.push_back(text("Property_Class"));
    t.fields.push_back(number("ComputerID"));
  }
  return t;
}

TableDef detailTableDef(DetailTable table) {
  TableDef t{detailTableName(table), {autoNumber("Row_ID"), number("Computer_ID"), date("Job_TimeStamp")}, {}};
  // An empty item name ends at its first character, so ComputerSoftware gets five columns and the
  // other detail tables six.
  if (*kDetailTables[table].item) t.fields.push_back(text(kDetailTables[table].item));
  t.fields.push_back(text("Property_Name"));
  t.fields.push_back(text("Property_Value"));
  return t;
}

// The right join keeps detail rows whose computer has no Computer row, with empty names. A
// computer has one Computer row per property, so the join repeats each detail row; DISTINCT folds
// the repeats. With two Computer rows numbered 6 and one software row for 6, the join yields two
// equal rows and the query one. Row_ID, part of the selected columns, keeps different detail rows
// apart.
std::vector<SavedQuery> savedQueries() {
  std::vector<SavedQuery> out;
  for (DetailTable table : kQueryOrder) {
    const QString t = detailTableName(table);
    // Table names go into the SQL unquoted, which works because no detail table's name contains a
    // space.
    out.push_back({QString::fromLatin1(kDetailTables[table].query),
                   QStringLiteral("SELECT DISTINCT Computer.Object_Name_SAM, Computer.Object_Name_AD, Computer.Domain_Name, ") + t +
                       QStringLiteral(".* FROM Computer RIGHT JOIN ") + t + QStringLiteral(" ON Computer.ComputerID = ") + t +
                       QStringLiteral(".Computer_ID")});
  }
  return out;
}

}  // namespace reporter::mdb
