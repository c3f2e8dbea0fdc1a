/*
 * Holds the toolbar's row as compile-time data and hands out read-only views of it. The row is the
 * common source for the rest of the toolbar code: the default toolbar state takes its keys from
 * it, and the view tables are generated by walking it in order. The computer operations form a
 * second list, used for the tables of the Windows 9x and NT pair. Nothing here changes at run
 * time, so callers may keep the spans and key pointers.
 */
#include "console/toolbar-state/toolbarbuttons.h"

#include <array>

namespace toolbar {

namespace {

// Row order matters beyond display: view passes set buttons in this order, and a pass that raises
// at a missing key has set only the ones before it. A new row gets an off cell in every view table
// unless it is listed there or excluded. Keep the array size equal to the number of rows, since a
// larger size would add entries with null keys.
constexpr std::array<ButtonDef, 66> kButtons{{
    {"domain", "User Account Settings", 20},
    {"audit", "Event Auditing Policy", 26},
    {"Sep1", "", 0},
    {"connect", "Browse To Shares", 8},
    {"connecthidden", "Open All Administrative Shares", 9},
    {"authenticate", "Authenticate with Remote Machine", 25},
    {"speed", "Test Network Speed", 28},
    {"reboot", "Reboot", 17},
    {"message", "Send a Message", 21},
    {"shares", "Administer Shares", 16},
    {"services", "Administer Services", 32},
    {"devices", "Administer Devices", 31},
    {"usersessions", "Manage User Sessions", 11},
    {"openresources", "Manage Open Resources", 12},
    {"events", "View Event Logs", 57},
    {"printer", "Manage Shared Printers", 27},
    {"tasks", "Schedule Tasks", 35},
    {"localusersgroups", "Manage Local Users and Groups", 62},
    {"compprops", "View Computer Info / Manage Startup Programs", 13},
    {"Sep2", "", 0},
    {"adduser", "Add User", 1},
    {"deleteuser", "Delete User(s)", 2},
    {"edituser", "Edit User Security Information", 3},
    {"edituserts", "Edit User Terminal Services Information", 55},
    {"copyuser", "Copy User", 33},
    {"Sep3", "", 0},
    {"addlocalgroup", "Add Local Group", 18},
    {"addglobalgroup", "Add Global Group", 19},
    {"addanygroup", "Add a New Group", 36},
    {"deletegroup", "Delete Group(s)", 5},
    {"editgroup", "Edit Group", 6},
    {"copygroup", "Copy Group", 34},
    {"Sep4", "", 0},
    {"addcontact", "Add Contact", 37},
    {"editcontact", "Edit Contact", 38},
    {"deletecontact", "Delete Contact", 39},
    {"Sep5", "", 0},
    {"addfileshare", "Add File Share", 44},
    {"editfileshare", "Edit File Share", 45},
    {"deletefileshare", "Delete File Share", 46},
    {"Sep6", "", 0},
    {"addprinter", "Publish Printer", 41},
    {"editprinter", "Edit Printer", 42},
    {"deleteprinter", "Delete Printer", 43},
    {"Sep7", "", 0},
    {"newcompaccount", "Add Computer Account", 14},
    {"deletecompaccount", "Delete Computer Account(s)", 15},
    {"Sep7.5", "", 0},
    {"addou", "Add an Organizational Unit", 47},
    {"editou", "Edit (Rename) an Organizational Unit", 48},
    {"deleteou", "Delete an Organizational Unit", 49},
    {"Sep7.75", "", 0},
    {"editgpo", "Edit Group Policy Objects", 60},
    {"linkedgpo", "View and Managed Linked Group Policies", 61},
    {"Sep7.85", "", 0},
    {"addadobject", "Create a New Active Directory Object", 50},
    {"editadobjectsec", "Edit an Active Directory Object (Security)", 53},
    {"editadobject", "Edit an Active Directory Object", 54},
    {"deleteadobject", "Delete Active Directory Object(s)", 52},
    {"Sep8", "", 0},
    {"fullpdcsync", "Synchronize Entire Domain", 22},
    {"fullbdcsync", "Synchonize Fully With PDC", 23},
    {"partialbdcsync", "Partial Replication With PDC", 24},
    {"Sep9", "", 0},
    {"activedirectory", "Active Directory Information", 29},
    {"Sep10", "", 0},
}};

// Repeats positions 4 to 19 of the row, in the same order. The two lists are not linked, so a key
// renamed in one must be renamed in the other.
constexpr std::array<const char*, 16> kComputerOperations{
    "connect", "connecthidden", "authenticate", "speed", "reboot", "message", "shares", "services",
    "devices", "usersessions", "openresources", "events", "printer", "tasks", "localusersgroups", "compprops"};

}  // namespace

std::span<const ButtonDef> buttons() { return kButtons; }

// The comparison is case-sensitive, so "Sep7.75" is a separator while "services" is not. A real
// button must not get a key that starts with "Sep".
bool isSeparatorKey(const QString& key) { return key.startsWith(QLatin1String("Sep")); }

std::span<const char* const> computerOperationKeys() { return kComputerOperations; }

}  // namespace toolbar
