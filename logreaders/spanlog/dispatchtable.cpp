/*
 * Pairs each member name of the interface with the fixed number by which late-bound callers reach
 * it, and hands the table out through one function. Clients may have stored these numbers, so a
 * new member should take a new number and existing ones should keep theirs.
 */
#include "logreaders/spanlog/dispatchtable.h"

#include "logreaders/spanlog/elwrapper2.h"

namespace {

using platform::com::DispatchEntry;

// _ELWrapper2: one DISPID per member, in interface order (a property's read and write share it).
constexpr DispatchEntry kELWrapper2Dispatch[] = {
    {1, "VistaDetected"},        {2, "RemoteMachineVista"},   {3, "IsEVTX"},            {4, "TransformKeywordOpcode"},
    {5, "TransformAuditSuccessFailure"}, {6, "TransformUser"}, {7, "SeekVista"},        {8, "OpenLog"},
    {9, "CloseLog"},             {10, "GetLogEntryTotal"},    {11, "GetOldestOrdinal"}, {12, "ViewNextLogRecordXML"},
    {13, "ViewNextLogRecord"},   {14, "CurrentRecordNumber"}, {15, "EnableOrdinalSeek"}, {16, "EVTFileName"},
    {17, "ErrorDescription"},    {18, "LastError"},           {19, "QueryString"},      {20, "ElementArraySize"},
    {21, "LogType"},             {22, "LookupDescription"},   {23, "OrdinalRecordNumber"}, {24, "ReadingBackup"},
    {25, "RecordAccountInfo"},   {26, "RemoveCRLF"},          {27, "SeekDisabled"},     {28, "SeekMostRecent"},
    {29, "ServerName"},          {30, "TotalLogEntries"},     {31, "FixGUIDs"},         {32, "OldestVistaOrdinal"},
};

}  // namespace

namespace spanlog {

// The array is a constant with static storage, so a result that refers to it stays valid for the
// whole run.
platform::com::DispatchTable elWrapper2Dispatch() { return kELWrapper2Dispatch; }

}  // namespace spanlog
