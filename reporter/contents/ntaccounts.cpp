// The blocks of users and groups read through the WinNT provider: local
// accounts of a computer and accounts of an NT 4 domain.
#include "reporter/contents/accountparts.h"
#include "reporter/contents/contents.h"

#include "reporter/cvr_text.h"
#include "reporter/engine.h"
#include "reporter/modmain/directorydata.h"
#include "reporter/modmain/valuetext.h"
#include "reporter/objectsteps.h"
#include "reporter/walk.h"
#include "reporter/modmain/propertyread.h"

namespace reporter::contents {

using platform::com::Object;

namespace {

QString gpv(const Object& o, const char* property) { return modMain::GetPropertyValue(o, QString::fromLatin1(property), 0); }

// A failed read goes to the caller, so both blocks below call this in a step and go on with an
// empty name.
QString nameOf(const Object& o) { return o.get(QStringLiteral("Name")).toString(); }

// The sorted names of a members collection (IADsMembers) the object hands
// out, without SID resolution; every "$" is gone.
QStringList sortedMembers(const Object& o, const char* collection) {
  // If the object does not hand out the collection, members stays null; the second step is guarded
  // too, so the result is then an empty list and not an error.
  Object members;
  step([&] { members = o.call(QString::fromLatin1(collection)).value<Object>(); });
  QStringList names;
  step([&] { modMain::GetSortedMemberNames(members, names, false); });
  return names;
}

// One "Name" item per name, packed in rows; the text line has one blank.
void nameList(Block& b, const QStringList& names) {
  PackedList list(b);
  for (const QString& n : names) step([&] { list.add({QStringLiteral("Name"), n, QStringLiteral("Name: ")}); });
  list.pad();
}

}  // namespace

// With WriteNothing an error outside a step drops the whole block, not just its rest. That is why
// reads that may well fail for one account are put in steps.
bool OutputObject_User_WinNT(const Writer& w, const Object& user) {
  Engine& engine = w.walk.engine();
  return runObjectProcedure(w.walk, "OutputObject_User_WinNT", user, OnObjectError::WriteNothing, [&](QString& out) {
    Block b(out, w.html);
    // Read once and used again below for the logon hours, rights, dial-in and terminal server
    // parts, which look the account up by name.
    QString name;
    step([&] { name = nameOf(user); });
    b.header(user);
    b.sectionLabel(0, QStringLiteral("SECURITY PROPERTIES") + kCrLf);
    b.group(QStringLiteral("General"), QString());
    b.row({{QStringLiteral("User Name"), name},
           {QStringLiteral("Full Name"), gpv(user, "FullName")},
           {QStringLiteral("Description"), gpv(user, "Description")}});

    bool flag = false;   // a flag whose read is passed over keeps the one before
    const auto flagCell = [&](const char* label, qint64 bit, bool whenSet, const std::optional<QString>& textPrefix = std::nullopt) {
      // The flag is YES when the state of the bit equals whenSet. Account Enabled passes false for
      // bit 0x2: flags 0x201 have it clear and give YES, flags 0x203 have it set and give NO.
      step([&] { flag = ((modMain::getProperty(user, QStringLiteral("UserFlags")).toLongLong() & bit) != 0) == whenSet; });
      // A step of its own, so the cell is written even when the read before it failed. Since flag
      // is shared by the calls, their order matters then.
      step([&] { b.cell({QLatin1String(label), yesNo(flag), textPrefix}); });
    };
    b.html(kRowOpener);
    flagCell("Account Enabled", 0x2, false);
    flagCell("Account Locked Out", 0x10, true);
    flagCell("Prevent Password Modification", 0x40, true, QStringLiteral("Prevent Password Modification: "));
    b.html(QStringLiteral("</TR>") + kRowOpener);
    flagCell("Prevent Password Expiration", 0x10000, true);
    b.cell({QStringLiteral("Require Password Change"), modMain::BooleanToYesNo(gpv(user, "PasswordExpired"), modMain::tcsUpper)});
    b.cell({QStringLiteral("User Profile Path"), gpv(user, "Profile")});
    b.html(QStringLiteral("</TR>"));
    // The logon script is the provider's LoginScript.
    b.row({{QStringLiteral("Home Directory Drive"), gpv(user, "HomeDirDrive")},
           {QStringLiteral("Home Directory"), gpv(user, "HomeDirectory")},
           {QStringLiteral("User Logon Script"), gpv(user, "LoginScript")}});
    b.row({{QStringLiteral("Account Expiration Date"), gpv(user, "AccountExpirationDate")}},
          QStringLiteral("<TD colspan=2 width=100%>&nbsp;</TD></TR>"));

    b.group(QStringLiteral("LogIn Info"), CVR_Text::GroupHeadingLine(QStringLiteral("LogIn Info")));
    {
      // Workstations and hours share one list here, so hours can follow in the row where the
      // workstations end.
      PackedList list(b);
      QStringList workstations;
      step([&] { workstations = modMain::GetLoginWorkstations(user); });
      for (const QString& s : workstations) step([&] { list.add({QStringLiteral("Logon Computer"), s}); });
      std::optional<QStringList> hours;
      step([&] { hours = modMain::GetLogonHoursRanges(name); });
      for (const QString& h : hours.value_or(QStringList())) step([&] { list.add({QStringLiteral("Logon Hours"), h}); });
      list.pad();
    }
    // The formatted value is used as it comes, with no return to the text that was read: what
    // cannot be formatted is not shown in its raw form.
    b.row({{QStringLiteral("Last Login"), modMain::FormatDateValue(gpv(user, "LastLogin"), modMain::vbGeneralDate)},
           {QStringLiteral("Last LogOff"), modMain::FormatDateValue(gpv(user, "LastLogoff"), modMain::vbGeneralDate)}},
          QStringLiteral("<TD colspan=1 width=100%>&nbsp;</TD></TR>"));

    b.group(QStringLiteral("Groups"), CVR_Text::GroupHeadingLine(QStringLiteral("Groups")));
    // The collection holds the account's groups; the group block uses the same two helpers for its
    // members.
    nameList(b, sortedMembers(user, "Groups"));

    b.group(QStringLiteral("Rights & Privileges"), CVR_Text::GroupHeadingLine(QStringLiteral("Rights & Privileges")));
    // The rights list takes a reader, so the name already read is wrapped in a lambda; no second
    // read of the object takes place.
    rightsList(b, engine, [&] { return name; }, RightsRows::AsItemsCome, QStringLiteral("<TD colspan="));

    b.group(QStringLiteral("Dial-In/RAS"), CVR_Text::GroupHeadingLine(QStringLiteral("Dial-In/RAS")));
    dialInValues(b, engine, engine.settings.MachineName, name, QStringLiteral("<TD colspan=2 width=100%>&nbsp;</TD></TR>"), true);

    terminalServerBlock(b, engine, [&] { return name; });
    b.separator();
  });
}

// Like the user block, all or nothing on an error outside a step. A failed member list alone only
// leaves Membership empty.
bool OutputObject_Group_WinNT(const Writer& w, const Object& group) {
  Engine& engine = w.walk.engine();
  return runObjectProcedure(w.walk, "OutputObject_Group_WinNT", group, OnObjectError::WriteNothing, [&](QString& out) {
    Block b(out, w.html);
    QString name;
    step([&] { name = nameOf(group); });
    b.header(group);
    b.group(QStringLiteral("General"), QStringLiteral("General") + kCrLf);
    b.row({{QStringLiteral("Name"), name}, {QStringLiteral("Description"), gpv(group, "Description")}},
          QStringLiteral("<TD colspan=1 width=100%>&nbsp;</TD></TR>"));
    b.group(QStringLiteral("Membership"), CVR_Text::GroupHeadingLine(QStringLiteral("Membership")));
    nameList(b, sortedMembers(group, "Members"));
    b.group(QStringLiteral("Rights & Privileges"), CVR_Text::GroupHeadingLine(QStringLiteral("Rights & Privileges")));
    rightsList(b, engine, [&] { return name; }, RightsRows::AsItemsCome, QStringLiteral("<TD colspan="));
    b.separator();
    // An extra line end for the text report only; the page gets nothing for it.
    b.plain(kCrLf);
  });
}

}  // namespace reporter::contents
