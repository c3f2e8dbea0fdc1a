/*
 * Builds the five tabs that the user and contact sheets share, and moves their values between the
 * controls and a directory object. The constructor creates all controls, with captions and a few
 * boxes depending on the sheet kind; the load methods then fill them and the save methods write
 * them back under the same attribute names. Each phone list is known by one index from 0 to 5,
 * which selects its frame, its list and its attribute pair alike. LoadCountryList has to run
 * before the address is loaded or saved, because country names and codes are translated through
 * the table it reads.
 */
#include "console/ad-editors/personpages.h"

#include "console/ad-editors/attributes.h"
#include "console/ad-editors/mailweb.h"
#include "console/ad-editors/multilinetext.h"

#include "console/core/formbuilder.h"
#include "console/directory/directorysearch.h"

#include "platform/ado/ado.h"
#include "platform/adsi/adspath.h"
#include "platform/adsi/dn.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using platform::com::Object;

// The directory keeps one main value in the first attribute and further values in the other, so a
// single list on the page covers both.
struct AttributePair {
  const char* first;
  const char* other;
};
// The order is fixed by the indexes in the code: 0 is on the Personal tab, 1 on Vocational, 2 to 4
// on Phones and 5 on Internet. Moving an entry means moving the captions in phoneFrame too, or
// numbers are saved under the wrong attribute.
constexpr AttributePair kPhoneAttributes[6] = {{"homePhone", "otherHomePhone"},
                                               {"telephoneNumber", "otherTelephone"},
                                               {"pager", "otherPager"},
                                               {"mobile", "otherMobile"},
                                               {"facsimileTelephoneNumber", "otherFacsimileTelephoneNumber"},
                                               {"ipPhone", "otherIPPhone"}};
constexpr AttributePair kWebAttributes = {"wWWHomePage", "url"};

// Applies to the street box as well, where a line break uses two of the 30 characters.
constexpr int kAddressLimit = 30;
constexpr int kNotesLimit = 1024;

QString attr(const char* name) { return QString::fromLatin1(name); }

// A text box's value: the attribute's, or empty when it has none.
void loadText(QLineEdit* box, const Object& object, const char* attribute) {
  const std::optional<QString> value = adeditors::GetText(object, attr(attribute));
  // The limit is raised first because QLineEdit would cut a longer stored value, and the next save
  // would write the cut text back. The limit is never lowered again here.
  if (value && box->maxLength() < value->size()) box->setMaxLength(int(value->size()));
  box->setText(value.value_or(QString()));
}

// The address boxes keep their text when the attribute cannot be read.
void loadAddressText(QLineEdit* box, const Object& object, const char* attribute) {
  // The first read only tests that there is a value; loadText reads it again and sets it.
  if (adeditors::GetText(object, attr(attribute))) loadText(box, object, attribute);
}

// Returns the box, so a limit can be set within the expression that creates it.
QLineEdit* limited(QLineEdit* box, int limit) {
  box->setMaxLength(limit);
  return box;
}

}  // namespace

// The owner widget is the QObject parent and so destroys this object with itself. The order of the
// calls is the order of the tabs.
PersonPages::PersonPages(Sheet sheet, QTabWidget* tabs, QWidget* owner) : QObject(owner), sheet_(sheet), owner_(owner) {
  buildPersonal(tabs);
  buildVocational(tabs);
  buildAddress(tabs);
  buildPhones(tabs);
  buildInternet(tabs);
}

// Both sheets share the layout but use different access keys, so most captions come as a pair, the
// user sheet's first.
QString PersonPages::caption(const char* user, const char* contact) const {
  return QString::fromUtf8(sheet_ == Sheet::User ? user : contact);
}

