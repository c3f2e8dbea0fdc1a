// The five person pages of the user and contact sheets: Personal,
// Vocational, Address, Comm - Phones and Comm - Internet, in front of the
// manager tab. Each control stands for one directory attribute (or, for the
// seven value lists, an attribute pair); the loaders fill the pages from the
// bound object when the sheet opens and the writers queue every field when
// OK runs. The two sheets differ in their captions (the contact sheet's
// carry access keys) and in the user's logon name.
#pragma once

#include "console/ad-editors/countries.h"
#include "console/ad-editors/valuelist.h"

#include "platform/com/object.h"

#include <QString>

#include <array>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class MultiLineText;

class PersonPages : public QObject {
  Q_OBJECT

public:
  enum class Sheet { User, Contact };
  // Adds the five pages to tabs.
  PersonPages(Sheet sheet, QTabWidget* tabs, QWidget* owner);

  // txtName(0) first, (1) initials, (2) last, (3) Active Directory name,
  // (4) the contact's display name or the user's logon name, (5) the user's
  // display name.
  std::array<QLineEdit*, 6> txtName{};
  QLineEdit* txtDescription = nullptr;
  MultiLineText* txtOtherNotes = nullptr;
  std::array<QListWidget*, 6> lstPhoneNumbers{};   // 0 home, 1 work, 2 pager, 3 mobile, 4 fax, 5 IP phone
  QLineEdit* txtTitle = nullptr;
  QLineEdit* txtOffice = nullptr;
  QLineEdit* txtDepartment = nullptr;
  QLineEdit* txtCompany = nullptr;
  QListWidget* lstManagerOf = nullptr;
  MultiLineText* txtStreet = nullptr;              // txtAddress(0)
  std::array<QLineEdit*, 4> txtAddress{};          // [0] unused: the street is multi-line
  QComboBox* lstCountries = nullptr;
  QListWidget* lstWebPages = nullptr;
  QPushButton* cmdVisitWeb = nullptr;
  QLineEdit* txtEmail = nullptr;
  QPushButton* cmdSendMail = nullptr;

  QLineEdit* displayName() const { return txtName[sheet_ == Sheet::User ? 5 : 4]; }
  QLineEdit* logonName() const { return sheet_ == Sheet::User ? txtName[4] : nullptr; }

  // LoadCountryList: the country tables and the combo (design text "UNITED STATES").
  void LoadCountryList();

  // The loaders, in the order the sheets run them.
  void LoadNames(const platform::com::Object& object);
  void LoadOrganization(const platform::com::Object& object);
  static QStringList directReportsOf(const platform::com::Object& object);
  void LoadAddress(const platform::com::Object& object);
  void InitializeCommPhones(const platform::com::Object& object);
  void InitializeCommInternet(const platform::com::Object& object);
  // The writers, in the order OK runs them.
  void SaveNames(const platform::com::Object& object) const;
  void SaveOrganization(const platform::com::Object& object) const;
  void SaveAddress(const platform::com::Object& object) const;
  void SavePhones(const platform::com::Object& object) const;
  void SaveInternet(const platform::com::Object& object) const;

  void loadAll(const platform::com::Object& object);
  void saveAll(const platform::com::Object& object) const;

  ValueList& phones(int i) const { return *phoneLists_[size_t(i)]; }
  ValueList& webPages() const { return *webList_; }
  const CountryTables& countries() const { return countries_; }

private:
  void buildPersonal(QTabWidget* tabs);
  void buildVocational(QTabWidget* tabs);
  void buildAddress(QTabWidget* tabs);
  void buildPhones(QTabWidget* tabs);
  void buildInternet(QTabWidget* tabs);
  QGroupBox* phoneFrame(int i, QWidget* page);
  QString caption(const char* user, const char* contact) const;

  Sheet sheet_;
  QWidget* owner_;
  std::array<ValueList*, 6> phoneLists_{};
  ValueList* webList_ = nullptr;
  CountryTables countries_;
};
