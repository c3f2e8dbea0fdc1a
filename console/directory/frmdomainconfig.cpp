/*
 * Lets the user edit the domain list in memory and writes it out when the dialog closes. The rows
 * of the tree are the working copy: loading fills them, the fields show the current one, and
 * saving reads them back. The button captions hold the dialog's state: cmdAdd or cmdEdit reads
 * "Save Changes" while an entry is under way, and cmdClose then reads "Cancel" and abandons it.
 * Fields, buttons, list and caching options are locked and unlocked together with these captions,
 * so a new way into or out of an entry must restore all of them. readWhole_ and changed_ decide at
 * closing whether the file may be written.
 */
#include "console/directory/frmdomainconfig.h"

#include "console/core/contextids.h"
#include "console/directory/domainlookup.h"
#include "console/directory/domainsfile.h"
#include "console/directory/listitems.h"

#include "platform/ui/ui.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui = platform::ui;

namespace {

// These captions are also compared at run time to tell which step a click belongs to, so a
// button's text must be set from these constants and not from a separate literal.
const QString kAdd = QStringLiteral("&Add Domain");
const QString kEdit = QStringLiteral("&Edit Domain");
const QString kSave = QStringLiteral("Sa&ve Changes");
const QString kClose = QStringLiteral("Close");
const QString kCancel = QStringLiteral("Cancel");
// The text of a row read from a section without a name (a list item needs a text).
const QString kUnnamed = QStringLiteral(" ");

// The mode options, in order, with the code each stands for.
struct ModeOption {
  // The position in kModeOptions is the index into optMode. ValidateDomainFields and
  // ClearDomainFields use fixed indexes, so reordering the table changes what they test and set,
  // and the loops over it count to 6.
  const char* caption;
  qint32 code;
};
constexpr ModeOption kModeOptions[] = {
    {"N&T 4.0", DomainModeCode::NT4},           {"2000 Mi&xed", DomainModeCode::Win2000Mixed},
    {"2000 Nati&ve", DomainModeCode::Win2000Native}, {"2003 &Interim", DomainModeCode::Win2003Interim},
    {"2003 F&ull", DomainModeCode::Win2003},     {"200&8 or Later", DomainModeCode::Win2008OrLater},
};

// The key given to list items has the same DOMAIN_ prefix that SelectDomain uses for its
// controller cache.
QString domainKey(const QString& name) { return QStringLiteral("DOMAIN_") + name; }

// The label carries the mnemonic and passes the focus to its buddy, the edit. The accessible name
// is made from a copy of the caption with the ampersand removed. Neither widget has a parent yet;
// they get one when the grid ends up in a layout installed on a widget.
QLineEdit* field(QGridLayout* grid, int row, const char* objectName, const char* labelName, const QString& caption) {
  auto* label = new QLabel(caption);
  label->setObjectName(QLatin1String(labelName));
  auto* edit = new QLineEdit;
  edit->setObjectName(QLatin1String(objectName));
  edit->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
  label->setBuddy(edit);
  grid->addWidget(label, row, 0);
  grid->addWidget(edit, row, 1);
  return edit;
}

QPushButton* button(const char* objectName, const QString& caption) {
  auto* b = new QPushButton(caption);
  b->setObjectName(QLatin1String(objectName));
  // In a QDialog a push button is auto-default and would take over Enter once it has the focus;
  // switching that off leaves cmdClose as the default button.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

frmDomainConfig::frmDomainConfig(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDomainConfig"));
  setWindowTitle(QStringLiteral("Domain Configuration"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);

  auto* frame = new QGroupBox(QStringLiteral("&Domains:"));
  frame->setObjectName(QStringLiteral("fraDomains"));
  lvwDomainInfo = new QTreeWidget;
  lvwDomainInfo->setObjectName(QStringLiteral("lvwDomainInfo"));
  lvwDomainInfo->setAccessibleName(QStringLiteral("Domains"));
  lvwDomainInfo->setHeaderLabels({QStringLiteral("Short Name"), QStringLiteral("PDC Server"), QStringLiteral("DNS Name"),
                                  QStringLiteral("Distinguished Name"), QStringLiteral("Mode")});
  lvwDomainInfo->setRootIsDecorated(false);
  lvwDomainInfo->setSelectionMode(QAbstractItemView::SingleSelection);
  lvwDomainInfo->setAllColumnsShowFocus(true);

  auto* fields = new QGridLayout;
  txtNetBIOSName = field(fields, 0, "txtNetBIOSName", "lblNetBiosName", QStringLiteral("&Short (NetBIOS) Name:"));
  txtPDCName = field(fields, 1, "txtPDCName", "lblPDCName", QStringLiteral("&Primary DC/AD Server:"));
  txtDNSName = field(fields, 2, "txtDNSName", "lblDNSName", QStringLiteral("D&NS Name:"));
  txtDistinguishedName =
      field(fields, 3, "txtDistinguishedName", "lblDistinguishedName", QStringLiteral("D&istinguished Name:"));
  auto* lblMode = new QLabel(QStringLiteral("&Functionality Mode:"));
  lblMode->setObjectName(QStringLiteral("lblMode"));
  auto* modes = new QHBoxLayout;
  // Modes and caching options each get a group of their own, so checking an option in one set
  // never unchecks one in the other.
  auto* modeGroup = new QButtonGroup(this);
  for (int i = 0; i < 6; ++i) {
    optMode[i] = new QRadioButton(QString::fromLatin1(kModeOptions[i].caption));
    optMode[i]->setObjectName(QStringLiteral("optMode(%1)").arg(i));
    modeGroup->addButton(optMode[i]);
    modes->addWidget(optMode[i]);
  }
  lblMode->setBuddy(optMode[0]);
  fields->addWidget(lblMode, 4, 0);
  fields->addLayout(modes, 4, 1);

  cmdAdd = button("cmdAdd", kAdd);
  cmdEdit = button("cmdEdit", kEdit);
  cmdDelete = button("cmdDelete", QStringLiteral("De&lete Domain"));
  cmdAutoConfig = button("cmdAutoConfig", QStringLiteral("Auto-C&onfig Domains"));
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {cmdAdd, cmdEdit, cmdDelete, cmdAutoConfig}) buttons->addWidget(b);

  auto* inFrame = new QVBoxLayout(frame);
  inFrame->addWidget(lvwDomainInfo);
  inFrame->addLayout(fields);
  inFrame->addLayout(buttons);

  optDomainCaching[0] = new QRadioButton(QStringLiteral("Use a&bove domain information as needed. "));
  optDomainCaching[1] = new QRadioButton(
      QStringLiteral("Al&ways dynamically query domain information.  Do not use the information listed in this "
                     "dialog.  NOTE:  This option requires full admin rights "));
  auto* cachingGroup = new QButtonGroup(this);
  for (int i = 0; i < 2; ++i) {
    optDomainCaching[i]->setObjectName(QStringLiteral("optDomainCaching(%1)").arg(i));
    cachingGroup->addButton(optDomainCaching[i]);
  }
  cmdClose = new QPushButton(kClose);
  cmdClose->setObjectName(QStringLiteral("cmdClose"));
  cmdClose->setDefault(true);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(optDomainCaching[0]);
  layout->addWidget(optDomainCaching[1]);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(cmdClose);
  layout->addLayout(bottom);

  connect(cmdAdd, &QPushButton::clicked, this, &frmDomainConfig::cmdAdd_Click);
  connect(cmdEdit, &QPushButton::clicked, this, &frmDomainConfig::cmdEdit_Click);
  connect(cmdDelete, &QPushButton::clicked, this, &frmDomainConfig::cmdDelete_Click);
  connect(cmdClose, &QPushButton::clicked, this, &frmDomainConfig::cmdClose_Click);
  connect(cmdAutoConfig, &QPushButton::clicked, this, &frmDomainConfig::cmdAutoConfig_Click);
  // clicked fires for the user's clicks but not for setChecked, so code that checks an option must
  // call optDomainCaching_Click itself, as LoadDomainsFile does.
  for (int i = 0; i < 2; ++i)
    connect(optDomainCaching[i], &QRadioButton::clicked, this, [this, i] { optDomainCaching_Click(i); });
  connect(lvwDomainInfo, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { lvwDomainInfo_ItemClick(item); });
  // Activation covers the keyboard and double clicks. Moving with the arrow keys raises neither
  // signal, so the current row can differ from the one shown in the fields.
  connect(lvwDomainInfo, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { lvwDomainInfo_ItemClick(item); });
  for (QLineEdit* edit : {txtNetBIOSName, txtPDCName, txtDNSName, txtDistinguishedName})
    connect(edit, &QLineEdit::returnPressed, cmdClose, &QPushButton::click);

  ContextIDs::setHelpContext(*this, ContextIDs::kDomainConfig);

  // Load.
  IgnoreCachingClick = false;
  // Set before the load because LoadDomainsFile returns early on an error and then leaves this
  // choice, with the list and buttons enabled, in force.
  optDomainCaching[0]->setChecked(true);
  ClearDomainFields();
  LockDomainFields();
  LoadDomainsFile();
  // A successful load passes through optDomainCaching_Click, which marks a change. The flag is
  // cleared afterwards so that it records only what the user does.
  changed_ = false;
}

void frmDomainConfig::showModal(QWidget* owner) {
  // The dialog is built anew for each call, and its constructor reads the file, so no edits carry
  // over from an earlier showing.
  frmDomainConfig dialog(owner);
  ui::exec(dialog);
}

// The base class is not called, so the dialog stays open when the click only cancels an entry.
// When it really closes, cmdClose_Click ends it through done, which does not come back here.
void frmDomainConfig::reject() { cmdClose->click(); }

// ---- Fields ----

void frmDomainConfig::ClearDomainFields() {
  for (QLineEdit* edit : {txtNetBIOSName, txtPDCName, txtDNSName, txtDistinguishedName}) edit->clear();
  // An exclusive group cannot be left without a choice by unchecking its options, so clearing
  // selects the first one and a new domain starts as NT 4.0.
  optMode[0]->setChecked(true);
}

// Read-only fields, unlike disabled ones, still let their text be selected and copied. Radio
// buttons have no such state and are disabled.
void frmDomainConfig::LockDomainFields() {
  for (QLineEdit* edit : {txtNetBIOSName, txtPDCName, txtDNSName, txtDistinguishedName}) {
    edit->setReadOnly(true);
    edit->setBackgroundRole(QPalette::Button);
  }
  for (QRadioButton* option : optMode) option->setEnabled(false);
}

void frmDomainConfig::UnlockDomainFields() {
  for (QLineEdit* edit : {txtNetBIOSName, txtPDCName, txtDNSName, txtDistinguishedName}) {
    edit->setReadOnly(false);
    edit->setBackgroundRole(QPalette::Base);
  }
  for (QRadioButton* option : optMode) option->setEnabled(true);
}

void frmDomainConfig::EnableCachingOptions() {
  // While this flag is set optDomainCaching_Click returns at once, so switching the options on or
  // off can neither count as a choice nor change the state of the list and buttons.
  IgnoreCachingClick = true;
  for (QRadioButton* option : optDomainCaching) option->setEnabled(true);
  IgnoreCachingClick = false;
}

void frmDomainConfig::DisableCachingOptions() {
  IgnoreCachingClick = true;
  for (QRadioButton* option : optDomainCaching) option->setEnabled(false);
  IgnoreCachingClick = false;
}

// Goes from the checked option through its code to the list text, because captions such as "2003
// F&ull" carry an ampersand and domainModeCodeOfText would not recognise them.
QString frmDomainConfig::chosenModeText() const {
  for (int i = 0; i < 6; ++i)
    if (optMode[i]->isChecked()) return domainModeText(kModeOptions[i].code);
  return {};
}

// The short name and the controller are required in every mode. On false the message has already
// been shown, and the callers return with the fields still unlocked so that the user can go on.
bool frmDomainConfig::ValidateDomainFields() {
  const bool needsNames = optMode[1]->isChecked() || optMode[2]->isChecked();
  if (txtNetBIOSName->text().isEmpty() || txtPDCName->text().isEmpty() ||
      (needsNames && (txtDNSName->text().isEmpty() || txtDistinguishedName->text().isEmpty()))) {
    ui::MsgBox(QStringLiteral("One or more fields is missing.  Please complete all required fields to continue."),
               ui::vbExclamation);
    return false;
  }
  return true;
}

// Compares without regard to case because readDomainsFile does the same and stops at a repeated
// name: a duplicate let in here would cut the list short at the next load. row is left out of the
// comparison so that an edit may keep its own name; an add passes null and is checked against all
// rows.
bool frmDomainConfig::nameTakenByAnotherRow(const QString& name, const QTreeWidgetItem* row) const {
  for (int i = 0; i < lvwDomainInfo->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* other = lvwDomainInfo->topLevelItem(i);
    if (other != row && other->text(0).compare(name, Qt::CaseInsensitive) == 0) {
      ui::MsgBox(QStringLiteral("The domain %1 is already listed.").arg(name), ui::vbExclamation);
      return true;
    }
  }
  return false;
}

// ---- Rows ----

void frmDomainConfig::AddDomainItem() {
  // Names entered here are stored in upper case, so "sales" becomes SALES with the key
  // DOMAIN_SALES.
  const QString name = txtNetBIOSName->text().toUpper();
  listitems::Add(*lvwDomainInfo, {domainKey(name), name, QStringLiteral("domain"),
                                  {modMain::NormalizeServerName(txtPDCName->text()), txtDNSName->text(),
                                   txtDistinguishedName->text(), chosenModeText()}});
  // Takes the last row for the new one, which relies on listitems::Add appending to the list.
  selectRow(lvwDomainInfo->topLevelItem(lvwDomainInfo->topLevelItemCount() - 1));
}

void frmDomainConfig::UpdateSelectedDomainItem() {
  QTreeWidgetItem* row = lvwDomainInfo->currentItem();
  if (!row) return;
  row->setText(0, txtNetBIOSName->text().toUpper());
  row->setText(1, modMain::NormalizeServerName(txtPDCName->text()));
  row->setText(2, txtDNSName->text());
  row->setText(3, txtDistinguishedName->text());
  row->setText(4, chosenModeText());
  // Selecting the row again refills the fields from it, so they show the stored forms, such as the
  // upper-case name, and not what was typed.
  selectRow(row);
}

void frmDomainConfig::ShowSelectedDomain() {
  const QTreeWidgetItem* row = lvwDomainInfo->currentItem();
  // Without a current row the fields keep what they show.
  if (!row) return;
  txtNetBIOSName->setText(row->text(0));
  txtPDCName->setText(row->text(1));
  txtDNSName->setText(row->text(2));
  txtDistinguishedName->setText(row->text(3));
  // The row holds the mode as text, so it is turned back into a code to find its option.
  const qint32 code = domainModeCodeOfText(row->text(4));
  for (int i = 0; i < 6; ++i)
    if (code != DomainModeCode::None && kModeOptions[i].code == code) optMode[i]->setChecked(true);
}

// Brings the current row, the highlight and the fields into agreement. Later steps work on
// currentItem, so code that picks a row should come through here.
void frmDomainConfig::selectRow(QTreeWidgetItem* row) {
  if (!row) return;
  lvwDomainInfo->setCurrentItem(row);
  row->setSelected(true);
  ShowSelectedDomain();
}

void frmDomainConfig::lvwDomainInfo_ItemClick(QTreeWidgetItem* item) { selectRow(item); }

// cmdClose is not among these, so there is a way out whatever state the other buttons are in.
void frmDomainConfig::setButtonsEnabled(bool enabled) {
  for (QPushButton* b : {cmdAdd, cmdEdit, cmdDelete, cmdAutoConfig}) b->setEnabled(enabled);
}

// ---- The file ----

void frmDomainConfig::LoadDomainsFile() {
  const DomainsFileContent file = readDomainsFile(modMain::domainsFilePath());
  // Rows read before an error are listed too, so the user sees what could be recovered.
  for (const DomainRow& row : file.rows)
    listitems::Add(*lvwDomainInfo, {domainKey(row.NetBIOSName), row.NetBIOSName.isEmpty() ? kUnnamed : row.NetBIOSName,
                                    QStringLiteral("domain"),
                                    {row.PDCName, row.DNSName, row.DistinguishedName, domainModeText(row.Mode)}});
  if (lvwDomainInfo->topLevelItemCount() > 0) selectRow(lvwDomainInfo->topLevelItem(0));
  if (!file.error.isEmpty()) {
    // Together with changed_ this keeps SaveDomainsFile from replacing a file that was only partly
    // read.
    readWhole_ = false;
    ui::MsgBox(QStringLiteral("The following error occured when trying to read domain information from disk:\r\n") +
                   file.error,
               ui::vbExclamation);
    return;
  }
  // Only the value 1 turns caching on; 0, a missing key or a number such as 2 selects the live
  // query.
  const int option = file.UseCaching == 1 ? 0 : 1;
  // Called directly because setChecked raises no click. With option 1 it disables the list and its
  // four buttons, which leaves the caching options and Close to work with.
  optDomainCaching_Click(option);
  optDomainCaching[option]->setChecked(true);
}

void frmDomainConfig::SaveDomainsFile() {
  if (!readWhole_ && !changed_) return;   // writing back would drop what could not be read
  std::vector<DomainRow> rows;
  for (int i = 0; i < lvwDomainInfo->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = lvwDomainInfo->topLevelItem(i);
    // The single space that stands for a missing name goes back to an empty one, undoing the
    // substitution in LoadDomainsFile. The mode makes the same return trip from text to code.
    rows.push_back({row->text(0) == kUnnamed ? QString() : row->text(0), row->text(1), row->text(2), row->text(3), domainModeCodeOfText(row->text(4))});
  }
  QString error;
  // A failed write is reported but not passed on, so cmdClose_Click goes on and closes the dialog.
  if (!writeDomainsFile(modMain::domainsFilePath(), optDomainCaching[0]->isChecked() ? 1 : 0, rows, error))
    ui::MsgBox(QStringLiteral("The following error occured when trying to save domain information to disk:\r\n") + error,
               ui::vbExclamation);
}

// ---- Buttons ----

void frmDomainConfig::cmdAdd_Click() {
  // The first click opens an entry, the second saves it. The other three buttons are disabled in
  // between, so an add and an edit cannot be under way at once.
  if (cmdAdd->text() == kAdd) {
    cmdEdit->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdAutoConfig->setEnabled(false);
    ClearDomainFields();
    UnlockDomainFields();
    DisableCachingOptions();
    cmdAdd->setText(kSave);
    cmdClose->setText(kCancel);
    txtNetBIOSName->setFocus();
    return;
  }
  // Returning here changes nothing: the captions still say Save Changes and Cancel, and the typed
  // values stay in the fields.
  if (!ValidateDomainFields() || nameTakenByAnotherRow(txtNetBIOSName->text(), nullptr)) return;
  AddDomainItem();
  changed_ = true;
  LockDomainFields();
  // Enabling all the buttons is right without asking for the caching choice, since an add can
  // start only while they are enabled and the caching options are disabled until it ends.
  setButtonsEnabled(true);
  EnableCachingOptions();
  cmdAdd->setText(kAdd);
  cmdClose->setText(kClose);
}

void frmDomainConfig::cmdEdit_Click() {
  if (cmdEdit->text() == kEdit) {
    // With no row to edit the click has no effect and the button keeps its caption.
    if (!lvwDomainInfo->currentItem()) return;
    cmdAdd->setEnabled(false);
    cmdDelete->setEnabled(false);
    cmdAutoConfig->setEnabled(false);
    UnlockDomainFields();
    // Refilled because the current row may have been changed by the arrow keys, which do not
    // update the fields.
    ShowSelectedDomain();
    DisableCachingOptions();
    // The list stays disabled until the edit ends, because UpdateSelectedDomainItem writes to
    // whichever row is current then; another row chosen meanwhile would be overwritten.
    lvwDomainInfo->setEnabled(false);
    cmdEdit->setText(kSave);
    cmdClose->setText(kCancel);
    txtNetBIOSName->setFocus();
    return;
  }
  // The current row is passed as the exception, so saving SALES under its own name is not refused
  // as a duplicate.
  if (!ValidateDomainFields() || nameTakenByAnotherRow(txtNetBIOSName->text(), lvwDomainInfo->currentItem())) return;
  UpdateSelectedDomainItem();
  changed_ = true;
  LockDomainFields();
  setButtonsEnabled(true);
  lvwDomainInfo->setEnabled(true);
  EnableCachingOptions();
  cmdEdit->setText(kEdit);
  cmdClose->setText(kClose);
}

void frmDomainConfig::cmdDelete_Click() {
  QTreeWidgetItem* row = lvwDomainInfo->currentItem();
  if (!row) return;
  if (ui::MsgBox(QStringLiteral("Are you sure you want to delete domain ") + row->text(0) + QStringLiteral("?"),
                 ui::vbQuestion | ui::vbYesNo) != ui::vbYes)
    return;
  // Deleting a QTreeWidgetItem also takes it out of its tree. The pointer must not be used
  // afterwards, and the file keeps the domain until Close saves the list.
  delete row;
  changed_ = true;
  // The row that Qt makes current after a deletion would not reach the fields, so the first one is
  // selected explicitly.
  if (lvwDomainInfo->topLevelItemCount() > 0) selectRow(lvwDomainInfo->topLevelItem(0));
}

void frmDomainConfig::cmdClose_Click() {
  if (cmdClose->text() == kClose) {
    // The save must come before LoadDomainCache, which would otherwise reload the console's cache
    // from the old list.
    SaveDomainsFile();
    modMain::LoadDomainCache();
    done(QDialog::Accepted);
    return;
  }
  // Cancel does not ask whether an add or an edit was under way: it undoes the locks of both and
  // resets both captions, which does no harm to the one that was idle.
  LockDomainFields();
  setButtonsEnabled(true);
  EnableCachingOptions();
  lvwDomainInfo->setEnabled(true);
  cmdAdd->setText(kAdd);
  cmdEdit->setText(kEdit);
  cmdClose->setText(kClose);
  // The row was not touched during the entry, so reading it again drops the typed text and brings
  // the stored values back.
  if (lvwDomainInfo->currentItem()) ShowSelectedDomain();
}

void frmDomainConfig::optDomainCaching_Click(int index) {
  if (IgnoreCachingClick) return;
  // Option 0 uses the list, option 1 queries live. Choosing 1 only disables the list and its
  // buttons; the rows stay and are still written at Close, with UseCaching 0.
  const bool use = index == 0;
  lvwDomainInfo->setEnabled(use);
  setButtonsEnabled(use);
  changed_ = true;
}