// Builds one phone block: the list with its Add, Edit and Delete buttons beside it. The tab
// builders call it once for each index; i must be 0 to 5, as it indexes both caption tables and
// the two member arrays without a check.
QGroupBox* PersonPages::phoneFrame(int i, QWidget* page) {
  static const char* const kUser[6] = {"Home phone n&umbers:", "&Work phone numbers:", "Pager num&bers:",
                                       "Mobi&le numbers:", "&Fax numbers:", "IP phone num&bers:"};
  static const char* const kContact[6] = {"&Home phone numbers:", "&Work phone numbers:", "&Pager numbers:",
                                          "&Mobile numbers:", "&Fax numbers:", "&IP phone numbers:"};
  QGroupBox* frame = form::frame(page, form::arrayName(QStringLiteral("fraPhone"), i), caption(kUser[i], kContact[i]));
  auto* list = new QListWidget(frame);
  list->setObjectName(form::arrayName(QStringLiteral("lstPhoneNumbers"), i));
  list->setAccessibleName(frame->accessibleName());
  lstPhoneNumbers[size_t(i)] = list;
  QPushButton* add = form::button(frame, form::arrayName(QStringLiteral("cmdAdd"), i), caption("Add", "&Add"));
  QPushButton* edit = form::button(frame, form::arrayName(QStringLiteral("cmdEdit"), i), caption("Edit", "&Edit"));
  QPushButton* remove = form::button(frame, form::arrayName(QStringLiteral("cmdDelete"), i), caption("Delete", "&Delete"));
  // The ValueList ties the list to its three buttons and is kept under the same index, for loading
  // and saving later.
  phoneLists_[size_t(i)] = new ValueList(list, add, edit, remove, kPhoneListTexts, this);
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {add, edit, remove}) buttons->addWidget(b);
  buttons->addStretch(1);
  auto* layout = new QHBoxLayout(frame);
  layout->addWidget(list, 1);
  layout->addLayout(buttons);
  return frame;
}

void PersonPages::buildPersonal(QTabWidget* tabs) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tabPersonal"));
  QGroupBox* fraName = form::frame(page, QStringLiteral("fraName"), QStringLiteral("&Name:"));
  // Creates the box, stores it in txtName and returns it for the layout. The accessible name drops
  // the access key and the last character, so each label passed here must end in a colon:
  // "D&isplay Name:" gives "Display Name".
  auto name = [&](int i, const QString& label) {
    txtName[size_t(i)] = form::text(fraName, form::arrayName(QStringLiteral("txtName"), i), QString(label).remove(QLatin1Char('&')).chopped(1));
    return txtName[size_t(i)];
  };
  auto* grid = new QGridLayout(fraName);
  int row = 0;
  // Each box spans three columns, because the row with first name and initials needs four columns
  // for its two label and box pairs.
  auto addRow = [&](const QString& label, QWidget* box) {
    grid->addWidget(form::label(fraName, label, box), row, 0);
    grid->addWidget(box, row, 1, 1, 3);
    ++row;
  };
  addRow(caption("Active Directory Name:", "&Active Directory Name:"), name(3, caption("Active Directory Name:", "&Active Directory Name:")));
  // The slots differ by sheet: for a user, 4 is the logon name and 5 the display name; for a
  // contact, 4 is the display name and there is no logon name. Code outside this builder should
  // therefore use logonName() and displayName() instead of the numbers.
  if (sheet_ == Sheet::User) {
    addRow(QStringLiteral("Display Name:"), name(5, QStringLiteral("Display Name:")));
    addRow(QStringLiteral("Logon Name (AD):"), name(4, QStringLiteral("Logon Name (AD):")));
  } else {
    addRow(QStringLiteral("D&isplay Name:"), name(4, QStringLiteral("D&isplay Name:")));
  }
  const QString first = caption("First Name:", "&First Name:"), initials = caption("Initials:", "&Initials:");
  // name() runs while the label is being made, so txtName[0] is set by the time the next line uses
  // it; the initials work the same way.
  grid->addWidget(form::label(fraName, first, name(0, first)), row, 0);
  grid->addWidget(txtName[0], row, 1);
  grid->addWidget(form::label(fraName, initials, name(1, initials)), row, 2);
  grid->addWidget(txtName[1], row, 3);
  ++row;
  addRow(caption("Last Name:", "L&ast Name:"), name(2, caption("Last Name:", "L&ast Name:")));
  txtDescription = form::text(fraName, QStringLiteral("txtDescription"), QStringLiteral("Description"));
  addRow(caption("Description:", "&Description:"), txtDescription);

  QGroupBox* fraOtherNotes = form::frame(page, QStringLiteral("fraOtherNotes"), QStringLiteral("&Other notes:"));
  txtOtherNotes = new MultiLineText(QStringLiteral("txtOtherNotes"), QStringLiteral("Other notes"), kNotesLimit, fraOtherNotes);
  (new QVBoxLayout(fraOtherNotes))->addWidget(txtOtherNotes);

  auto* layout = new QGridLayout(page);
  layout->addWidget(fraName, 0, 0, 1, 2);
  layout->addWidget(phoneFrame(0, page), 1, 0);
  layout->addWidget(fraOtherNotes, 1, 1);
  // Here the access key is in the user sheet's tab title, while the contact sheet's tab has none.
  tabs->addTab(page, caption("&Personal", "Personal"));
}

