#include "console/main-window/imagelists.h"

#include "console/core/themedicons.h"

#include <span>

namespace {

// Every picture of the console's image lists, as the key the code names it by
// and the icon theme's names for it, best first ('|' between alternatives).
struct Picture {
  const char* key;
  const char* names;
};

constexpr Picture kComboPictures[] = {
    {"user", "user-identity|im-user"},
    {"contact", "x-office-contact|contact-new"},
    {"domain", "network-workgroup"},
    {"container", "folder"},
    {"computer", "computer"},
    {"local", "system-users"},
    {"global", "group|system-users"},
    {"universal", "user-others|system-users"},
    {"printer", "printer"},
    {"fileshare", "folder-publicshare"},
    {"orgunit", "folder-orange|folder-documents"},
    {"activecomputer", "network-server"},
    {"genericgroup", "view-process-users|system-users"},
    {"contactwhite", "view-pim-contacts|x-office-address-book"},
    {"separator", "view-list-tree|view-list-details"},
    {"checksuccess", "emblem-success|dialog-ok-apply"},
    {"xerror", "emblem-error|dialog-error"},
};

// The small lists; positions 7 to 11 have no key in the object list's list.
constexpr Picture kSmallPictures[] = {
    {"computer", "computer"},
    {"user", "user-identity|im-user"},
    {"global", "group|system-users"},
    {"local", "system-users"},
    {"play", "media-playback-start"},
    {"pause", "media-playback-pause"},
    {"", "media-playback-stop"},                       // 7: a stopped service or driver
    {"", "network-workgroup"},                         // 8: the domain/computer toggle in domain mode
    {"", "computer"},                                  // 9: the toggle in single-computer mode
    {"", "text-x-generic"},                            // 10: an open file
    {"", "network-connect|network-wired"},             // 11: a named pipe
    {"compaccount", "computer-laptop|video-display"},
    {"specialdacl", "security-high"},
    {"accountwithrights", "user-properties|preferences-desktop-user-password"},
    {"privilege", "object-locked|security-medium"},
    {"compview95", "video-display"},
    {"harddrive", "drive-harddisk"},
    {"netcard", "network-wired|preferences-system-network-ethernet"},
    {"scheduler", "view-calendar-tasks|view-calendar-day"},
    {"universal", "user-others|system-users"},
    {"contact", "x-office-contact|contact-new"},
    {"unknown", "dialog-question"},
    {"fileshare", "folder-publicshare"},
    {"printer", "printer"},
    {"container", "folder"},
    {"orgunit", "folder-orange|folder-documents"},
    {"externalaccount", "im-user-offline|user-offline|user-others"},
    {"error", "disk-quota-high|dialog-warning"},       // a drive short of space
    {"program", "application-x-executable"},
    {"registry", "preferences-system|document-properties"},
    {"dll", "application-x-sharedlib"},
    {"nt", "network-workgroup"},
    {"ad", "preferences-system-network-ldap|network-server"},
    {"winlogon", "system-lock-screen"},
    {"gpo", "document-properties"},
    {"compviewou", "computer|video-display"},
    {"localusersgroups", "user-group-properties|system-users"},
};

// The toolbar's pictures by number (the command each shows); numbers no
// button shows get a plain picture.
constexpr Picture kToolbarPictures[] = {
    {"", "list-add-user"},                        // 1 Add User
    {"", "list-remove-user"},                     // 2 Delete User(s)
    {"", "user-properties"},                      // 3 Edit User Security Information
    {"", "preferences-other"},                    // 4
    {"", "user-group-delete"},                    // 5 Delete Group(s)
    {"", "user-group-properties"},                // 6 Edit Group
    {"", "preferences-other"},                    // 7
    {"", "folder-remote|folder-network"},         // 8 Browse To Shares
    {"", "document-open-remote|folder-network"},  // 9 Open All Administrative Shares
    {"", "preferences-other"},                    // 10
    {"", "view-process-users|system-users"},      // 11 Manage User Sessions
    {"", "document-multiple|document-open"},      // 12 Manage Open Resources
    {"", "dialog-information|help-about"},        // 13 View Computer Info / Manage Startup Programs
    {"", "list-add"},                             // 14 Add Computer Account
    {"", "list-remove"},                          // 15 Delete Computer Account(s)
    {"", "folder-publicshare"},                   // 16 Administer Shares
    {"", "system-reboot|view-refresh"},           // 17 Reboot
    {"", "user-group-new"},                       // 18 Add Local Group
    {"", "group-new|user-group-new"},             // 19 Add Global Group
    {"", "dialog-password"},                      // 20 User Account Settings
    {"", "mail-send|mail-message-new"},           // 21 Send a Message
    {"", "folder-sync|view-refresh"},             // 22 Synchronize Entire Domain
    {"", "svn-update|go-down"},                   // 23 Synchonize Fully With PDC
    {"", "view-refresh"},                         // 24 Partial Replication With PDC
    {"", "system-lock-screen|dialog-password"},   // 25 Authenticate with Remote Machine
    {"", "security-high"},                        // 26 Event Auditing Policy
    {"", "printer"},                              // 27 Manage Shared Printers; every printer row
    {"", "speedometer|network-transmit-receive"}, // 28 Test Network Speed
    {"", "preferences-system-network-ldap|network-server"},  // 29 Active Directory Information
    {"", "preferences-other"},                    // 30
    {"", "cpu|drive-harddisk"},                   // 31 Administer Devices
    {"", "preferences-system-services|system-run"},  // 32 Administer Services
    {"", "edit-copy"},                            // 33 Copy User
    {"", "edit-copy"},                            // 34 Copy Group
    {"", "view-calendar-tasks|view-calendar-day"},   // 35 Schedule Tasks
    {"", "user-group-new"},                       // 36 Add a New Group
    {"", "contact-new"},                          // 37 Add Contact
    {"", "document-edit|document-properties"},    // 38 Edit Contact
    {"", "edit-delete"},                          // 39 Delete Contact
    {"", "preferences-other"},                    // 40
    {"", "document-print|printer"},               // 41 Publish Printer
    {"", "document-properties"},                  // 42 Edit Printer
    {"", "edit-delete"},                          // 43 Delete Printer
    {"", "folder-new"},                           // 44 Add File Share
    {"", "document-properties"},                  // 45 Edit File Share
    {"", "edit-delete"},                          // 46 Delete File Share
    {"", "folder-add|folder-new"},                // 47 Add an Organizational Unit
    {"", "edit-rename"},                          // 48 Edit (Rename) an Organizational Unit
    {"", "edit-delete"},                          // 49 Delete an Organizational Unit
    {"", "document-new"},                         // 50 Create a New Active Directory Object
    {"", "preferences-other"},                    // 51
    {"", "edit-delete"},                          // 52 Delete Active Directory Object(s)
    {"", "security-medium|security-high"},        // 53 Edit an Active Directory Object (Security)
    {"", "document-edit|document-properties"},    // 54 Edit an Active Directory Object
    {"", "krdc|preferences-desktop-remote-desktop"},  // 55 Edit User Terminal Services Information
    {"", "preferences-other"},                    // 56
    {"", "utilities-log-viewer|text-x-log"},      // 57 View Event Logs
    {"", "preferences-other"},                    // 58
    {"", "preferences-other"},                    // 59
    {"", "configure|preferences-system"},         // 60 Edit Group Policy Objects
    {"", "insert-link"},                          // 61 View and Managed Linked Group Policies
    {"", "user-group-properties|system-users"},   // 62 Manage Local Users and Groups
};

std::vector<ImageList::Entry> entries(std::span<const Picture> pictures) {
  std::vector<ImageList::Entry> out;
  for (const Picture& p : pictures) out.push_back({QString::fromLatin1(p.key), QString::fromLatin1(p.names)});
  return out;
}

}  // namespace

