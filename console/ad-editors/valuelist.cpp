/*
 * Keeps the values of an attribute pair in a list box, which is itself the only store: checks and
 * writing read the entries back from the widget. Load appends the values, the three button slots
 * change them after asking the user, and Write splits them again into the first attribute and the
 * rest. Position therefore carries meaning, as whatever stands at the top goes to the first
 * attribute.
 */
#include "console/ad-editors/valuelist.h"

#include "console/ad-editors/attributes.h"

#include "console/core/formbuilder.h"

#include "platform/ui/ui.h"

#include <QListWidget>
#include <QPushButton>

// The duplicate texts begin with a space because the refused answer is put directly in front of
// them.
const ValueListTexts kPhoneListTexts = {
    QStringLiteral("You can only add up to 6 phone numbers in any given category."),
    QStringLiteral("Please enter the number you would like to add."),
    QStringLiteral(" is already in the list of numbers.  Please choose a new number and try again."),
    QStringLiteral(" is already in the list of numbers.  Please choose another number and try again.")};

const ValueListTexts kWebListTexts = {
    QStringLiteral("You can only add up to 6 web pages."),
    QStringLiteral("Please enter the web page (URL) you would like to add."),
    QStringLiteral(" is already in the list of URLs.  Please choose a new URL and try again."),
    QStringLiteral(" is already in the list of URLs.  Please choose another URL and try again.")};

// The texts are held by reference and the list by plain pointer, so both must outlive this object;
// the two constants above do. The buttons are only connected here and not kept.
ValueList::ValueList(QListWidget* list, QPushButton* add, QPushButton* edit, QPushButton* remove, const ValueListTexts& texts,
                     QObject* parent)
    : QObject(parent), list_(list), texts_(texts) {
  connect(add, &QPushButton::clicked, this, &ValueList::Add);
  connect(edit, &QPushButton::clicked, this, &ValueList::Edit);
  connect(remove, &QPushButton::clicked, this, &ValueList::Delete);
}

QStringList ValueList::entries() const {
  QStringList out;
  for (int i = 0; i < list_->count(); ++i) out << list_->item(i)->text();
  return out;
}

bool ValueList::isListed(const QString& answer) const {
  return entries().contains(answer, Qt::CaseInsensitive);
}

void ValueList::Add() {
  // Checked before the prompt, so the user does not type a value that could not be added. At five
  // entries one more is accepted, at six the warning comes.
  if (list_->count() >= kMaxEntries) {
    form::warn(texts_.limitWarning);
    return;
  }
  const QString answer = platform::ui::InputBox(texts_.addPrompt, platform::ui::kAppTitle);
  // A cancelled box and an empty answer are treated alike: the list stays as it is.
  if (answer.isEmpty()) return;
  if (isListed(answer)) {
    form::warn(answer + texts_.addDuplicate);
    return;
  }
  list_->addItem(answer);
}

void ValueList::Edit() {
  QListWidgetItem* selected = list_->currentItem();
  // A list widget can have a current item that is not selected, so both are tested before anything
  // is changed.
  if (!selected || !selected->isSelected()) return;
  const QString answer = platform::ui::InputBox(QStringLiteral("Please make your changes and click 'OK' to continue."),
                                                platform::ui::kAppTitle, selected->text());
  if (answer.isEmpty()) return;
  if (isListed(answer)) {
    form::warn(answer + texts_.editDuplicate);
    return;
  }
  selected->setText(answer);
}

void ValueList::Delete() {
  QListWidgetItem* selected = list_->currentItem();
  // takeItem hands ownership of the item to the caller, so it has to be deleted here.
  if (selected && selected->isSelected()) delete list_->takeItem(list_->row(selected));
}

void ValueList::Load(const platform::com::Object& object, const QString& first, const QString& other) {
  // The first attribute is read first so that its value lands at the top, where Write looks for
  // it. Nothing is cleared beforehand, so loading twice would list the values twice.
  if (const auto value = adeditors::GetText(object, first)) list_->addItem(*value);
  if (const auto values = adeditors::GetTexts(object, other)) list_->addItems(*values);
}

void ValueList::Write(const platform::com::Object& object, const QString& first, const QString& other) const {
  const QStringList values = entries();
  adeditors::ClearAttributeIfSet(object, first);
  if (values.isEmpty()) {
    adeditors::ClearValuesIfSet(object, other);
    return;
  }
  adeditors::Put(object, first, values.first());
  // Entries a, b, c put a in the first attribute and b, c in the other. With a single entry the
  // rest is an empty list, which WriteValues still receives.
  adeditors::WriteValues(object, other, values.mid(1));
}