void PersonPages::buildVocational(QTabWidget* tabs) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tabVocational"));
  QGroupBox* fraOrgInfo = form::frame(page, QStringLiteral("fraOrgInfo"), caption("Organi&zation info:", "&Organization info:"));
  auto* org = new QFormLayout(fraOrgInfo);
  // target is a reference to the member pointer, so the new box is stored in it before the label
  // and the row use it. As with the names, the label must end in a colon, which is cut off for the
  // accessible name.
  auto box = [&](QLineEdit*& target, const char* name, const char* user, const char* contact) {
    const QString label = caption(user, contact);
    target = form::text(fraOrgInfo, QString::fromLatin1(name), QString(label).remove(QLatin1Char('&')).chopped(1));
    org->addRow(form::label(fraOrgInfo, label, target), target);
  };
  box(txtTitle, "txtTitle", "Title:", "&Title:");
  box(txtOffice, "txtOffice", "Office:", "&Office:");
  box(txtDepartment, "txtDepartment", "Department:", "&Department:");
  box(txtCompany, "txtCompany", "Company:", "&Company:");

  QGroupBox* fraManagerOf =
      form::frame(page, QStringLiteral("fraManagerOf"), caption("Manager of: (Direc&t Reports)", "&Manager of: (Direct Reports)"));
  // For display only: LoadOrganization fills it by a search, and no save method reads it.
  lstManagerOf = new QListWidget(fraManagerOf);
  lstManagerOf->setObjectName(QStringLiteral("lstManagerOf"));
  lstManagerOf->setAccessibleName(QStringLiteral("Manager of: (Direct Reports)"));
  (new QVBoxLayout(fraManagerOf))->addWidget(lstManagerOf);

  auto* layout = new QGridLayout(page);
  layout->addWidget(phoneFrame(1, page), 0, 0);
  layout->addWidget(fraOrgInfo, 0, 1);
  layout->addWidget(fraManagerOf, 1, 0, 1, 2);
  tabs->addTab(page, caption("&Vocational", "Vocational"));
}

void PersonPages::buildAddress(QTabWidget* tabs) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tabAddress"));
  QGroupBox* fraAddress = form::frame(page, QStringLiteral("fraAddress"), caption("Ph&ysical location:", "&Physical location:"));
  auto* grid = new QFormLayout(fraAddress);
  // The street box has the object name of element 0 of txtAddress but its own member, since a
  // MultiLineText is not a QLineEdit. That is why the loop below starts at 1 and the caption
  // tables have an empty entry 0.
  txtStreet = new MultiLineText(form::arrayName(QStringLiteral("txtAddress"), 0), QStringLiteral("Street"), kAddressLimit, fraAddress);
  grid->addRow(form::label(fraAddress, caption("Street:", "&Street:"), txtStreet), txtStreet);
  static const char* const kUser[4] = {"", "PO Box:", "City / Locale:", "State / Province:"};
  static const char* const kContact[4] = {"", "&PO Box:", "&City / Locale:", "S&tate / Province:"};
  for (int i = 1; i <= 3; ++i) {
    const QString label = caption(kUser[i], kContact[i]);
    txtAddress[size_t(i)] = limited(
        form::text(fraAddress, form::arrayName(QStringLiteral("txtAddress"), i), QString(label).remove(QLatin1Char('&')).chopped(1)),
        kAddressLimit);
    grid->addRow(form::label(fraAddress, label, txtAddress[size_t(i)]), txtAddress[size_t(i)]);
  }
  lstCountries = new QComboBox(fraAddress);
  lstCountries->setObjectName(QStringLiteral("lstCountries"));
  lstCountries->setAccessibleName(QStringLiteral("Country / Region"));
  // Editable, so the box can show text that is not among its items; NoInsert keeps Enter from
  // adding typed text to the list.
  lstCountries->setEditable(true);
  lstCountries->setInsertPolicy(QComboBox::NoInsert);
  lstCountries->setEditText(QStringLiteral("UNITED STATES"));
  grid->addRow(form::label(fraAddress, caption("Country / Region:", "Country / &Region:"), lstCountries), lstCountries);
  (new QVBoxLayout(page))->addWidget(fraAddress);
  tabs->addTab(page, caption("Ad&dress", "Address"));
}