ImageList::ImageList(QString name, std::vector<Entry> entries, const ImageList* pictures)
    : name_(std::move(name)), entries_(std::move(entries)), pictures_(pictures), icons_(entries_.size()) {}

QString ImageList::key(int position) const {
  return position >= 1 && position <= count() ? entries_[size_t(position - 1)].key : QString();
}

int ImageList::position(const QString& key) const {
  if (key.isEmpty()) return 0;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].key == key) return int(i) + 1;
  return 0;
}

QIcon ImageList::icon(int position) const {
  if (position < 1 || position > count()) return {};
  if (pictures_) return pictures_->icon(position);
  QIcon& icon = icons_[size_t(position - 1)];
  if (icon.isNull()) icon = themedicons::themed(entries_[size_t(position - 1)].themeNames);
  return icon;
}

const ImageList& ilComboList() {
  static const ImageList list(QStringLiteral("ilComboList"), entries(kComboPictures));
  return list;
}

const ImageList& imglstSmall2() {
  static const ImageList list(QStringLiteral("imglstSmall2"), entries(kSmallPictures));
  return list;
}

const ImageList& imglstSmall() {
  // The same pictures; image 7 is keyed "stop" here.
  static const ImageList list = [] {
    std::vector<ImageList::Entry> keyed = entries(kSmallPictures);
    keyed[6].key = QStringLiteral("stop");
    return ImageList(QStringLiteral("imglstSmall"), std::move(keyed), &imglstSmall2());
  }();
  return list;
}

const ImageList& imglstToolbar() {
  static const ImageList list(QStringLiteral("imglstToolbar"), entries(kToolbarPictures));
  return list;
}

std::span<const ImageList* const> allImageLists() {
  static const ImageList* const lists[] = {&ilComboList(), &imglstSmall2(), &imglstSmall(), &imglstToolbar()};
  return lists;
}
