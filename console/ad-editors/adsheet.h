// The frame every directory property sheet shares: a fixed dialog with the
// tab control tabMain, OK, Cancel and the report button, the bound directory
// object and the sheet context, the manager tab, and the OK sequence:
//
//   validate -> create (creating sheets) -> write the fields -> WriteManager
//   -> SetInfo -> rename -> close
//
// Nothing reaches the directory before OK; the field writers queue their
// changes in the bound object's property cache (ignoring their own failures)
// and one SetInfo commits them. When the commit fails the sheet says so and
// stays open with everything typed, bound to the same object, and the next
// OK runs the whole sequence again. Cancel closes without writing.
#pragma once

#include "console/ad-editors/managerpicker.h"
#include "console/ad-editors/sheetcontext.h"

#include "platform/com/object.h"

#include <QDialog>

class QPushButton;
class QTabWidget;

// How a sheet names its object in the warnings, and which spelling of
// "occurred" its write-failure warning has.
struct SheetWording {
  QString kind;                 // "User ", "Contact ", "File share "...
  bool correctSpelling = false; // "An error occurred" (else "An error occured")
};

class ADSheet : public QDialog {
  Q_OBJECT

public:
  ~ADSheet() override;

  QTabWidget* tabMain = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  QPushButton* cmdPrint = nullptr;
  ManagerPicker* manager = nullptr;

  // Loads the manager tab from the bound object.
  void InitializeManager();

  void cmdOK_Click();
  void cmdCancel_Click();
  void cmdPrint_Click();
  // Esc: as Cancel.
  void reject() override;

  const SheetContext& context() const { return context_; }
  const platform::com::Object& boundObject() const { return bound_; }

protected:
  ADSheet(SheetContext context, SheetWording wording, const QString& designCaption, const QString& managerAttribute,
          const ManagerCaptions& managerCaptions, QWidget* parent);

  // Adds the sheet's own pages before the manager tab, then lays out the
  // dialog with the buttons.
  void addPage(QWidget* page, const QString& caption);
  void finishLayout();

  // ---- What each sheet gives the common sequence. ----
  // The typed Active Directory Name.
  virtual QString adNameText() const = 0;
  // Step 1; the default refuses an empty name.
  virtual bool validate();
  // A UNC path must be given: the warning and false when text is empty.
  static bool requireUNCPath(const QString& text);
  // Step 3, for sheets that create their object: true when it now exists.
  virtual bool createObject() { return true; }
  // The main list's item of a new object.
  virtual ListItem createdListItem() const { return {}; }
  // Step 4: queue every field.
  virtual void writeFields() = 0;
  // Step 6, after the commit: a changed Active Directory Name (compared
  // exactly, so a change of letter case alone counts) moves the object
  // within its parent under the new relative name. When the move succeeded
  // the main list's item gets the new key and shows the new name: as its
  // text (renameChangesText_; its first column too in the organizational-unit
  // view), else in its first column. Nothing is reported.
  void renameObject();
  // The computer data category the report button ticks.
  virtual int reportCategory() const { return 0; }

  // ---- Shared steps. ----
  // Binds path and keeps the object when it is of the expected automation
  // class (T) and its cn can be read (the loaded name); false when it cannot
  // be bound, is of another kind, or is gone already.
  template <typename T>
  bool bindExisting(const QString& path);
  // The caption "Directory Info for " + the attribute's value; left as it is
  // when the attribute cannot be read.
  void captionFrom(const QString& attribute);
  // The not-found warning: kind + object name + " could not be found ...".
  void warnNotFound(const QString& pdc) const;
  // The common end of InitForm: the manager tab and the first tab.
  void finishOpen();
  bool renameChangesText_ = false;
  bool creating_ = false;
  bool created_ = false;   // the creation step succeeded; a further OK only writes

  SheetContext context_;
  SheetWording wording_;
  platform::com::Object bound_;
  QString loadedName_;

private:
  bool bindObject(const QString& path);
  bool readLoadedName();
  void warnWriteFailure() const;
  QWidget* managerPage_ = nullptr;
};

template <typename T>
bool ADSheet::bindExisting(const QString& path) {
  if (bindObject(path) && qobject_cast<T*>(bound_.qobject()) && readLoadedName()) return true;
  bound_.release();
  return false;
}
