/*
 * Creates a published file share or edits an existing one, as InitForm is told. When editing,
 * InitForm binds the entry at once and fills the tabs from it. When creating, it binds nothing;
 * createObject later makes the object, queues the fields and commits them, and createdListItem
 * then reads the new path from bound_. Both ways share SetGeneral for the General tab. Keywords
 * are changed in the list widget alone and reach the directory when SetGeneral collects them.
 */
#include "console/ad-editors/frmadshare.h"

#include "console/ad-editors/attributes.h"
#include "console/ad-editors/creation.h"
#include "console/ad-editors/generalpage.h"
#include "console/ad-editors/listupdates.h"

#include "console/core/formbuilder.h"
#include "console/main-window/imagelists.h"

#include "platform/adsi/objects.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const ManagerCaptions kCaptions = {
    QStringLiteral("Select the user or contact that manages this object:"), QStringLiteral("&Manager"),
    QStringLiteral("Curren&t Manager:"), QStringLiteral("&Change"), QStringLiteral("C&lear"), QStringLiteral("&Set"),
    QStringLiteral("Ca&ncel"), QStringLiteral("D&omain:"), QStringLiteral("Use&r/Contact:")};

}  // namespace

frmADShare::frmADShare(SheetContext context, QWidget* parent)
    : ADSheet(std::move(context), {QStringLiteral("File share "), false}, QStringLiteral("Active Directory Information for"),
              QStringLiteral("managedBy"), kCaptions, parent) {
  setObjectName(QStringLiteral("frmADShare"));
  renameChangesText_ = true;
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("tabGeneral"));
  auto* grid = new QGridLayout(page);
  txtAdName = adeditors::LabelledText(page, grid, QStringLiteral("txtAdName"), QStringLiteral("Acti&ve Directory Name:"));
  txtDescription = adeditors::LabelledText(page, grid, QStringLiteral("txtDescription"), QStringLiteral("&Description:"),
                                           QStringLiteral("Enter the Description here"));
  txtUNCname = adeditors::LabelledText(page, grid, QStringLiteral("txtUNCname"), QStringLiteral("&UNC Path:"));

  QGroupBox* fraKeywords = form::frame(page, QStringLiteral("fraKeywords"), QStringLiteral("&Keywords"));
  fraKeywords->setToolTip(QStringLiteral("Specify the keywords in here"));
  txtKeyword = form::text(fraKeywords, QStringLiteral("txtKeyword"), QStringLiteral("Keyword"));
  lstKeywords = new QListWidget(fraKeywords);
  lstKeywords->setObjectName(QStringLiteral("lstKeywords"));
  lstKeywords->setAccessibleName(QStringLiteral("Keywords"));
  lstKeywords->setToolTip(QStringLiteral("These are the keywords"));
  cmdAdd = form::button(fraKeywords, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
  cmdAdd->setToolTip(QStringLiteral("Click to add"));
  cmdEdit = form::button(fraKeywords, QStringLiteral("cmdEdit"), QStringLiteral("&Edit"));
  cmdEdit->setToolTip(QStringLiteral("Edit the selected keyword"));
  cmdRemove = form::button(fraKeywords, QStringLiteral("cmdRemove"), QStringLiteral("&Remove"));
  cmdRemove->setToolTip(QStringLiteral("Remove the selected keyword"));
  auto* keywords = new QGridLayout(fraKeywords);
  keywords->addWidget(txtKeyword, 0, 0);
  keywords->addWidget(lstKeywords, 1, 0, 3, 1);
  keywords->addWidget(cmdAdd, 0, 1);
  keywords->addWidget(cmdEdit, 1, 1);
  keywords->addWidget(cmdRemove, 2, 1);
  grid->addWidget(fraKeywords, grid->rowCount(), 0, 1, 2);
  addPage(page, QStringLiteral("&General"));
  finishLayout();

  // A click copies the keyword into the text box, which is what makes Edit work: click "budget",
  // change the box to "finance", press Edit, and the selected row reads "finance".
  connect(lstKeywords, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { txtKeyword->setText(item->text()); });
  connect(cmdAdd, &QPushButton::clicked, this, [this] {
    if (txtKeyword->text().isEmpty()) return;
    lstKeywords->addItem(txtKeyword->text());
    txtKeyword->clear();
  });
  // Edit and Remove act on the selected keyword; with none selected they do nothing.
  connect(cmdEdit, &QPushButton::clicked, this, [this] {
    // QListWidget can have a current item that is not selected, for instance after Ctrl+click has
    // deselected it, so both are tested before the row is changed.
    QListWidgetItem* selected = lstKeywords->currentItem();
    if (!selected || !selected->isSelected()) return;
    selected->setText(txtKeyword->text());
    txtKeyword->clear();
  });
  connect(cmdRemove, &QPushButton::clicked, this, [this] {
    QListWidgetItem* selected = lstKeywords->currentItem();
    // takeItem hands ownership of the item to the caller, so it has to be deleted here.
    if (selected && selected->isSelected()) delete lstKeywords->takeItem(lstKeywords->row(selected));
  });
}

