// The log viewer: one event log of one computer, or a saved log file, ten
// records a page, paged with the scroll bar vsSeeker. The event chooser sets
// the public variables and calls InitForm; the window then lives on its own
// (modeless, deleted when it closes) with its own reader object. Filtering
// and searching the whole log, the actions list (log settings, audit policy,
// save, clear, filters), the clipboard copy and the HTML report of the
// filtered records are its further commands.
#pragma once

#include "console/logs-reports-ui/eventfilter.h"
#include "console/logs-reports-ui/logpaging.h"
#include "console/logs-reports-ui/logreader.h"

#include <QDialog>
#include <QPointer>

#include <vector>

class EventListModel;
class QComboBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QStatusBar;
class QToolButton;
class QTreeView;

class frmLogView : public QDialog, public EventFilter {
  Q_OBJECT

public:
  explicit frmLogView(QWidget* parent = nullptr);
  ~frmLogView() override;

  // Set by the opener before InitForm.
  bool blnSeekMostRecent = true;
  qint32 ltCurrentLogType = 1;
  QString strLogPath;
  QString strComputerName;
  QString strDomainName;
  qint32 ldsDataSource = 0;   // 1 the live log of strComputerName, 2 the saved file strLogPath

  // Opens the log (DataSource 1 live, 2 saved file) and shows its first
  // page; false when the reader cannot open it or the opening fails.
  // PDCName ("\\" + the domain's primary controller) serves the audit policy
  // command; frmLog is the opener's reference to this window.
  bool InitForm(qint32 DataSource, const QString& PDCName, frmLogView* frmLog);

  void FetchEVTEvents(qint32 StartingRecord);
  void InitializeStatusBar();
  void RefreshLog();
  void ClickActiveEvent();

  // Controls, by their names.
  QGroupBox* fraEvents = nullptr;
  QTreeView* lvEvents = nullptr;
  QScrollBar* vsSeeker = nullptr;
  QLabel* lblScanning = nullptr;
  QGroupBox* fraDescription = nullptr;
  QPlainTextEdit* txtDescription = nullptr;
  QRadioButton* optChronology[2] = {};
  QComboBox* cmbOtherActions = nullptr;
  QPushButton* cmdGo = nullptr;
  QToolButton* cmdClipboard = nullptr;
  QToolButton* cmdRefresh = nullptr;
  QToolButton* cmdPrint = nullptr;
  QPushButton* cmdClose = nullptr;
  QProgressBar* prgEventLoad = nullptr;
  QLabel* lblEventLogAd = nullptr;
  QStatusBar* stbInfo = nullptr;

  // The page's rows and the state paging keeps (read by tests).
  EventListModel& rows() const { return *model_; }
  const logpaging::ScrollRange& scrollRange() const { return range_; }
  qint32 lngScaleFactor() const { return range_.scaleFactor; }
  const std::vector<FilteredEventRecord>& filteredResult() const { return filtered_; }
  QString panelText(const QString& key) const;
  LogReader& reader() { return reader_; }

  // The handlers of the controls.
  void vsSeeker_Change(int value);
  void optChronology_Click(int index);
  void cmdRefresh_Click();
  void lvEvents_ColumnClick(int column);
  void cmdGo_Click();
  void cmdClipboard_Click();
  void cmdPrint_Click();

  // The log names by type 1..6 ("Application" ...); "" outside.
  static QString logName(qint32 logType);

  // The HTML report of the filtered result into fileName (escaped, as the
  // report's header, records and footer give it).
  bool writeFilteredReport(const QString& fileName);

  // Esc: closes the window as Close does.
  void reject() override;

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  void buildControls();
  void SetWindowCaption();
  void setScrollRange(qint32 records);
  void fillActions(bool liveLog);
  void setUpReader();
  void setCategoryHeading(bool channelColumns);
  void fetchClassicPage(qint32 StartingRecord, bool newestFirst);
  void fetchChannelPage(qint32 StartingRecord);
  void fetchFilteredPage(qint32 StartingRecord);
  void addRow(const ReaderRecord& r, qint32 number);
  void showRecords(bool visible, const QString& scanningText = QString());
  // Opens the log of the data source and shows its first page; false when it cannot be read.
  bool openLog(qint32 DataSource);
  void lvEvents_ItemClick(int row);
  void setPanel(const QString& key, const QString& text);
  void lblEventLogAd_Click();

  // Filters and the search.
  void ApplyFilter();
  void RemoveFilter();
  void FindMatchingEvents();
  void enableChronologyForLog();

  // The actions.
  void SaveLog();
  void ClearLog();
  void openLogSettings();
  void openAuditPolicy();
  void CreateFilteredReport();

  // While a command of the window runs and lets window messages through, a
  // close only hides the window; it closes for good once the command ends.
  class Working {
  public:
    explicit Working(frmLogView& window);
    ~Working();

  private:
    frmLogView& w_;
  };

  LogReader reader_;
  EventListModel* model_ = nullptr;
  int working_ = 0;
  logpaging::ScrollRange range_;
  qint32 lngLastSeekerValue = 0;
  bool blnBusy = false;
  bool closing_ = false;
  bool searching_ = false;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  QString PDCName_;
  QPointer<frmLogView> frmLog_;
  std::vector<FilteredEventRecord> filtered_;
};
