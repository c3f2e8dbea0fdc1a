/*
 * Pairs the member names of the reporter's interface with the DISPIDs 1 to 16 and hands them out
 * as one constant table. Clients may hold these numbers, so a new member needs a new number and
 * the existing ones must stay.
 */
#include "reporter/dispatchtable.h"

namespace {

using platform::com::DispatchEntry;

// One DISPID per member; a property's two accessors share it.
constexpr DispatchEntry kReporterDispatch[] = {
    {1, "ReportOutputPath"},  {2, "DomainMode"},   {3, "DomainName"},         {4, "FunctionalityModeName"},
    {5, "MachineName"},       {6, "ReportComments"}, {7, "OpMode"},           {8, "SortDirection"},
    {9, "PropertyDisplayMode"}, {10, "ReportFormat"}, {11, "PersistenceBehavior"}, {12, "DomainDistinguishedName"},
    {13, "ComputerData"},     {14, "Report"},      {15, "AddReportableObject"}, {16, "DatabaseFormat"},
};

}  // namespace

namespace reporter {

platform::com::DispatchTable reporterDispatch() { return kReporterDispatch; }

}  // namespace reporter
