/*
 * Ties the control's DISPIDs to method names and pairs that table with the Qt meta-object of
 * CLanbridgeCtrl, so that a call by number can be matched to a method. One function returns the
 * pairing; the other declares it and then creates a control to go with it. Automation clients may
 * store the numbers when they are built, so an entry that changes its number breaks them, and a
 * new method needs a number not yet used. The names are plain strings: the compiler does not
 * notice when a method is renamed in the class but not here.
 */
#include "netcontrol/dispatchtable.h"

#include "netcontrol/lanbridge.h"

namespace {

using platform::com::DispatchEntry;

// _DLanbridge: DISPIDs 1 to 90 and the standard about box.
constexpr DispatchEntry kLanbridgeDispatch[] = {
    {1, "GetFullUserName"},
    {2, "CreateNewUser"},
    {3, "GetPDCName"},
    {4, "DeleteUser"},
    {5, "GetDCName"},
    {6, "RaiseAlert"},
    {7, "ChangeUserPassword"},
    {8, "EnumUsers"},
    {9, "EnumServers"},
    {10, "IsFlagSet"},
    {11, "GetGroupID"},
    {12, "SetGroupID"},
    {13, "GetPrimaryGroupID"},
    {14, "CreateMachineAccount"},
    {15, "EnumTrusting"},
    {16, "CheckForShare"},
    {17, "ShellPlus"},
    {18, "IsPassChangeEminent"},
    {19, "SetPasswordChange"},
    {20, "GetSharePath"},
    {21, "DeleteShare"},
    {22, "ChangeUserName"},
    {23, "GetAccountPolicy1"},
    {24, "GetAccountPolicy2"},
    {25, "IsDomainController"},
    {26, "IsDomain"},
    {27, "SetSharePath"},
    {28, "GetNameFromSid"},
    {29, "GetSIDFromName"},
    {30, "GetShareComment"},
    {31, "SetShareComment"},
    {32, "SetServiceAccountInfo"},
    {33, "SetAccountPolicy1"},
    {34, "SetAccountPolicy2"},
    {35, "DeleteSession"},
    {36, "DeleteGroup"},
    {37, "AddGroup"},
    {38, "AddUserToGroup"},
    {39, "DelUserFromGroup"},
    {40, "EnumTrustedDomains"},
    {41, "SetLogonHours"},
    {42, "GetLogonHours"},
    {43, "SetLogonHours2"},
    {44, "IsAdmin"},
    {45, "GetFullNameDesc"},
    {46, "GetSuppServCont"},
    {47, "DeleteResource"},
    {48, "DcOperations"},
    {49, "SendMessage"},
    {50, "AddToACL"},
    {51, "GetShareUserLimit"},
    {52, "SetShareUserLimit"},
    {53, "GetRIDFromName"},
    {54, "GetLoggedOnUser"},
    {55, "GetDependentServices"},
    {56, "EnumGlobalGroups"},
    {57, "EnumLocalGroups"},
    {58, "StartServiceWithArgs"},
    {59, "GetAccessControlEntries"},
    {60, "SetNewPassword"},
    {61, "EnumAccountRights"},
    {62, "GetPrivDisplayName"},
    {63, "Authenticate"},
    {64, "AddAccountRight"},
    {65, "DeleteAccountRight"},
    {66, "SetAuditPolicy"},
    {67, "GetAuditPolicy"},
    {68, "GetServerDateTime"},
    {69, "SetServerShowHide"},
    {70, "GetAlertList"},
    {71, "ShellPrinter"},
    {72, "GetNetworkSpeed"},
    {73, "GetOSVersion"},
    {74, "GetDialupInfo"},
    {75, "SetDialupInfo"},
    {76, "GetInteractiveUserName"},
    {77, "ChangeGroupName"},
    {78, "EnumDevices"},
    {79, "GetDeviceStartup"},
    {80, "GetDeviceState"},
    {81, "GetDeviceAcceptedControls"},
    {82, "SetDeviceStartup"},
    {83, "StartService"},
    {84, "StopService"},
    {85, "AddMessageAlias"},
    {86, "DeleteMessageAlias"},
    {87, "AddATJob"},
    {88, "DeleteATJob"},
    {89, "EnumATJobs"},
    {90, "IsDC"},
    {-552, "AboutBox"},
};

}  // namespace

namespace lanbridge {

// The outer braces make the vector and the inner ones its single ClassDispatch. The meta-object
// and the entry table both have static storage, so they outlive the returned vector.
std::vector<platform::com::ClassDispatch> dispatchTables() { return {{&CLanbridgeCtrl::staticMetaObject, kLanbridgeDispatch}}; }

platform::com::Object newControlObject() {
  // The table is declared first, so it is in place before the new control can receive a call by
  // DISPID.
  platform::com::declareDispatchTables(dispatchTables());
  return platform::com::Object::wrap(new CLanbridgeCtrl, true);
}

}  // namespace lanbridge
