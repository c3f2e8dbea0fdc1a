// The personal details of a directory user and of a contact (vocational,
// address, telephones, internet, manager), which the two blocks lay out
// alike but for a few fillers and the pager row.
#pragma once

#include "reporter/contents/block.h"

namespace reporter::contents {

// A property of the object as text through the interface of the selector
// (modMain::GetPropertyValue); with selector 1 (IADsUser) the interface's
// names FirstName, LastName, EMailAddress and officeLocations read their
// directory attributes (givenName, sn, mail, physicalDeliveryOfficeName)
// when the directory does not know them by those names.
QString propertyText(const platform::com::Object& o, const char* property, qint32 selector);
// Every value of a multi-valued property (IADs GetEx) as text; none when
// the object lacks it or GetEx gives no array.
std::optional<QStringList> allValues(const platform::com::Object& o, const char* property);

struct DetailsStyle {
  QString vocationalRowEnd;   // closes the row of Company and Work Phone Number
  QString addressRowEnd;      // closes the row of State / Province and Country / Region
  QString listFiller;         // starts the filler of a list's open row
  bool pagerOwnRow;           // Pager Number alone in its row, the further pagers in new rows
};

// The groups "Vocational" to "Manager", each value read through IADsUser.
void directoryDetails(Block& b, const platform::com::Object& o, const DetailsStyle& style);

}  // namespace reporter::contents
