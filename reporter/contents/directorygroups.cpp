// The block of a directory group: name, scope and type, the members (and a
// global group's primary-group members), rights, e-mail, notes, manager.
#include "reporter/contents/accountparts.h"
#include "reporter/contents/contents.h"
#include "reporter/contents/directorydetails.h"

#include "reporter/cvr_text.h"
#include "reporter/html-writer/cvr_html.h"
#include "reporter/modmain/directorydata.h"
#include "reporter/modmain/valuetext.h"
#include "reporter/objectsteps.h"
#include "reporter/walk.h"
#include "reporter/modmain/propertyread.h"


namespace reporter::contents {

using platform::com::Object;

namespace {

constexpr qint32 kGlobal = 0x2;
constexpr qint32 kDomainLocal = 0x4;
constexpr qint32 kUniversal = 0x8;
// Unsigned, as this bit is the sign bit of a 32-bit number. The signed group type is therefore
// cast before the test.
constexpr quint32 kSecurity = 0x80000000u;

// The scope of a group type, the first bit found in the order local,
// global, universal; "" for none.
QString scopeText(qint32 groupType) {
  if (groupType & kDomainLocal) return QStringLiteral("LOCAL");
  if (groupType & kGlobal) return QStringLiteral("GLOBAL");
  if (groupType & kUniversal) return QStringLiteral("UNIVERSAL");
  return QString();
}

}  // namespace

// Builds the block in the report's order inside runObjectProcedure, which is told to write the
// block so far on an error. Reads wrapped in step() can be passed over one by one, while an error
// in the others leaves the body at that point.
bool OutputObject_Group_ActDir(const Writer& w, const Object& group) {
  Engine& engine = w.walk.engine();
  return runObjectProcedure(w.walk, "OutputObject_Group_ActDir", group, OnObjectError::WriteBlockSoFar, [&](QString& out) {
    Block b(out, w.html);
    // Loads the group's properties into the object's cache. It stands outside step() and ahead of
    // the header, so an error here ends the body with nothing laid out.
    group.call(QStringLiteral("GetInfo"));
    qint32 groupType = 0;
    // Narrowing keeps the low 32 bits, so -2147483646 and 2147483650 both become 0x80000002, a
    // global security group. If the read is passed over, 0 remains: no scope cell, type
    // DISTRIBUTION and no search for primary members.
    step([&] { groupType = qint32(modMain::getProperty(group, QStringLiteral("groupType")).toLongLong()); });

    b.header(group);
    b.sectionLabel(0, QStringLiteral("*** SECURITY PROPERTIES ***") + kCrLf);
    b.group(QStringLiteral("Name/Description"), QStringLiteral("Name/Description") + kCrLf);
    b.row({{QStringLiteral("Name"), propertyText(group, "Name", 0).remove(QStringLiteral("cn="))},
           {QStringLiteral("Active Directory Name"), propertyText(group, "cn", 3)},
           {QStringLiteral("Description"), propertyText(group, "Description", 0)}});
    b.html(kRowOpener);
    if (const QString scope = scopeText(groupType); !scope.isEmpty()) b.cell({QStringLiteral("Group Scope"), scope});
    b.cell({QStringLiteral("Group Type"), (quint32(groupType) & kSecurity) ? QStringLiteral("SECURITY") : QStringLiteral("DISTRIBUTION")});
    b.html(QStringLiteral("<TD width=") + CVR_HTML::thirdOfWidth() + QStringLiteral("%>&nbsp;</TD></TR>"));
    b.plain(kCrLf);

    b.group(QStringLiteral("Membership"), QStringLiteral("Membership") + kCrLf);
    {
      PackedList list(b);
      Object members;
      step([&] { members = group.call(QStringLiteral("Members")).value<Object>(); });
      QStringList names;
      // The names are filled in by reference, so the loop below runs over whatever the list holds,
      // even after a passed-over error.
      step([&] { modMain::GetSortedMemberNames(members, names, true); });
      // The given prefix has one space after the colon, where the default for text lines has two.
      for (const QString& n : names) step([&] { list.add({QStringLiteral("Name"), n, QStringLiteral("Name: ")}); });
      // The directory does not list accounts among a group's members when it is their primary
      // group, so they are fetched separately. They go into the same list and continue its row:
      // after four members, the first of them is the second cell of row two.
      if (groupType & kGlobal) {
        std::optional<QStringList> primary;
        step([&] { primary = modMain::GetPrimaryGroupMembers(group); });
        for (const QString& path : primary.value_or(QStringList()))
          step([&] { list.add({QStringLiteral("Name"), modMain::GetRDNValue(path), QStringLiteral("Name: ")}); });
      }
      list.pad();
    }

    b.group(QStringLiteral("Rights & Privileges"), QStringLiteral("Rights & Privileges") + kCrLf);
    // The account name is read from the group again for each call. With rows opened before the
    // fetch, a group without rights still gets one filler row.
    rightsList(
        b, engine, [&] { return modMain::VariantText(modMain::getProperty(group, QStringLiteral("SamAccountName"))); },
        RightsRows::OpenBeforeFetch, QStringLiteral("<TD width=100% colspan="));

    b.sectionLabel(1, kCrLf + QStringLiteral("*** ACTIVE DIRECTORY PROPERTIES ***") + kCrLf);
    b.group(QStringLiteral("General"), CVR_Text::GroupHeadingLine(QStringLiteral("General")));
    // All three values are read before the row is opened, so an error in one of them cannot leave
    // a half-built row in the block that is written.
    const QString mail = propertyText(group, "Mail", 0);
    const QString notes = propertyText(group, "info", 3);
    const QString manager = modMain::GetRDNValue(propertyText(group, "managedBy", 3));
    b.html(kRowOpener);
    b.cell({QStringLiteral("EMail"), mail});
    b.cell({QStringLiteral("Notes"), notes});
    // Only the text report gets a heading here. In the table the manager is simply the third cell
    // of the same row.
    b.plain(CVR_Text::GroupHeadingLine(QStringLiteral("Manager")));
    b.cell({QStringLiteral("Managed by"), manager});
    b.html(QStringLiteral("</TR>"));
    b.separator();
  });
}

}  // namespace reporter::contents