void PersonPages::buildPhones(QTabWidget* tabs) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tabPhones"));
  auto* layout = new QGridLayout(page);
  // Indexes 2, 3 and 4 are pager, mobile and fax; InitializeCommPhones and SavePhones loop over
  // the same range.
  layout->addWidget(phoneFrame(2, page), 0, 0);
  layout->addWidget(phoneFrame(3, page), 0, 1);
  layout->addWidget(phoneFrame(4, page), 1, 0);
  tabs->addTab(page, caption("Comm - P&hones", "Comm - Phones"));
}

void PersonPages::buildInternet(QTabWidget* tabs) {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tabInternet"));
  QGroupBox* fraWebPages = form::frame(page, QStringLiteral("fraWebPages"), caption("Web p&ages:", "&Web pages:"));
  lstWebPages = new QListWidget(fraWebPages);
  lstWebPages->setObjectName(QStringLiteral("lstWebPages"));
  lstWebPages->setAccessibleName(QStringLiteral("Web pages"));
  QPushButton* add = form::button(fraWebPages, QStringLiteral("cmdAddWeb"), caption("Add", "&Add"));
  QPushButton* edit = form::button(fraWebPages, QStringLiteral("cmdEditWeb"), caption("Edit", "&Edit"));
  QPushButton* remove = form::button(fraWebPages, QStringLiteral("cmdDeleteWeb"), caption("Delete", "&Delete"));
  cmdVisitWeb = form::button(fraWebPages, QStringLiteral("cmdVisitWeb"), caption("Visit", "&Visit"));
  webList_ = new ValueList(lstWebPages, add, edit, remove, kWebListTexts, this);
  connect(cmdVisitWeb, &QPushButton::clicked, this, [this] {
    // A list can have a current item that is not selected, so both are tested before the page is
    // opened.
    if (QListWidgetItem* selected = lstWebPages->currentItem(); selected && selected->isSelected())
      adeditors::VisitWebPage(selected->text());
  });
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {add, edit, remove, cmdVisitWeb}) buttons->addWidget(b);
  buttons->addStretch(1);
  auto* web = new QHBoxLayout(fraWebPages);
  web->addWidget(lstWebPages, 1);
  web->addLayout(buttons);

  QGroupBox* fraEmail = form::frame(page, QStringLiteral("fraEmail"), QStringLiteral("&Email:"));
  txtEmail = form::text(fraEmail, QStringLiteral("txtEmail"), QStringLiteral("Email"));
  cmdSendMail = form::button(fraEmail, QStringLiteral("cmdSendMail"), caption("Send Mail", "&Send Mail"));
  // Uses the text in the box at the time of the click, saved or not.
  connect(cmdSendMail, &QPushButton::clicked, this, [this] { adeditors::SendMail(txtEmail->text()); });
  auto* mail = new QHBoxLayout(fraEmail);
  mail->addWidget(txtEmail, 1);
  mail->addWidget(cmdSendMail);

  auto* layout = new QGridLayout(page);
  layout->addWidget(fraWebPages, 0, 0);
  // The IP phone list sits on this tab, so it is loaded and saved with the Internet values and not
  // with the other phones.
  layout->addWidget(phoneFrame(5, page), 0, 1);
  layout->addWidget(fraEmail, 1, 0, 1, 2);
  tabs->addTab(page, caption(" Comm - &Internet", "Comm - Internet"));
}

// Call it once, before LoadAddress: loadAll does not do it, and addItems appends, so a second call
// would list the countries twice.
void PersonPages::LoadCountryList() {
  countries_ = adeditors::LoadCountryList();
  lstCountries->addItems(countries_.names);
  // Adding items to an empty combo box selects the first of them. Clearing the index undoes that
  // but also empties the edit text, so the default is set again afterwards.
  lstCountries->setCurrentIndex(-1);
  lstCountries->setEditText(QStringLiteral("UNITED STATES"));
}

