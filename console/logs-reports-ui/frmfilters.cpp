/*
 * Collects filter criteria and writes them straight into an EventFilter owned by the caller.
 * InitForm supplies that object and must run before the buttons are used. OK parses the event ID
 * first and touches the filter only once that has succeeded, so a rejected entry changes nothing.
 * Unused criteria travel as neutral values: empty text, an ID of -1 or a type mask of 0. The date
 * fields follow the Yes and No options, which decide both whether they can be edited and whether
 * they are stored.
 */
#include "console/logs-reports-ui/frmfilters.h"

#include "console/logs-reports-ui/eventfilter.h"
#include "platform/runtime/clock.h"
#include "console/core/formbuilder.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Starts at the current time from the platform clock. The format shows seconds and a 12-hour
// clock, so a range can be set to the second.
QDateTimeEdit* picker(QWidget* parent, const QString& name, const QString& accessibleName) {
  auto* p = new QDateTimeEdit(platform::runtime::now(), parent);
  p->setObjectName(name);
  p->setAccessibleName(accessibleName);
  p->setDisplayFormat(QStringLiteral("MMMM dd yyyy hh:mm:ss AP"));
  p->setCalendarPopup(true);
  return p;
}

// A maxLength of 0 leaves the line edit's own limit in place, as the category field does.
QLineEdit* limitedText(QWidget* parent, const QString& name, const QString& accessibleName, int maxLength) {
  QLineEdit* t = form::text(parent, name, accessibleName);
  if (maxLength > 0) t->setMaxLength(maxLength);
  return t;
}

}  // namespace

frmFilters::frmFilters(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmFilters"), QStringLiteral("Create a Filter"), 0);
  auto* content = new QWidget(this);
  auto* fraFilterProps = form::frame(content, QStringLiteral("fraFilterProps"), QStringLiteral("Filter Properties:"));

  auto* fraUseDate = form::frame(fraFilterProps, QStringLiteral("fraUseDate"), QStringLiteral("&Filter By Date:"));
  optFilterByDate[0] = form::option(fraUseDate, QStringLiteral("optFilterByDate"), 0, QStringLiteral("&Yes"));
  optFilterByDate[1] = form::option(fraUseDate, QStringLiteral("optFilterByDate"), 1, QStringLiteral("&No"));
  dtBegin = picker(fraUseDate, QStringLiteral("dtBegin"), QStringLiteral("Beginning Date"));
  dtEnd = picker(fraUseDate, QStringLiteral("dtEnd"), QStringLiteral("Ending Date"));
  lblBeginDate = form::label(fraUseDate, QStringLiteral("&Beginning Date:"), dtBegin);
  lblEndDate = form::label(fraUseDate, QStringLiteral("Ending &Date:"), dtEnd);
  auto* dateLayout = new QFormLayout(fraUseDate);
  auto* yesNo = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    yesNo->addWidget(optFilterByDate[i]);
    // The index is captured by value, because the loop variable is gone by the time a click
    // arrives.
    connect(optFilterByDate[i], &QRadioButton::clicked, this, [this, i] { optFilterByDate_Click(i); });
  }
  dateLayout->addRow(yesNo);
  dateLayout->addRow(lblBeginDate, dtBegin);
  dateLayout->addRow(lblEndDate, dtEnd);

  txtSource = limitedText(fraFilterProps, QStringLiteral("txtSource"), QStringLiteral("Source"), 250);
  txtCategory = limitedText(fraFilterProps, QStringLiteral("txtCategory"), QStringLiteral("Category"), 0);
  txtUser = limitedText(fraFilterProps, QStringLiteral("txtUser"), QStringLiteral("User"), 255);
  txtComputer = limitedText(fraFilterProps, QStringLiteral("txtComputer"), QStringLiteral("Computer"), 255);
  // Twelve characters hold any signed 32-bit number; the longest, -2147483648, takes eleven.
  txtEventID = limitedText(fraFilterProps, QStringLiteral("txtEventID"), QStringLiteral("Event ID"), 12);
  auto* texts = new QFormLayout;
  texts->addRow(form::label(fraFilterProps, QStringLiteral("S&ource:"), txtSource), txtSource);
  texts->addRow(form::label(fraFilterProps, QStringLiteral("&Category:"), txtCategory), txtCategory);
  texts->addRow(form::label(fraFilterProps, QStringLiteral("&User:"), txtUser), txtUser);
  texts->addRow(form::label(fraFilterProps, QStringLiteral("Com&puter:"), txtComputer), txtComputer);
  texts->addRow(form::label(fraFilterProps, QStringLiteral("Event &ID:"), txtEventID), txtEventID);

  auto* fraTypes = form::frame(fraFilterProps, QStringLiteral("fraTypes"), QStringLiteral("Type:"));
  // The position becomes the bit number in FilterTypeMask: information 1, warning 2, error 4,
  // failure audit 8, success audit 16. Reordering the captions would change what a stored mask
  // means.
  static const char* const kTypes[] = {"Infor&mation", "&Warning", "&Error", "Failure &Audit", "&Success Audit"};
  auto* typesLayout = new QVBoxLayout(fraTypes);
  for (int i = 0; i < 5; ++i) {
    chkType[i] = form::check(fraTypes, QStringLiteral("chkType"), i, QString::fromLatin1(kTypes[i]));
    typesLayout->addWidget(chkType[i]);
  }

  auto* lblInstructions = form::label(content, QStringLiteral("Leave all fields blank that should not be used when filtering log records."));
  lblInstructions->setObjectName(QStringLiteral("lblInstructions"));

  auto* propsLayout = new QGridLayout(fraFilterProps);
  propsLayout->addWidget(fraUseDate, 0, 0, 1, 2);
  propsLayout->addLayout(texts, 1, 0);
  propsLayout->addWidget(fraTypes, 1, 1);
  auto* contentLayout = new QVBoxLayout(content);
  contentLayout->setContentsMargins(0, 0, 0, 0);
  contentLayout->addWidget(fraFilterProps);
  contentLayout->addWidget(lblInstructions);
  form::addOkCancel(*this, content, cmdOK, cmdCancel);
  // Drops whatever addOkCancel connected from Cancel to this dialog, so that a click runs
  // cmdCancel_Click alone. It has to precede the new connection, which it would otherwise remove
  // too.
  disconnect(cmdCancel, nullptr, this, nullptr);
  connect(cmdOK, &QPushButton::clicked, this, &frmFilters::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmFilters::cmdCancel_Click);
}

