// The blocks of directory users and contacts.
#include "reporter/contents/accountparts.h"
#include "reporter/contents/contents.h"
#include "reporter/contents/directorydetails.h"

#include "reporter/cvr_text.h"
#include "reporter/engine.h"
#include "reporter/modmain/directorydata.h"
#include "reporter/modmain/valuetext.h"
#include "reporter/objectsteps.h"
#include "reporter/walk.h"
#include "reporter/modmain/propertyread.h"

#include "platform/com/automation.h"

namespace reporter::contents {

using platform::com::Object;

namespace {

// Reads one attribute and turns it into text. It has no step of its own, so a failed read goes to
// the caller; the direct uses below put it inside a step or a lambda that runs later.
QString byName(const Object& o, const char* attribute) {
  return modMain::VariantText(modMain::getProperty(o, QString::fromLatin1(attribute)));
}

// A date as the general date format gives it; other texts as they are.
QString dateOrText(const QString& text) {
  const QString formatted = modMain::FormatDateValue(text, modMain::vbGeneralDate);
  // Only an empty result falls back to the text as read, so a value the formatter gives nothing
  // for still reaches the report.
  return formatted.isEmpty() ? text : formatted;
}

// Writes the groups in a fixed order. What runs inside a step can fail without harm to the rest;
// an error outside one leaves this function and ends the block, and the caller then keeps what was
// written up to that point.
void securitySection(Block& b, Engine& engine, const Object& user) {
  const auto gpv = [&](const char* property, qint32 selector) { return propertyText(user, property, selector); };
  // The name is read when the lambda is called, not here. The rights list gets the reader itself,
  // and the dial-in part runs it in a step.
  const auto sam = [&] { return byName(user, "SamAccountName"); };
  b.sectionLabel(0, QStringLiteral("*** SECURITY PROPERTIES ***") + kCrLf);
  b.group(QStringLiteral("General"), QStringLiteral("General") + kCrLf);
  b.row({{QStringLiteral("User Name"), gpv("Name", 0)},
         {QStringLiteral("Full Name"), gpv("FirstName", 1) + QLatin1Char(' ') + gpv("LastName", 1)},
         {QStringLiteral("Description"), gpv("Description", 0)}});

  // The account control flags, read anew for each; one that cannot be read is NO.
  const auto flagCell = [&](const char* label, qint64 bit) {
    bool set = false;
    // The whole mask must be set. With a value of 0x10200, the test for 0x10000 gives YES and the
    // test for 0x10 gives NO.
    step([&] { set = (modMain::getProperty(user, QStringLiteral("UserAccountControl")).toLongLong() & bit) == bit; });
    b.cell({QLatin1String(label), yesNo(set)});
  };
  b.html(kRowOpener);
  // The property says disabled and the cell says enabled, hence the negation. The cell is written
  // inside the step, so a failed read leaves the cell out, while flagCell would still show NO.
  step([&] { b.cell({QStringLiteral("Account Enabled"), yesNo(!user.get(QStringLiteral("AccountDisabled")).toBool())}); });
  flagCell("Account Locked Out", 0x10);
  flagCell("Prevent Password Modification", 0x40);
  b.html(QStringLiteral("</TR>") + kRowOpener);
  flagCell("Prevent Password Expiration", 0x10000);
  b.cell({QStringLiteral("Require Password Change"), modMain::BooleanToYesNo(gpv("PasswordExpired", 1), modMain::tcsUpper)});
  flagCell("Require Smartcard Logon", 0x40000);
  b.html(QStringLiteral("</TR>") + kRowOpener);
  flagCell("Trusted for Delegation", 0x80000);
  flagCell("Cannot be Delegated", 0x100000);
  flagCell("Use Reversible Encryption on Password", 0x80);
  b.html(QStringLiteral("</TR>") + kRowOpener);
  flagCell("Use DES Encryption", 0x200000);
  flagCell("No Kerberos Preauthentication", 0x400000);
  b.cell({QStringLiteral("User Profile Path"), gpv("ProfilePath", 0)});
  b.html(QStringLiteral("</TR>"));
  b.row({{QStringLiteral("Home Directory Drive"), gpv("HomeDrive", 0)},
         {QStringLiteral("Home Directory"), gpv("HomeDirectory", 0)},
         {QStringLiteral("User Logon Script"), gpv("ScriptPath", 0)}});
  // One value cell and a filler over two columns make up the three columns of the rows above.
  b.row({{QStringLiteral("Account Expiration Date"), gpv("AccountExpirationDate", 0)}},
        QStringLiteral("<TD colspan=2 width=100%>&nbsp;</TD></TR>"));

  b.group(QStringLiteral("LogIn Info"), CVR_Text::GroupHeadingLine(QStringLiteral("LogIn Info")));
  {
    // Workstations and logon hours each get a list of their own, closed before the next begins, so
    // the two kinds are not packed together.
    PackedList list(b);
    QStringList workstations;
    // After a failure the list is still empty: the loop adds nothing, and the list is closed as
    // usual.
    step([&] { workstations = modMain::GetLoginWorkstations(user); });
    for (const QString& s : workstations) step([&] { list.add({QStringLiteral("Logon Computer"), s}); });
    list.close();
  }
  {
    PackedList list(b);
    std::optional<QStringList> hours;
    // A failed step and a result without a value both leave hours unset, and value_or turns that
    // into no items.
    step([&] { hours = modMain::GetLogonHoursRanges(byName(user, "sAMAccountName")); });
    for (const QString& h : hours.value_or(QStringList())) step([&] { list.add({QStringLiteral("Logon Hours"), h}); });
    list.close();
  }
  // Written cell by cell: a last logoff the directory gives as an object
  // ends the block after the last login.
  b.html(kRowOpener);
  b.cell({QStringLiteral("Last Login"), dateOrText(modMain::GetLastLogin(user))});
  b.cell({QStringLiteral("Last Logoff"), dateOrText(gpv("lastLogoff", 1))});
  b.html(QStringLiteral("<TD colspan=1 width=100%>&nbsp;</TD></TR>"));

  b.group(QStringLiteral("Groups"), CVR_Text::GroupHeadingLine(QStringLiteral("Groups")));
  {
    QString account;
    // Each step up to the sorted names starts from an empty or null value. A failure therefore
    // hands that value to the next step, and the block goes on with the names it has, perhaps
    // none.
    step([&] { account = byName(user, "samAccountName"); });
    Object ntUser;
    step([&] {
      ntUser = platform::com::GetObject(QStringLiteral("WinNT://") + engine.settings.DomainName + QLatin1Char('/') + account +
                                        QStringLiteral(",user"));
    });
    Object groups;
    step([&] { groups = ntUser.call(QStringLiteral("Groups")).value<Object>(); });
    QStringList names;
    step([&] { modMain::GetSortedMemberNames(groups, names, false); });
    PackedList list(b);
    // The step is around each single item, so one that fails does not cost the names after it.
    for (const QString& n : names) step([&] { list.add({QStringLiteral("Name"), n, QStringLiteral("Name: ")}); });
    list.close();
  }

  b.group(QStringLiteral("Rights & Privileges"), CVR_Text::GroupHeadingLine(QStringLiteral("Rights & Privileges")));
  rightsList(b, engine, sam, RightsRows::OpenBeforeFetch, QStringLiteral("<TD colspan="));

  b.group(QStringLiteral("Dial-In/RAS"), CVR_Text::GroupHeadingLine(QStringLiteral("Dial-In/RAS")));
  QString dialInUser;
  // If the name cannot be read it stays empty, and the dial-in values are still asked for.
  step([&] { dialInUser = sam(); });
  dialInValues(b, engine, engine.settings.MachineName, dialInUser, QStringLiteral("<TD width=100% colspan=2>&nbsp;</TD></TR>"), false);
}

}  // namespace

// Writes the security part first and the directory part after it. With WriteBlockSoFar an error
// outside a step keeps the part already written, so the order of the groups decides what a failing
// user still shows.
bool OutputObject_User_ActDir(const Writer& w, const Object& user) {
  Engine& engine = w.walk.engine();
  return runObjectProcedure(w.walk, "OutputObject_User_ActDir", user, OnObjectError::WriteBlockSoFar, [&](QString& out) {
    Block b(out, w.html);
    // GetInfo loads the object's properties from the directory into its local cache. It comes
    // before the header and outside a step, so a failure here ends the block before anything is
    // written.
    user.call(QStringLiteral("GetInfo"));
    b.header(user);
    securitySection(b, engine, user);

    const auto gpv = [&](const char* property) { return propertyText(user, property, 1); };
    b.sectionLabel(1, kCrLf + QStringLiteral("*** ACTIVE DIRECTORY PROPERTIES ***") + kCrLf);
    b.group(QStringLiteral("Personal"), CVR_Text::GroupHeadingLine(QStringLiteral("Personal")));
    b.row({{QStringLiteral("Active Directory Name"), gpv("cn")}, {QStringLiteral("Display Name"), gpv("DisplayName")}},
          QStringLiteral("<TD colspan=1>&nbsp;</TD></TR>"));
    b.row({{QStringLiteral("Logon Name"), gpv("userPrincipalName")},
           {QStringLiteral("First Name"), gpv("FirstName")},
           {QStringLiteral("Initials"), gpv("Initials")}});
    b.row({{QStringLiteral("Last Name"), gpv("LastName")}, {QStringLiteral("Description"), gpv("Description")}},
          QStringLiteral("<TD colspan=1>&nbsp;</TD></TR>"));
    directoryDetails(b, user,
                     {QStringLiteral("<TD colspan=1>&nbsp;</TD></TR>"), QStringLiteral("<TD width=100% colspan=1>&nbsp;</TD></TR>"),
                      QStringLiteral("<TD colspan="), false});

    // The account name is passed as a reader, so it is read only when the terminal server part
    // asks for it.
    terminalServerBlock(b, engine, [&] { return byName(user, "SamAccountName"); });
    // Reached only when no error has ended the block earlier.
    b.separator();
  });
}

bool OutputObject_Contact(const Writer& w, const Object& contact) {
  return runObjectProcedure(w.walk, "OutputObject_Contact", contact, OnObjectError::WriteBlockSoFar, [&](QString& out) {
    Block b(out, w.html);
    b.header(contact);
    // The header is written before this load, the other way round from the user block: a contact
    // whose properties cannot be loaded still leaves its header in the report.
    contact.call(QStringLiteral("GetInfo"));
    const auto gpv = [&](const char* property) { return propertyText(contact, property, 1); };
    b.group(QStringLiteral("Personal"), QStringLiteral("Personal") + kCrLf);
    b.row({{QStringLiteral("Active Directory Name"), gpv("cn")},
           {QStringLiteral("Display Name"), gpv("DisplayName")},
           {QStringLiteral("First Name"), gpv("FirstName")}});
    b.row({{QStringLiteral("Initials"), gpv("Initials")},
           {QStringLiteral("Last Name"), gpv("LastName")},
           {QStringLiteral("Description"), gpv("Description")}});
    directoryDetails(b, contact,
                     {QStringLiteral("<TD colspan=1 width=100%>&nbsp;</TD></TR>"), QStringLiteral("<TD colspan=1 width=100%>&nbsp;</TD></TR>"),
                      QStringLiteral("<TD width=100% colspan="), true});
    b.separator();
  });
}

}  // namespace reporter::contents