void PersonPages::LoadNames(const Object& object) {
  loadText(txtName[3], object, "cn");
  // logonName() is null on a contact sheet, which has no such box.
  if (logonName()) loadText(logonName(), object, "userPrincipalName");
  loadText(txtName[0], object, "givenName");
  loadText(txtName[1], object, "initials");
  loadText(txtName[2], object, "sn");
  loadText(displayName(), object, "displayName");
  loadText(txtDescription, object, "description");
  // setText raises the limit for long stored notes, so no extra step is needed here.
  txtOtherNotes->setText(adeditors::GetText(object, QStringLiteral("info")).value_or(QString()));
  phones(0).Load(object, attr(kPhoneAttributes[0].first), attr(kPhoneAttributes[0].other));
}

void PersonPages::LoadOrganization(const Object& object) {
  loadText(txtTitle, object, "title");
  loadText(txtOffice, object, "physicalDeliveryOfficeName");
  loadText(txtDepartment, object, "department");
  loadText(txtCompany, object, "company");
  phones(1).Load(object, attr(kPhoneAttributes[1].first), attr(kPhoneAttributes[1].other));
  // Cleared first, so loading again does not show the reports twice.
  lstManagerOf->clear();
  for (const QString& name : directReportsOf(object)) lstManagerOf->addItem(name);
}

// The direct reports: the objects of the domain whose manager names this
// one, found by a search on the object's server, each by its relative name.
QStringList PersonPages::directReportsOf(const Object& object) {
  namespace adsi = platform::adsi;
  adsi::AdsPath path;
  const auto dn = adeditors::GetText(object, QStringLiteral("distinguishedName"));
  // Without a distinguished name there is nothing to search for, and without a readable path no
  // server to ask; either way the list stays empty.
  if (!dn || adsi::parseAdsPath(object.get("ADsPath").toString(), path) != platform::S_OK) return {};
  QList<adsi::Rdn> rdns;
  if (!adsi::parseDn(*dn, rdns)) return {};
  // The domain: the trailing domain components of the DN.
  qsizetype first = rdns.size();
  // Walks back from the end: for "CN=Ann,OU=Sales,DC=example,DC=test" first goes from 4 to 2, and
  // mid(2) leaves "DC=example,DC=test". A relative name with several parts stops the walk, even if
  // one of them is a DC.
  while (first > 0 && rdns[first - 1].size() == 1 && rdns[first - 1][0].type.compare(QLatin1String("DC"), Qt::CaseInsensitive) == 0)
    --first;
  QStringList names;
  // The text is an ADO query: base, filter, attribute and scope, separated by semicolons. The name
  // must be escaped, since parentheses, an asterisk or a backslash in it would otherwise change
  // the filter. The subtree scope finds reports in every container of the domain.
  directorysearch::tryRun(directorysearch::searchBase(QStringLiteral("\\\\") + path.server, adsi::formatDn(rdns.mid(first))) +
                              QStringLiteral(">;(manager=") + platform::ado::EscapeFilterValue(*dn) +
                              QStringLiteral(");distinguishedName;subtree"),
                          [&](const directorysearch::Row& row) {
                            adsi::Rdn rdn;
                            const QString report = row.text(QStringLiteral("distinguishedName"));
                            // Shows the first relative name's value, or the whole distinguished
                            // name when that cannot be parsed, so no report is dropped from the
                            // list.
                            names << (adsi::parseFirstRdn(report, rdn) && !rdn.isEmpty() ? rdn[0].value : report);
                          });
  return names;
}

void PersonPages::LoadAddress(const Object& object) {
  // Like the other address boxes, the street keeps its present text when the attribute has no
  // value.
  if (const auto street = adeditors::GetText(object, QStringLiteral("streetAddress"))) txtStreet->setText(*street);
  loadAddressText(txtAddress[1], object, "postOfficeBox");
  loadAddressText(txtAddress[2], object, "l");
  loadAddressText(txtAddress[3], object, "st");
  // The attribute holds a country code and the box shows a name. A code that the table does not
  // know leaves the box as it is.
  if (const auto code = adeditors::GetText(object, QStringLiteral("c")); code && !countries_.nameOf(*code).isEmpty())
    lstCountries->setEditText(countries_.nameOf(*code));
}