// Keeps the pointer and does not copy the filter, so the object must outlive the dialog's use. The
// previous criteria are not loaded into the fields.
void frmFilters::InitForm(EventFilter* frmLog) {
  frmLog_ = frmLog;
  // Called directly because setChecked on the No option does not send the clicked signal that
  // would switch the fields off.
  DisableDateRange();
  optFilterByDate[1]->setChecked(true);
}

void frmFilters::optFilterByDate_Click(int index) {
  if (index == 0) EnableDateRange();
  else DisableDateRange();
}

// The labels are switched together with their pickers, so the whole range looks unavailable when
// it is off.
void frmFilters::setDateRange(bool on) {
  for (QWidget* w : {static_cast<QWidget*>(dtBegin), static_cast<QWidget*>(dtEnd), static_cast<QWidget*>(lblBeginDate),
                     static_cast<QWidget*>(lblEndDate)})
    w->setEnabled(on);
}

void frmFilters::EnableDateRange() { setDateRange(true); }
void frmFilters::DisableDateRange() { setDateRange(false); }

void frmFilters::cmdOK_Click() {
  // An event ID must be a whole 32-bit number: the viewer takes -1 or one.
  qint32 eventId = -1;
  // A blank field keeps -1, the value for no event ID. Blanks alone count as an entry and fail the
  // conversion.
  if (!txtEventID->text().isEmpty()) {
    bool ok = false;
    // " 42 " gives 42, while "4.5", "abc" and "3000000000" fail, the last because it exceeds 32
    // bits.
    eventId = txtEventID->text().trimmed().toInt(&ok);
    if (!ok) {
      form::warn(QStringLiteral("The event ID must be a whole number."));
      txtEventID->setFocus();
      return;
    }
  }
  // Without a filter to write to, the dialog closes as if cancelled.
  if (!frmLog_) return reject();
  EventFilter& f = *frmLog_;
  f.FilterEnabled = true;
  f.FilterByDateTime = optFilterByDate[0]->isChecked();
  // With the date filter off, the stored dates keep their old values, so a reader must look at
  // FilterByDateTime before using them.
  if (f.FilterByDateTime) {
    f.FilterBeginDate = dtBegin->dateTime();
    f.FilterEndDate = dtEnd->dateTime();
  }
  f.FilterSource = txtSource->text();
  f.FilterCategory = txtCategory->text();
  f.FilterUser = txtUser->text();
  f.FilterComputer = txtComputer->text();
  // Cleared first so that types from an earlier filter do not linger. Warning and Error ticked
  // give 2 | 4 = 6; nothing ticked leaves 0.
  f.FilterTypeMask = 0;
  for (int i = 0; i < 5; ++i)
    if (chkType[i]->isChecked()) f.FilterTypeMask |= 1 << i;
  f.FilterEventID = eventId;
  accept();
}

// Switches off a filter that was active before the dialog opened as well, while its criteria stay
// stored.
void frmFilters::cmdCancel_Click() {
  if (frmLog_) frmLog_->FilterEnabled = false;
  reject();
}
