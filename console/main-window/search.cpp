// Find and Find Next of the View menu: the first listed object whose name
// (and, for directory users, groups and computer accounts, whose directory
// name) holds the searched text, then the next one after it. The search
// never wraps around; Find Next goes on after the item whose key was found
// last, even when the list was filled anew meanwhile.
#include "console/main-window/frmmain.h"

#include "console/directory/domainlookup.h"
#include "platform/ui/ui.h"

#include <QTreeView>

namespace ui = platform::ui;

namespace {

// Runs a case-insensitive substring search over the rows of the object list. mnuSearch_Click picks
// its prompt by ViewType, reads the text and scans from row 0; mnuFindNext_Click resumes the scan
// below the row that carries LastFoundKey. Both test rows with matchesSearch and show a hit
// through selectFound, and they share SearchActive, LastSearchText and LastFoundKey. Find Next
// does nothing until a search has found something, and a scan that ends without a hit switches it
// off again.
struct Prompt {
  int viewType;
  const char* title;
  const char* prompt;
};

const Prompt kPrompts[] = {
    {1, "Search for user...", "Please enter a name (e.g. Sally) or substring (e.g. Sal) of the user(s) you are searching for:"},
    {2, "Search for group...",
     "Please enter the name (e.g. Accountants) or substring (e.g. Acc) of the group(s) you are searching for:"},
    {4, "Search for computer...",
     "Please enter the name (e.g. LAB101) or substring (e.g. LAB) of the computer(s) you are searching for:"},
    {8, "Search for computer...",
     "Please enter the name (e.g. LAB101) or substring (e.g. LAB) of the computer(s) you are searching for:"},
    {16, "Search for computer...",
     "Please enter the name (e.g. LAB101) or substring (e.g. LAB) of the computer(s) you are searching for:"},
    {32, "Search for contact...", "Please enter a name (e.g. David) or substring (e.g. Da) of the contact(s) you are searching for:"},
    {64, "Search for file share...",
     "Please enter a name (e.g. Network Programs) or substring (e.g. Prog) of the file share(s) you are searching for:"},
    {128, "Search for printer...",
     "Please enter a name (e.g. Marketing-Printer202) or substring (e.g. 202) of the printer(s) you are searching for:"},
};

// Compares the view type as a whole value, not as a bit mask: 4 finds its row, while 12 finds none
// and yields null.
const Prompt* promptFor(int viewType) {
  for (const Prompt& p : kPrompts)
    if (p.viewType == viewType) return &p;
  return nullptr;
}

// The MultiSelect setting turned off for the search and given back at its end.
class SingleSelection {
public:
  // The old setting is read into was_ before the body switches it off; the destructor then
  // restores it on each return path of the two commands.
  explicit SingleSelection(frmMain& w) : w_(w), was_(w.MultiSelect()) { w_.setMultiSelect(false); }
  ~SingleSelection() { w_.setMultiSelect(was_); }
  SingleSelection(const SingleSelection&) = delete;
  SingleSelection& operator=(const SingleSelection&) = delete;

private:
  frmMain& w_;
  bool was_;
};

}  // namespace

bool frmMain::matchesSearch(int row, const QString& text) const {
  const ListItem& item = lstViewNetItems->item(row);
  const QString wanted = text.toUpper();
  if (item.text.toUpper().contains(wanted)) return true;
  // In these views the first sub-item is searched too, so a row is found by either of its two
  // names.
  const bool directoryColumn = modMain::IsADDomainMode() && (ViewType == 1 || ViewType == 2 || ViewType == 16);
  return directoryColumn && !item.subItems.isEmpty() && item.subItems.first().toUpper().contains(wanted);
}

void frmMain::selectFound(int row) {
  clearSelection();
  selectItem(row);
  // The key is kept instead of the row number, which would point at another object once the list
  // is refilled.
  LastFoundKey = lstViewNetItems->item(row).key;
  lstViewNet->scrollTo(lstViewNetItems->index(row, 0));
}

void frmMain::mnuSearch_Click() {
  SingleSelection single(*this);
  if (ViewType == 256) {
    ui::MsgBox(QStringLiteral("Please choose a specific category of object in the category list (e.g. Users, Groups, Computer "
                              "Accounts) before starting a search."),
               ui::vbInformation);
    SearchActive = false;
    return;
  }
  const Prompt* prompt = promptFor(ViewType);
  if (!prompt) {
    SearchActive = false;
    return;
  }
  const QString text = ui::InputBox(QString::fromLatin1(prompt->prompt), QString::fromLatin1(prompt->title));
  // An empty text is contained in each name and would simply hit row 0, so it ends the search and
  // disables Find Next.
  if (text.isEmpty()) {
    SearchActive = false;
    return;
  }
  for (int row = 0; row < lstViewNetItems->count(); ++row) {
    if (!matchesSearch(row, text)) continue;
    selectFound(row);
    SearchActive = true;
    LastSearchText = text;
    return;
  }
  SearchActive = false;
  ui::MsgBox(QStringLiteral("Your item was not found.  Please try your search again."), ui::vbExclamation);
}

void frmMain::mnuFindNext_Click() {
  if (!SearchActive) return;
  SingleSelection single(*this);
  const int last = lstViewNetItems->rowOfKey(LastFoundKey);
  // With the last hit in row 4 of 10 the scan starts at 5. A key no longer listed starts it at 10,
  // so the loop is skipped and the message below appears.
  for (int row = last < 0 ? lstViewNetItems->count() : last + 1; row < lstViewNetItems->count(); ++row) {
    if (!matchesSearch(row, LastSearchText)) continue;
    selectFound(row);
    return;
  }
  SearchActive = false;
  ui::MsgBox(QStringLiteral("No more items exist that match or contain string '") + LastSearchText +
                 QStringLiteral("', or objects have been deleted since the last search.  Please begin a new search."),
             ui::vbExclamation);
}
