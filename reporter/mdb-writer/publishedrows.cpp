// The rows of contacts, published file shares and published printers.
#include "reporter/engine.h"
#include "reporter/mdb-writer/accountblocks.h"
#include "reporter/mdb-writer/rowprocedures.h"
#include "reporter/modmain/directorydata.h"
#include "reporter/modmain/valuetext.h"

namespace reporter::mdb {

using platform::com::Object;

namespace {

// How a value read as text is turned into the row's text: kept as it is, reduced to yes or no, or
// cut to its RDN.
enum class Value { Text, YesNo, Rdn };

struct Read {
  const char* label;
  const char* property;
  Value kind = Value::Text;
};

// Reads the values of one step through the selector, then writes their rows.
void valuesStep(ObjectRows& rows, const Object& o, qint32 selector, std::initializer_list<Read> reads) {
  // Reads and writes share one step, so a passed-over error in a read drops the whole group: if
  // the third of three reads raises one, the first two values get no row either. Properties are
  // therefore grouped with care, and a later group still runs.
  step([&] {
    QStringList values;
    for (const Read& r : reads) {
      const QString text = modMain::GetPropertyValue(o, QString::fromLatin1(r.property), selector);
      // Only a text that converts to YES counts as yes; whatever else the conversion gives becomes
      // no.
      values << (r.kind == Value::YesNo ? yesNo(modMain::BooleanToYesNo(text, modMain::tcsUpper) == QLatin1String("YES"))
                 : r.kind == Value::Rdn ? modMain::GetRDNValue(text)
                                        : text);
    }
    // Relies on the first loop having added exactly one value per read, in the same order;
    // skipping a read there would put values under the wrong labels.
    int i = 0;
    for (const Read& r : reads) rows.row(QString::fromLatin1(r.label), values[i++]);
  });
}

// A list read whole: a row per element; an absent list gives no row, or one
// empty row with emptyRowWhenAbsent.
void listRows(ObjectRows& rows, const Object& o, const char* label, const char* property, bool emptyRowWhenAbsent = false,
              bool rdn = false) {
  // Stays unset both when the property is not set and when the read ends in a passed-over error,
  // so the two cases are treated alike below. A list that is present but has no elements gives no
  // row, even with emptyRowWhenAbsent.
  std::optional<QVariantList> list;
  step([&] { list = getList(o, QString::fromLatin1(property)); });
  if (!list) {
    if (emptyRowWhenAbsent) step([&] { rows.row(QString::fromLatin1(label), QString()); });
    return;
  }
  for (const QVariant& v : *list) {
    const QString text = modMain::VariantText(v);
    // One step per element, so a passed-over error costs that element alone and the following ones
    // are still written.
    step([&] { rows.row(QString::fromLatin1(label), rdn ? modMain::GetRDNValue(text) : text); });
  }
}

}  // namespace

// The names and GetInfo stand outside any step, so even an error that a step would pass over ends
// the contact there, with False since no row is written yet. The names come first because each row
// carries them.
bool OutputObject_Contact(RowContext& c, const Object& contact) {
  ObjectRows rows(c.db, 8);
  return runRowProcedure(c.engine, {"OutputObject_Contact"}, contact, rows, [&] {
    rows.setNames(modMain::GetPropertyValue(contact, QStringLiteral("cn"), 1),
                  modMain::GetPropertyValue(contact, QStringLiteral("sAMAccountName"), 1));
    contact.call(QStringLiteral("GetInfo"));
    valuesStep(rows, contact, 1, {{"Active Directory Name", "cn"}, {"Display Name", "DisplayName"}, {"First Name", "FirstName"}});
    valuesStep(rows, contact, 1, {{"Initials", "Initials"}, {"Last Name", "LastName"}, {"Description", "Description"}});
    valuesStep(rows, contact, 1, {{"Title", "title"}, {"Department", "department"}, {"Office", "officeLocations"}});
    valuesStep(rows, contact, 1, {{"Company", "Company"}, {"Work Phone Number", "telephoneNumber"}});
    // Uses the label of the single number above, so a contact with one main and two other numbers
    // gets three rows of the same property name. Pager, mobile, fax, web page and IP phone follow
    // the same pattern.
    listRows(rows, contact, "Work Phone Number", "otherTelephone");
    // Without direct reports one empty row is still written; otherwise each gets a row with its
    // RDN.
    listRows(rows, contact, "Direct Report", "directReports", true, true);
    valuesStep(rows, contact, 1, {{"Street", "streetAddress"}, {"PO Box", "postOfficeBox"}, {"City / Locale", "l"}});
    valuesStep(rows, contact, 1, {{"State / Province", "st"}, {"Country / Region", "c"}});
    valuesStep(rows, contact, 1, {{"Pager Number", "pager"}});
    listRows(rows, contact, "Pager Number", "otherPager");
    valuesStep(rows, contact, 1, {{"Mobile Number", "Mobile"}});
    listRows(rows, contact, "Mobile Number", "otherMobile");
    valuesStep(rows, contact, 1, {{"Fax Number", "facsimileTelephoneNumber"}});
    listRows(rows, contact, "Fax Number", "otherFacsimileTelephoneNumber");
    valuesStep(rows, contact, 1, {{"Web Page", "wWWHomePage"}});
    listRows(rows, contact, "Web Page", "url");
    valuesStep(rows, contact, 1, {{"EMail", "EMailAddress"}, {"IP Phone Number", "ipPhone"}});
    listRows(rows, contact, "IP Phone Number", "otherIPPhone");
    valuesStep(rows, contact, 1, {{"Managed by", "manager", Value::Rdn}});
  });
}

// Here GetInfo precedes the names, and the AD name is the RDN of the object's Name rather than its
// cn. A share without keywords still gets one empty Keyword row.
bool OutputObject_FileShare(RowContext& c, const Object& share) {
  ObjectRows rows(c.db, 9);
  return runRowProcedure(c.engine, {"OutputObject_FileShare", "Number", "Desc"}, share, rows, [&] {
    share.call(QStringLiteral("GetInfo"));
    rows.setNames(modMain::GetRDNValue(share.get(QStringLiteral("Name")).toString()),
                  modMain::GetPropertyValue(share, QStringLiteral("sAMAccountName"), 0));
    valuesStep(rows, share, 0, {{"Active Directory Name", "cn"}, {"Description", "Description"}, {"UNC Path", "uncname"}});
    listRows(rows, share, "Keyword", "keywords", true);
    valuesStep(rows, share, 0, {{"Managed by", "managedBy", Value::Rdn}});
  });
}

bool OutputObject_Printer(RowContext& c, const Object& printer) {
  ObjectRows rows(c.db, 10);
  // The printer answers True when an error comes before its first rows.
  const bool ended = runRowProcedure(c.engine, {"OutputObject_Printer", "Number", "Desc"}, printer, rows, [&] {
    rows.setNames(modMain::GetPropertyValue(printer, QStringLiteral("cn"), 0),
                  modMain::GetPropertyValue(printer, QStringLiteral("sAMAccountName"), 4));
    printer.call(QStringLiteral("GetInfo"));
    // Written out instead of using valuesStep because cn is read with selector 0 and the other two
    // with 4, while valuesStep takes one selector for its whole group. All three are read before
    // the first row, so a failed read leaves none of them.
    step([&] {
      const QString cn = modMain::GetPropertyValue(printer, QStringLiteral("cn"), 0);
      const QString name = modMain::GetPropertyValue(printer, QStringLiteral("printerName"), 4);
      const QString server = modMain::GetPropertyValue(printer, QStringLiteral("shortServerName"), 4);
      rows.row(QStringLiteral("Active Directory Name"), cn);
      rows.row(QStringLiteral("Printer Name"), name);
      rows.row(QStringLiteral("Computer Name"), server);
    });
    valuesStep(rows, printer, 4, {{"DNS Computer Name", "ServerName"}, {"UNC Path", "uncname"}, {"Location", "location"}});
    valuesStep(rows, printer, 4, {{"Model", "model"}, {"Description", "description"}, {"Color", "printColor", Value::YesNo}});
    valuesStep(rows, printer, 4, {{"Staple", "printStaplingSupported", Value::YesNo}, {"Double-sided", "printDuplexSupported", Value::YesNo},
                                  {"Printing Speed(ppm)", "printRate"}});
    valuesStep(rows, printer, 4, {{"Maximum Resolution(dpi)", "printMaxResolutionSupported"}});
    valuesStep(rows, printer, 4, {{"Managed by", "managedBy", Value::Rdn}});
  });
  // False is left only for a printer that an error ended after at least one row was refused. An
  // error in GetInfo finds nothing written and gives True; an error after three accepted rows
  // gives True as well, through rows.result().
  return ended || !rows.written();
}

}  // namespace reporter::mdb