QString frmADShare::adNameText() const { return txtAdName->text(); }

// Creating only sets the title, leaving the boxes blank and bound_ for createObject to fill. When
// editing, a failed bind returns before the title or a box is touched.
bool frmADShare::InitForm(const QString& FileShareAdsPath, bool NewFileShare) {
  creating_ = NewFileShare;
  if (creating_) {
    setWindowTitle(QStringLiteral("Add New File Share"));
  } else {
    if (!bindExisting<platform::adsi::AdsObject>(FileShareAdsPath)) return false;
    captionFrom(QStringLiteral("name"));
    InitializeGeneral();
    InitializeManager();
  }
  tabMain->setCurrentIndex(0);
  return true;
}

// addItems appends to what the list already holds, so this is meant for a freshly built sheet; a
// second call would show the stored keywords twice.
void frmADShare::InitializeGeneral() {
  adeditors::LoadText(txtAdName, adeditors::GetText(bound_, QStringLiteral("cn")).value_or(QString()));
  adeditors::LoadText(txtDescription, adeditors::GetText(bound_, QStringLiteral("description")).value_or(QString()));
  adeditors::LoadText(txtUNCname, adeditors::GetText(bound_, QStringLiteral("uNCName")).value_or(QString()));
  lstKeywords->addItems(adeditors::GetTexts(bound_, QStringLiteral("keywords")).value_or(QStringList()));
}

void frmADShare::SetGeneral() {
  adeditors::WriteText(bound_, QStringLiteral("description"), txtDescription->text());
  adeditors::WriteText(bound_, QStringLiteral("uNCName"), txtUNCname->text());
  // The full list is passed in the order shown, so a removed keyword is simply one that is no
  // longer there.
  QStringList keywords;
  for (int i = 0; i < lstKeywords->count(); ++i) keywords << lstKeywords->item(i)->text();
  adeditors::WriteValues(bound_, QStringLiteral("keywords"), keywords);
}

bool frmADShare::validate() {
  return ADSheet::validate() && requireUNCPath(txtUNCname->text());
}

// The order matters: the object must exist before attributes can be queued on it, and the commit
// comes last so that description, UNC path, keywords and manager go out together with the new
// object. The directory schema requires uNCName for this class, so committing before SetGeneral
// would fail. A null object ends the work with nothing queued.
bool frmADShare::createObject() {
  bound_ = adeditors::CreateInContainer(context_.targetContainer, QStringLiteral("volume"), adNameText());
  if (bound_.isNull()) return false;
  SetGeneral();
  manager->WriteManager(bound_);
  return adeditors::CommitNewObject(bound_);
}

// Needs the object that createObject left in bound_, because the path of the list entry is read
// from it.
ListItem frmADShare::createdListItem() const {
  return adeditors::NewObjectItem(context_, adNameText(), bound_.get("ADsPath").toString(), ObjectKind::fileshare,
                                  QStringLiteral("File Share"));
}
