/*
 * Lays out the personal details of a directory object, group by group, through a Block. Single
 * values come from propertyText() and multi-valued ones from allValues(), and PackedList lets the
 * further values continue the row of the first. Lists that begin a new row rely on the text before
 * them ending with "</TR>", since pad() would otherwise add a filler of its own.
 */
#include "reporter/contents/directorydetails.h"

#include "reporter/cvr_text.h"
#include "reporter/modmain/directorydata.h"
#include "reporter/modmain/propertyread.h"
#include "reporter/modmain/valuetext.h"
#include "reporter/objectsteps.h"

#include <QHash>

namespace reporter::contents {

using platform::com::Object;

QString propertyText(const Object& o, const char* property, qint32 selector) {
  const QString value = modMain::GetPropertyValue(o, QString::fromLatin1(property), selector);
  // Only an empty result with selector 1 goes on to the attribute names. An empty
  // "officeLocations", for instance, is read again as "physicalDeliveryOfficeName".
  if (!value.isEmpty() || selector != 1) return value;
  // The user interface's own names for directory attributes.
  static const QHash<QString, QString> kAttributes = {{QStringLiteral("FirstName"), QStringLiteral("givenName")},
                                                      {QStringLiteral("LastName"), QStringLiteral("sn")},
                                                      {QStringLiteral("EMailAddress"), QStringLiteral("mail")},
                                                      {QStringLiteral("officeLocations"), QStringLiteral("physicalDeliveryOfficeName")}};
  // The lookup is case-sensitive and gives an empty string for a name outside the table, in which
  // case the empty value is returned without a second read.
  const QString attribute = kAttributes.value(QString::fromLatin1(property));
  return attribute.isEmpty() ? value : modMain::GetPropertyValue(o, attribute, selector);
}

std::optional<QStringList> allValues(const Object& o, const char* property) {
  QVariant values;
  modMain::tryGetProperty(o, QString::fromLatin1(property), values, modMain::PropertyRead::GetEx);
  // The type of the result decides, not what the read reports: a value left unset or a single
  // value that is no array both count as none.
  if (values.typeId() != QMetaType::QVariantList) return std::nullopt;
  QStringList texts;
  for (const QVariant& v : values.toList()) texts << modMain::VariantText(v);
  return texts;
}

namespace {

QString user(const Object& o, const char* property) { return propertyText(o, property, 1); }

// Cells of one label: those already in the row, then one per further value.
void valueList(Block& b, PackedList& list, const char* label, const std::optional<QStringList>& values, const QString& filler) {
  // A missing property adds no cell, but pad() still runs, because the caller may have left a row
  // open. Each value has its own step, so a passed-over error costs one cell and not the rest.
  for (const QString& v : values.value_or(QStringList())) step([&] { list.add({QLatin1String(label), v}); });
  list.pad(filler);
}

// A single value and the further values of a property, in one list that
// starts a new row.
void singleAndFurther(Block& b, const char* label, const Object& o, const char* single, const char* further, const QString& filler) {
  PackedList list(b);
  // Added even when empty, so the label appears in every case. With one further value the row
  // holds two cells and the filler spans 1; with two it is full and needs none.
  list.add({QLatin1String(label), user(o, single)});
  valueList(b, list, label, allValues(o, further), filler);
}

}  // namespace

void directoryDetails(Block& b, const Object& o, const DetailsStyle& style) {
  const auto heading = [](const char* title) { return CVR_Text::GroupHeadingLine(QLatin1String(title)); };

  b.group(QStringLiteral("Vocational"), heading("Vocational"));
  b.row({{QStringLiteral("Title"), user(o, "title")},
         {QStringLiteral("Department"), user(o, "department")},
         {QStringLiteral("Office"), user(o, "officeLocations")}});
  // Only two cells, so the style's row end has to fill the third column as well as close the row.
  // Without the closing "</TR>" the list below would pad a row it never opened.
  b.row({{QStringLiteral("Company"), user(o, "Company")}, {QStringLiteral("Work Phone Number"), user(o, "telephoneNumber")}},
        style.vocationalRowEnd);
  {
    PackedList list(b);
    valueList(b, list, "Work Phone Number", allValues(o, "otherTelephone"), style.listFiller);
  }
  // A missing attribute and an empty array differ: the first writes a labelled empty row, the
  // second writes no report at all.
  if (const std::optional<QStringList> reports = allValues(o, "directReports")) {
    PackedList list(b);
    for (const QString& dn : *reports) step([&] { list.add({QStringLiteral("Direct Report"), modMain::GetRDNValue(dn)}); });
    list.pad(style.listFiller);
  } else {
    // Both calls are made, but each writes for one kind of report only.
    b.html(kRowOpener + QStringLiteral("<TD width=100% valign=top class=PropertyValue colspan=3>Direct Report:</TD></TR>"));
    b.plain(QStringLiteral("Direct Report: ") + kCrLf);
  }

  b.group(QStringLiteral("Address"), heading("Address"));
  b.row({{QStringLiteral("Street"), user(o, "streetAddress")},
         {QStringLiteral("PO Box"), user(o, "postOfficeBox")},
         {QStringLiteral("City / Locale"), user(o, "l")}});
  b.row({{QStringLiteral("State / Province"), user(o, "st")}, {QStringLiteral("Country / Region"), user(o, "c")}}, style.addressRowEnd);

  b.group(QStringLiteral("Communication - Phones"), heading("Communication - Phones"));
  // In its own row the pager is followed by a filler of two columns, and further pagers begin the
  // next row. Otherwise they share the first pager's row.
  if (style.pagerOwnRow) {
    b.row({{QStringLiteral("Pager Number"), user(o, "pager")}}, QStringLiteral("<TD colspan=2 width=100%>&nbsp;</TD></TR>"));
    PackedList list(b);
    valueList(b, list, "Pager Number", allValues(o, "otherPager"), style.listFiller);
  } else {
    singleAndFurther(b, "Pager Number", o, "pager", "otherPager", style.listFiller);
  }
  singleAndFurther(b, "Mobile Number", o, "Mobile", "otherMobile", style.listFiller);
  singleAndFurther(b, "Fax Number", o, "facsimileTelephoneNumber", "otherFacsimileTelephoneNumber", style.listFiller);

  b.group(QStringLiteral("Communication - Internet"), heading("Communication - Internet"));
  singleAndFurther(b, "Web Page", o, "wWWHomePage", "url", style.listFiller);
  {
    // Two labels share this list, so the first further IP phone number takes the third cell and
    // the next one opens a new row.
    PackedList list(b);
    list.add({QStringLiteral("EMail"), user(o, "EMailAddress")});
    list.add({QStringLiteral("IP Phone Number"), user(o, "ipPhone")});
    valueList(b, list, "IP Phone Number", allValues(o, "otherIPPhone"), style.listFiller);
  }

  b.group(QStringLiteral("Manager"), heading("Manager"));
  // The manager is stored as a distinguished name, of which only the relative name is shown.
  b.row({{QStringLiteral("Managed by"), modMain::GetRDNValue(user(o, "manager"))}}, QStringLiteral("<TD colspan=2 width=100%>&nbsp;</TD></TR>"));
}

}  // namespace reporter::contents
