/*
 * Binds the Skeinview class to the numbers and names through which dispatch clients reach its
 * members. The table is private to this translation unit, and dispatchTables hands it out paired
 * with the class's meta-object. A client may keep a number instead of a name, so an existing
 * number has to stay with its member.
 */
#include "logreaders/quillon/dispatchtable.h"

#include "logreaders/quillon/skeinview.h"

namespace {

using platform::com::DispatchEntry;

// ISkeinview: DISPIDs are the members' positions in the interface.
constexpr DispatchEntry kSkeinviewDispatch[] = {
    {1, "ServerName"},           {2, "EVTFileName"},           {3, "ChannelName"},          {4, "QueryString"},
    {5, "ReadingBackup"},        {6, "SeekMostRecent"},        {7, "ErrorDescription"},     {8, "OpenLog"},
    {9, "CloseLog"},             {10, "ViewNextLogRecordXML"}, {11, "QueryTimeout"},        {12, "ElementArraySize"},
    {13, "RemoveCRLF"},          {14, "RecordAccountInfo"},    {15, "GetChannelConfigHandle"}, {16, "CloseChannelConfigHandle"},
    {17, "GetLogFileHandle"},    {18, "GetChannelConfigProperty"}, {19, "GetLogProperty"}, {20, "RenderEventData"},
    {21, "IsVista"},             {22, "InitRC"},               {23, "CurrentRecordNumber"}, {24, "CurrentRecordNumberHi"},
    {25, "ReQuery"},             {26, "TotalLogEntries"},      {27, "TotalLogEntriesHi"},   {28, "OldestOrdinal"},
    {29, "OldestOrdinalHi"},     {30, "LookupDescription"},    {31, "Seek"},
};

}  // namespace

namespace quillon {

// The array has static storage duration, so the returned entry may go on referring to it after the
// call.
std::vector<platform::com::ClassDispatch> dispatchTables() { return {{&Skeinview::staticMetaObject, kSkeinviewDispatch}}; }

}  // namespace quillon
