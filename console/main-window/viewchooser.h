// Filling the category chooser: the categories switched on in ObjectViewMask
// that fit the chosen entry (domain-only, directory-only), with their group
// headings; and the two-entry chooser of single-computer mode.
#pragma once

#include <QString>

class QComboBox;

namespace viewchooser {

// Fills combo for the given mask, IsDomainSelected and ConsoleDomainType.
void FillCategoryCombo(QComboBox& combo, qint32 objectViewMask, bool isDomainSelected, int consoleDomainType);
// "User Accounts" and "Group Accounts".
void FillAccountTypeCombo(QComboBox& combo);
// The key of an entry (its text, or "SEP_..." for a heading).
QString entryKey(const QComboBox& combo, int index);

}  // namespace viewchooser
