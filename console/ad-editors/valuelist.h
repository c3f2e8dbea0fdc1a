// A value list of the person pages: one list box showing the values of an
// attribute pair (entry 0 the single-valued first attribute, the others the
// multi-valued other attribute), with its Add, Edit and Delete buttons. The
// buttons keep the list at six entries or fewer and free of duplicates
// (compared without regard to case); the list reaches the directory only
// through the sheet's OK.
#pragma once

#include "platform/com/object.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QListWidget;
class QPushButton;

// The texts of one kind of list (phone numbers or web pages).
struct ValueListTexts {
  QString limitWarning;   // "You can only add up to 6 ..."
  QString addPrompt;
  QString addDuplicate;   // follows the answer: " is already in the list of ..."
  QString editDuplicate;
};
extern const ValueListTexts kPhoneListTexts;
extern const ValueListTexts kWebListTexts;

class ValueList : public QObject {
  Q_OBJECT

public:
  static constexpr int kMaxEntries = 6;

  ValueList(QListWidget* list, QPushButton* add, QPushButton* edit, QPushButton* remove, const ValueListTexts& texts,
            QObject* parent);

  QListWidget* list() const { return list_; }
  QStringList entries() const;

  void Add();
  void Edit();
  void Delete();

  // Appends the first attribute's value and the other attribute's values;
  // an attribute that cannot be read adds nothing.
  void Load(const platform::com::Object& object, const QString& first, const QString& other);
  // WriteValueList: entry 0 to the first attribute, the rest to the other;
  // an emptied list clears both (each only when it has values).
  void Write(const platform::com::Object& object, const QString& first, const QString& other) const;

private:
  bool isListed(const QString& answer) const;

  QListWidget* list_;
  const ValueListTexts& texts_;
};
