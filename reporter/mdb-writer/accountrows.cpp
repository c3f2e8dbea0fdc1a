// The rows of NT and directory users and groups.
#include "reporter/engine.h"
#include "reporter/mdb-writer/accountblocks.h"
#include "reporter/mdb-writer/rowprocedures.h"
#include "reporter/modmain/directorydata.h"
#include "reporter/modmain/valuetext.h"
#include "reporter/modmain/propertyread.h"

#include "platform/com/automation.h"

namespace reporter::mdb {

using platform::com::Object;

namespace {

// Takes the property name as a plain literal and passes the selector on unchanged, 0 unless the
// caller gives one.
QString gpv(const Object& o, const char* property, qint32 selector = 0) {
  return modMain::GetPropertyValue(o, QString::fromLatin1(property), selector);
}

QString nameOf(const Object& o) { return o.get(QStringLiteral("Name")).toString(); }

// A directory attribute read by its name, as the object's Get reads it.
QVariant byName(const Object& o, const char* attribute) {
  return modMain::getProperty(o, QString::fromLatin1(attribute));
}

// A date property as the general date format gives it; "" when it is none.
QString dateRow(const QString& text) {
  const QString formatted = modMain::FormatDateValue(text, modMain::vbGeneralDate);
  // Text that cannot be formatted as a date is shown as it came and not dropped.
  return formatted.isEmpty() ? text : formatted;
}

// The workstations a user may log on to, then the hours, a row each.
void logonRows(ObjectRows& rows, const Object& user, const std::function<QString()>& accountName) {
  QStringList workstations;
  step([&] { workstations = modMain::GetLoginWorkstations(user); });
  // Each row has its own step, so one that fails does not cost the rows after it.
  for (const QString& w : workstations) step([&] { rows.row(QStringLiteral("Logon Computer"), w); });
  std::optional<QStringList> hours;
  // The account name is read inside the step too. If either part fails, hours stays without a
  // value and the loop below has nothing to write.
  step([&] { hours = modMain::GetLogonHoursRanges(accountName()); });
  for (const QString& h : hours.value_or(QStringList())) step([&] { rows.row(QStringLiteral("Logon Hours"), h); });
}

void sortedNameRows(ObjectRows& rows, const char* label, const Object& members, bool resolve) {
  QStringList names;
  // This call is not in a step, so an error it raises leaves the function and ends the caller's
  // remaining rows.
  modMain::GetSortedMemberNames(members, names, resolve);
  for (const QString& n : names) step([&] { rows.row(QString::fromLatin1(label), n); });
}

}  // namespace

// Writes the rows of an NT user inside runRowProcedure. What runs in a step can be passed over on
// its own; what stands outside one, such as reading the name for setNames, ends the whole
// procedure when it raises.
bool OutputObject_User_WinNT(RowContext& c, const Object& user, int objectType) {
  ObjectRows rows(c.db, objectType);
  return runRowProcedure(c.engine, {"OutputObject_User_WinNT", "Number", "Desc"}, user, rows, [&] {
    // The first name is empty because an NT account has no directory name. The names are set
    // before the first row is written.
    rows.setNames(QString(), nameOf(user));
    // All three values are read before any row is written, so a failed read leaves out the three
    // rows together. The later steps with several values work the same way.
    step([&] {
      const QString name = nameOf(user);
      const QString fullName = gpv(user, "FullName");
      const QString description = gpv(user, "Description");
      rows.row(QStringLiteral("User Name"), name);
      rows.row(QStringLiteral("Full Name"), fullName);
      rows.row(QStringLiteral("Description"), description);
    });
    bool flag = false;   // the four flag rows share the outcome of the last test that could be made
    // whenSet says which state of the bit means YES. "Account Enabled" passes false for bit 0x2:
    // flags 0x200 leave the bit clear and give YES, 0x202 sets it and gives NO.
    const auto flagRow = [&](const char* label, qint64 bit, bool whenSet) {
      step([&] {
        const qint64 flags = modMain::getProperty(user, QStringLiteral("UserFlags")).toLongLong();
        flag = ((flags & bit) != 0) == whenSet;
      });
      // A step of its own, so the row is written even when the flags could not be read; it then
      // repeats the earlier outcome, or NO at the first row.
      step([&] { rows.row(QString::fromLatin1(label), yesNo(flag)); });
    };
    flagRow("Account Enabled", 0x2, false);
    flagRow("Account Locked Out", 0x10, true);
    flagRow("Prevent Password Modification", 0x40, true);
    flagRow("Prevent Password Expiration", 0x10000, true);
    step([&] {
      const QString expired = modMain::BooleanToYesNo(gpv(user, "PasswordExpired"), modMain::tcsUpper);
      const QString profile = gpv(user, "Profile");
      rows.row(QStringLiteral("Require Password Change"), expired);
      rows.row(QStringLiteral("User Profile Path"), profile);
    });
    // The script is read with a plain get and passed on as a variant, while the other two come as
    // text from GetPropertyValue.
    step([&] {
      const QString drive = gpv(user, "HomeDirDrive");
      const QString home = gpv(user, "HomeDirectory");
      const QVariant script = user.get(QStringLiteral("LoginScript"));
      rows.row(QStringLiteral("Home Directory Drive"), drive);
      rows.row(QStringLiteral("Home Directory"), home);
      rows.row(QStringLiteral("User Logon Script"), script);
    });
    step([&] { rows.row(QStringLiteral("Account Expiration Date"), gpv(user, "AccountExpirationDate")); });
    logonRows(rows, user, [&] { return nameOf(user); });
    step([&] {
      // FormatDateValue is used directly here, so a value that is no date gives an empty row; the
      // directory user's rows go through dateRow, which keeps such text.
      const QString last = modMain::FormatDateValue(gpv(user, "LastLogin"), modMain::vbGeneralDate);
      const QString logoff = modMain::FormatDateValue(gpv(user, "LastLogoff"), modMain::vbGeneralDate);
      rows.row(QStringLiteral("Last Login"), last);
      rows.row(QStringLiteral("Last LogOff"), logoff);
    });
    Object groups;
    // If the call is passed over, groups stays an empty object and is still handed to
    // sortedNameRows.
    step([&] { groups = user.call(QStringLiteral("Groups")).value<Object>(); });
    sortedNameRows(rows, "Group Name", groups, false);
    rightsRows(c, rows, [&] { return nameOf(user); });
    // The control gets the user as domain and name, the domain in upper case: "corp" and "anna"
    // give "CORP\anna". The closing false means that a call passed over writes no dial-in rows.
    dialInRows(c, rows, c.engine.settings.MachineName, c.engine.settings.DomainName.toUpper() + QLatin1Char('\\') + nameOf(user),
               false);
    terminalServerRows(c, rows, [&] { return nameOf(user); });
  });
}

// The NT group's version of the user procedure: names first, then description, members and rights.
// Groups get no dial-in or terminal-server rows.
bool OutputObject_Group_WinNT(RowContext& c, const Object& group, int objectType) {
  ObjectRows rows(c.db, objectType);
  return runRowProcedure(c.engine, {"OutputObject_Group_WinNT"}, group, rows, [&] {
    rows.setNames(QString(), nameOf(group));
    step([&] {
      const QString name = nameOf(group);
      const QString description = gpv(group, "Description");
      rows.row(QStringLiteral("Name"), name);
      rows.row(QStringLiteral("Description"), description);
    });
    Object members;
    // As with a user's groups, a failed call leaves an empty object for the next line.
    step([&] { members = group.call(QStringLiteral("Members")).value<Object>(); });
    sortedNameRows(rows, "Member Name", members, false);
    rightsRows(c, rows, [&] { return nameOf(group); });
  });
}

// Writes the rows of a directory user. Group membership comes from the matching NT account, so
// this procedure binds a second object partway through; the remaining values are read from the
// directory object itself.
bool OutputObject_User_ActDir(RowContext& c, const Object& user, int objectType) {
  ObjectRows rows(c.db, objectType);
  // Reads the account name afresh at each call. It is declared outside the procedure body but
  // holds only a reference to user, which outlives the run.
  const auto sam = [&] { return byName(user, "SamAccountName").toString(); };
  return runRowProcedure(c.engine, {"OutputObject_User_ActDir"}, user, rows, [&] {
    const QString adName = gpv(user, "Name");
    rows.setNames(adName, gpv(user, "sAMAccountName"));
    // Loads the object's attributes from the directory into its property cache. It is not in a
    // step, so a failure here ends the procedure before the first row.
    user.call(QStringLiteral("GetInfo"));
    step([&] {
      const QString first = gpv(user, "FirstName", 1);
      const QString last = gpv(user, "LastName", 1);
      const QString description = gpv(user, "Description");
      rows.row(QStringLiteral("User Name"), adName);
      rows.row(QStringLiteral("Full Name"), first + QLatin1Char(' ') + last);
      rows.row(QStringLiteral("Description"), description);
    });
    // The property says whether the account is disabled, so it is turned round for the row. Unlike
    // the rows below, this one is left out when the read fails.
    step([&] { rows.row(QStringLiteral("Account Enabled"), yesNo(!user.get(QStringLiteral("AccountDisabled")).toBool())); });
    bool flag = false;
    const auto flagRow = [&](const char* label, qint64 bit) {
      // If the attribute cannot be read, flag keeps the last outcome, as in the NT procedure.
      // UserAccountControl 0x10200, for example, gives YES for "Prevent Password Expiration" and
      // NO for the other bits tested here.
      step([&] { flag = (byName(user, "UserAccountControl").toLongLong() & bit) == bit; });
      step([&] { rows.row(QString::fromLatin1(label), yesNo(flag)); });
    };
    flagRow("Account Locked Out", 0x10);
    flagRow("Prevent Password Modification", 0x40);
    flagRow("Prevent Password Expiration", 0x10000);
    // Has its own value and leaves flag alone, so the smartcard row after it would still fall back
    // on the expiration test.
    step([&] { rows.row(QStringLiteral("Require Password Change"), modMain::BooleanToYesNo(gpv(user, "PasswordExpired", 1), modMain::tcsUpper)); });
    flagRow("Require Smartcard Logon", 0x40000);
    flagRow("Trusted for Delegation", 0x80000);
    flagRow("Cannot be Delegated", 0x100000);
    flagRow("Use Reversible Encryption on Password", 0x80);
    flagRow("Use DES Encryption", 0x200000);
    flagRow("No Kerberos Preauthentication", 0x400000);
    step([&] { rows.row(QStringLiteral("User Profile Path"), gpv(user, "ProfilePath")); });
    step([&] {
      const QString drive = gpv(user, "HomeDrive");
      const QString home = gpv(user, "HomeDirectory");
      const QString script = gpv(user, "ScriptPath");
      rows.row(QStringLiteral("Home Directory Drive"), drive);
      rows.row(QStringLiteral("Home Directory"), home);
      rows.row(QStringLiteral("User Logon Script"), script);
    });
    step([&] { rows.row(QStringLiteral("Account Expiration Date"), gpv(user, "AccountExpirationDate")); });
    logonRows(rows, user, [&] { return modMain::getProperty(user, QStringLiteral("sAMAccountName")).toString(); });
    // dateRow keeps a text that is not a date, so the row shows what GetLastLogin gave.
    step([&] { rows.row(QStringLiteral("Last Login"), dateRow(modMain::GetLastLogin(user))); });
    step([&] { rows.row(QStringLiteral("Last Logoff"), dateRow(gpv(user, "lastLogoff", 1))); });
    // The groups of the user's NT account.
    Object account;
    step([&] {
      const QString path = QStringLiteral("WinNT://") + c.engine.settings.DomainName + QLatin1Char('/') +
                           modMain::getProperty(user, QStringLiteral("samAccountName")).toString() + QStringLiteral(",user");
      account = platform::com::GetObject(path);
    });
    Object groups;
    // If the bind above was passed over, account is empty; the call is in a step of its own so
    // that this need not end the procedure.
    step([&] { groups = account.call(QStringLiteral("Groups")).value<Object>(); });
    sortedNameRows(rows, "Group Name", groups, false);
    // The NT object is needed only for its groups and is let go before the slower account calls
    // begin.
    account.release();
    rightsRows(c, rows, sam);
    QString dialInUser;
    // A name that cannot be read leaves dialInUser empty, and the dial-in call is still made with
    // it.
    step([&] { dialInUser = c.engine.settings.DomainName + QLatin1Char('\\') + sam(); });
    // Differs from the NT user in two ways: the server goes without "//", and the closing true
    // keeps the four rows, as NO and empty, when the call is passed over.
    dialInRows(c, rows, rightsServer(c), dialInUser, true);
    step([&] {
      const QString cn = gpv(user, "cn", 1);
      const QString display = gpv(user, "DisplayName", 1);
      rows.row(QStringLiteral("Active Directory Name"), cn);
      rows.row(QStringLiteral("Display Name"), display);
    });
    // Steps of several single values, read before their rows are written.
    const auto values = [&](std::initializer_list<std::pair<const char*, const char*>> labelled) {
      // Reads every property of the group before writing a row; both loops run in the same order,
      // so read[i] belongs to the label at hand. One failed read drops the whole group, which
      // makes the grouping of the calls below part of the result.
      step([&] {
        QStringList read;
        for (const auto& [label, property] : labelled) read << gpv(user, property, 1);
        int i = 0;
        for (const auto& [label, property] : labelled) rows.row(QString::fromLatin1(label), read[i++]);
      });
    };
    const auto listRows = [&](const char* label, const char* property) {
      // Stays without a value when the list cannot be read, and then no row is written.
      std::optional<QVariantList> list;
      step([&] { list = getList(user, QString::fromLatin1(property)); });
      for (const QVariant& v : list.value_or(QVariantList())) step([&] { rows.row(QString::fromLatin1(label), modMain::VariantText(v)); });
    };
    values({{"Logon Name", "userPrincipalName"}, {"First Name", "FirstName"}, {"Initials", "Initials"}, {"Last Name", "LastName"},
            {"Description", "Description"}});
    values({{"Title", "title"}, {"Department", "department"}, {"Office", "officeLocations"}});
    values({{"Company", "Company"}, {"Work Phone Number", "telephoneNumber"}});
    // The further numbers get the same label as the main one, so a label can occur on several
    // rows. The pager, mobile, fax, web page and IP phone rows follow this pattern.
    listRows("Work Phone Number", "otherTelephone");
    std::optional<QVariantList> reports;
    step([&] { reports = getList(user, QStringLiteral("directReports")); });
    // A list that could not be read gives one empty row, while a list that was read and is empty
    // gives none.
    if (!reports) step([&] { rows.row(QStringLiteral("Direct Report"), QString()); });
    for (const QVariant& r : reports.value_or(QVariantList()))
      step([&] { rows.row(QStringLiteral("Direct Report"), modMain::GetRDNValue(modMain::VariantText(r))); });
    values({{"Street", "streetAddress"}, {"PO Box", "postOfficeBox"}, {"City / Locale", "l"}, {"State / Province", "st"},
            {"Country / Region", "c"}});
    values({{"Pager Number", "pager"}});
    listRows("Pager Number", "otherPager");
    values({{"Mobile Number", "Mobile"}});
    listRows("Mobile Number", "otherMobile");
    values({{"Fax Number", "facsimileTelephoneNumber"}});
    listRows("Fax Number", "otherFacsimileTelephoneNumber");
    values({{"Web Page", "wWWHomePage"}});
    listRows("Web Page", "url");
    values({{"EMail", "EMailAddress"}, {"IP Phone Number", "ipPhone"}});
    listRows("IP Phone Number", "otherIPPhone");
    // The attribute holds a distinguished name; GetRDNValue cuts it down to the name shown.
    step([&] { rows.row(QStringLiteral("Managed by"), modMain::GetRDNValue(gpv(user, "manager", 1))); });
    terminalServerRows(c, rows, sam);
  });
}

// Writes the rows of a directory group. groupType is read first because the scope, the type and
// the extra member rows further down all depend on it.
bool OutputObject_Group_ActDir(RowContext& c, const Object& group, int objectType) {
  ObjectRows rows(c.db, objectType);
  return runRowProcedure(c.engine, {"OutputObject_Group_ActDir"}, group, rows, [&] {
    // Fills the property cache before anything is read; as it is outside a step, a failure ends
    // the procedure with no rows.
    group.call(QStringLiteral("GetInfo"));
    qint32 groupType = 0;
    // The narrowing to 32 bits keeps the top bit as the sign: 0x80000002 becomes -2147483646,
    // whether it arrived signed or unsigned. The type row relies on this.
    step([&] { groupType = qint32(byName(group, "groupType").toLongLong()); });
    const QString adName = gpv(group, "Name").remove(QStringLiteral("cn="));
    rows.setNames(adName, gpv(group, "sAMAccountName", 3));
    step([&] {
      const QString cn = gpv(group, "cn", 3);
      const QString description = gpv(group, "Description");
      rows.row(QStringLiteral("Name"), adName);
      rows.row(QStringLiteral("Active Directory Name"), cn);
      rows.row(QStringLiteral("Description"), description);
    });
    // The first bit that matches decides, in the order local, global, universal. With -2147483646,
    // bit 4 is clear and bit 2 is set, so the scope is GLOBAL. With none of the three set, no
    // scope row is written.
    const QString scope = (groupType & 4) ? QStringLiteral("LOCAL")
                          : (groupType & 2) ? QStringLiteral("GLOBAL")
                          : (groupType & 8) ? QStringLiteral("UNIVERSAL")
                                            : QString();
    if (!scope.isEmpty()) step([&] { rows.row(QStringLiteral("Group Scope"), scope); });
    // The sign carries the security bit, so a negative value is a security group and any other a
    // distribution group.
    step([&] { rows.row(QStringLiteral("Group Type"), groupType < 0 ? QStringLiteral("SECURITY") : QStringLiteral("DISTRIBUTION")); });
    Object members;
    step([&] { members = group.call(QStringLiteral("Members")).value<Object>(); });
    // Passes true for resolve, where the NT procedures pass false.
    sortedNameRows(rows, "Member Name", members, true);
    // Accounts that have a global group as their primary group are not in its member list, so they
    // are looked up separately and added under the same label. They follow the sorted members and
    // are not sorted in among them.
    if (groupType & 2) {
      std::optional<QStringList> primary;
      step([&] { primary = modMain::GetPrimaryGroupMembers(group); });
      for (const QString& path : primary.value_or(QStringList()))
        step([&] { rows.row(QStringLiteral("Member Name"), modMain::GetRDNValue(path)); });
    }
    // The name is read again for each call that rightsRows makes, inside that function's own step.
    rightsRows(c, rows, [&] { return gpv(group, "sAMAccountName", 3); });
    // The last three values each have a step of their own, so a missing one costs only its own
    // row.
    step([&] { rows.row(QStringLiteral("EMail"), gpv(group, "Mail")); });
    step([&] { rows.row(QStringLiteral("Notes"), gpv(group, "info", 3)); });
    step([&] { rows.row(QStringLiteral("Managed by"), modMain::GetRDNValue(gpv(group, "managedBy", 3))); });
  });
}

}  // namespace reporter::mdb
