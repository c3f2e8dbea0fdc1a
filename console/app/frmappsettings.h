// The preferences dialog: the settings on eight tabs. OK validates, writes
// each group of values under the product key and into console().settings
// (one save step per group), and closes; a step that cannot be written is
// named in a warning and the dialog stays open. Cancel changes nothing.
#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

class frmAppSettings : public QDialog {
  Q_OBJECT

public:
  explicit frmAppSettings(QWidget* parent = nullptr);

  QTabWidget* tabPreferences;
  QComboBox* lstStartupDomain;
  std::array<QRadioButton*, 2> optDomainView;
  QPushButton* cmdAdvDomainConfig;
  std::array<QRadioButton*, 3> optRetrieve;   // 1 and 2
  QLineEdit* txtOU;
  QPushButton* cmdBrowse;
  std::array<QCheckBox*, 19> chkCategories;
  std::array<QRadioButton*, 2> optButtonVisibility;
  std::array<QRadioButton*, 2> optUserStatusBar;
  QLineEdit* txtUserPassword;
  std::array<QCheckBox*, 10> chkUserSettings;
  QCheckBox* chkHomeDirectory;
  std::array<QRadioButton*, 2> optShareClickAction;
  std::array<QRadioButton*, 2> optViewUserAccounts;
  std::array<QRadioButton*, 2> optICMP;
  QLineEdit* txtICMPTTL;
  QSpinBox* udICMP;
  std::array<QRadioButton*, 2> optAdmin;
  std::array<QRadioButton*, 2> optExchange;
  std::array<QLineEdit*, 4> txtExchangeServer;
  QCheckBox* chkExchangeDelete;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

  void cmdOK_Click();
  void cmdBrowse_Click();
  void cmdAdvDomainConfig_Click();
  void optRetrieve_Click(int index);
  void lstStartupDomain_Click();
  void optICMP_Click(int index);
  void optExchange_Click(int index);

private:
  QWidget* buildDomainTab();
  QWidget* buildCategoryTab();
  QWidget* buildToolbarTab();
  QWidget* buildUserTab();
  QWidget* buildSharesTab();
  QWidget* buildServicesTab();
  QWidget* buildGeneralTab();
  QWidget* buildExchangeTab();

  void LoadDomainSettings();
  void LoadCategorySettings();
  void LoadUserSettings();
  void LoadSharesSettings();
  void LoadGeneralSettings();
  void LoadServicesSettings();
  void LoadToolbarSettings();
  void LoadExchangeSettings();

  bool SaveGeneralSettings();
  bool SaveSharesSettings();
  bool SaveUserSettings();
  bool SaveDomainSettings();
  bool SaveCategorySettings();
  bool SaveServicesSettings();
  bool SaveToolbarSettings();
  bool SaveExchangeSettings();

  QString ouPath_;   // the unit chosen with the picker, or the stored one
};
