/*
 * Pairs each DISPID of the control with a member name and hands the table out together with the
 * control's meta-object. The names must stay equal to the properties and invokable methods that
 * CLogsiftCtrl declares, and the numbers must not change, since callers may bind by either.
 */
#include "logreaders/logsift/dispatchtable.h"

#include "logreaders/logsift/logsift.h"

namespace {

using platform::com::DispatchEntry;

// _DLogsift: the 14 properties, the five methods and the standard about box.
constexpr DispatchEntry kLogsiftDispatch[] = {
    {1, "ServerName"},         {2, "LogType"},         {3, "RecordAccountInfo"}, {4, "LookupDescription"},
    {5, "CurrentRecordNumber"}, {6, "TotalLogEntries"}, {7, "EVTFileName"},       {8, "ReadingBackup"},
    {9, "RemoveCRLF"},         {10, "SeekMostRecent"}, {11, "SeekDisabled"},     {12, "LastError"},
    {13, "EnableOrdinalSeek"}, {14, "OrdinalRecordNumber"}, {15, "OpenLog"},     {16, "CloseLog"},
    {17, "ViewNextLogRecord"}, {18, "GetLogEntryTotal"}, {19, "GetOldestOrdinal"}, {-552, "AboutBox"},
};

}  // namespace

namespace logsift {

std::vector<platform::com::ClassDispatch> dispatchTables() { return {{&CLogsiftCtrl::staticMetaObject, kLogsiftDispatch}}; }

}  // namespace logsift