void PersonPages::InitializeCommPhones(const Object& object) {
  for (int i = 2; i <= 4; ++i) phones(i).Load(object, attr(kPhoneAttributes[i].first), attr(kPhoneAttributes[i].other));
}

void PersonPages::InitializeCommInternet(const Object& object) {
  webPages().Load(object, attr(kWebAttributes.first), attr(kWebAttributes.other));
  loadText(txtEmail, object, "mail");
  phones(5).Load(object, attr(kPhoneAttributes[5].first), attr(kPhoneAttributes[5].other));
}

// The parts do not depend on each other, so their order is free, but LoadCountryList must have run
// before.
void PersonPages::loadAll(const Object& object) {
  LoadNames(object);
  LoadOrganization(object);
  LoadAddress(object);
  InitializeCommPhones(object);
  InitializeCommInternet(object);
}

// The Active Directory name, txtName[3], is loaded from cn but not written here, so an edit in
// that box is not saved by this class.
void PersonPages::SaveNames(const Object& object) const {
  adeditors::WriteText(object, QStringLiteral("givenName"), txtName[0]->text());
  adeditors::WriteText(object, QStringLiteral("initials"), txtName[1]->text());
  adeditors::WriteText(object, QStringLiteral("sn"), txtName[2]->text());
  if (logonName()) adeditors::WriteText(object, QStringLiteral("userPrincipalName"), logonName()->text());
  adeditors::WriteText(object, QStringLiteral("displayName"), displayName()->text());
  adeditors::WriteText(object, QStringLiteral("description"), txtDescription->text());
  // text() returns CR LF line breaks, as the directory value is kept; toPlainText() would give
  // bare LF.
  adeditors::WriteText(object, QStringLiteral("info"), txtOtherNotes->text());
  phones(0).Write(object, attr(kPhoneAttributes[0].first), attr(kPhoneAttributes[0].other));
}

void PersonPages::SaveOrganization(const Object& object) const {
  adeditors::WriteText(object, QStringLiteral("title"), txtTitle->text());
  adeditors::WriteText(object, QStringLiteral("physicalDeliveryOfficeName"), txtOffice->text());
  adeditors::WriteText(object, QStringLiteral("department"), txtDepartment->text());
  adeditors::WriteText(object, QStringLiteral("company"), txtCompany->text());
  // The index and the attribute pair must match those in LoadOrganization, or the work numbers
  // would be stored elsewhere.
  phones(1).Write(object, attr(kPhoneAttributes[1].first), attr(kPhoneAttributes[1].other));
}

void PersonPages::SaveAddress(const Object& object) const {
  adeditors::WriteText(object, QStringLiteral("streetAddress"), txtStreet->text());
  adeditors::WriteText(object, QStringLiteral("postOfficeBox"), txtAddress[1]->text());
  adeditors::WriteText(object, QStringLiteral("l"), txtAddress[2]->text());
  adeditors::WriteText(object, QStringLiteral("st"), txtAddress[3]->text());
  const QString country = lstCountries->currentText();
  // An emptied box clears the country. A typed name without a code in the table is passed over,
  // and the stored code stays as it was.
  if (country.isEmpty()) adeditors::ClearAttributeIfSet(object, QStringLiteral("c"));
  else if (const QString code = countries_.codeOf(country); !code.isEmpty()) adeditors::Put(object, QStringLiteral("c"), code);
}

void PersonPages::SavePhones(const Object& object) const {
  for (int i = 2; i <= 4; ++i) phones(i).Write(object, attr(kPhoneAttributes[i].first), attr(kPhoneAttributes[i].other));
}

void PersonPages::SaveInternet(const Object& object) const {
  webPages().Write(object, attr(kWebAttributes.first), attr(kWebAttributes.other));
  // The same index 5 and pair as in InitializeCommInternet.
  phones(5).Write(object, attr(kPhoneAttributes[5].first), attr(kPhoneAttributes[5].other));
  adeditors::WriteText(object, QStringLiteral("mail"), txtEmail->text());
}

// Run it only after loadAll on the same object: the boxes are written as they stand, so one that
// was never loaded would pass an empty value for its attribute.
void PersonPages::saveAll(const Object& object) const {
  SaveNames(object);
  SaveOrganization(object);
  SaveAddress(object);
  SavePhones(object);
  SaveInternet(object);
}
