// frmReporter ("Corvana Domain Object Reporter"): turns the objects of the
// main window's list into a report request for the reporting engine, which
// runs in its own process. The user chooses all listed or only the selected
// objects, the output kind and file, overwriting, a comment and the computer
// data sections; "Build Report" creates a new engine object, hands it the
// request and the objects, starts the report and closes the window.
#pragma once

#include "platform/com/object.h"

#include <QDialog>
#include <QString>

#include <array>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class frmReporter : public QDialog {
  Q_OBJECT
public:
  explicit frmReporter(QWidget* parent = nullptr);

  // Unticks the eleven category boxes.
  void ClearAllCompCategories();
  // Chooses the selected objects and disables the all-objects option.
  void ShowAllObjectsDisabled();

  // The default output paths: a "Reports" folder in the user's data folder,
  // "Corvana Report " + the time stamp + the format's extension.
  QString defaultPath(int format) const { return defaultPaths_[size_t(format)]; }
  static QString reportsFolder();

  std::array<QRadioButton*, 2> optWhatObjects{};
  std::array<QRadioButton*, 3> optExportFormat{};
  QLineEdit* txtOutputFilename;
  QPushButton* cmdBrowse;
  QPlainTextEdit* txtComments;
  QCheckBox* chkOverwrite;
  std::array<QCheckBox*, 11> chkCategories{};
  QPushButton* cmdOK;
  QPushButton* cmdClose;

private:
  void optExportFormat_Click(int index);
  void cmdBrowse_Click();
  void cmdOK_Click();
  int chosenFormat() const;
  // Sends the request to a new engine object; each call on its own.
  void buildReport();

  std::array<QString, 3> defaultPaths_;
};

namespace logsreports {

// Registers the report front-end's opener (the main window's report command)
// and the report preset's window (modMain::OpenReporterPreset); both modal.
void registerReporterWindow();

}  // namespace logsreports

namespace reportfrontend {

// The console-wide reference to the last engine object created: replaced by
// every report request, alive after the window closes.
platform::com::Object& engineReference();

// Opens the front-end modal; with presetBoxes, on the selected objects only
// and with only those category boxes ticked.
void showReporter(const QList<int>* presetBoxes);

}  // namespace reportfrontend
