/*
 * Reads a log's size limit and retention from a computer's registry, lets the user edit them, and
 * writes them back. InitForm makes sure the remote registry can be reached, opens the hive,
 * narrows the list to logs that exist and fills the fields; choosing another log repeats the read.
 * Handles are opened for one operation and closed again, while the remote registry service, if
 * started here, runs until the dialog is destroyed. The registry holds bytes and seconds as 32-bit
 * values and the dialog shows kilobytes and days, so reading and saving apply opposite
 * conversions.
 */
#include "console/logs-reports-ui/frmlogsettings.h"

#include "common/didovov.h"
#include "console/logs-reports-ui/frmlogview.h"
#include "platform/runtime/locale.h"
#include "platform/runtime/rounding.h"
#include "console/core/formbuilder.h"
#include "console/core/machine.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

namespace runtime = platform::runtime;

// The upper limit is 65535 steps of 64 KB. In bytes that is 4294901760, which still fits an
// unsigned 32-bit value; one more step would not.
constexpr qint64 kMinSizeKB = 64, kMaxSizeKB = 4194240;
// Retention is stored in seconds, and this is the number of them in a day.
constexpr qint64 kDay = 86400;

const QString kCannotObtain = QStringLiteral(
    "Corvana could not obtain log settings for this computer.  The computer may no longer be on the network, or you may not have "
    "appropriate access rights.");

QSpinBox* upDown(QWidget* parent, const QString& name, const QString& accessibleName, int min, int max, int step) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(name);
  s->setAccessibleName(accessibleName);
  s->setRange(min, max);
  s->setSingleStep(step);
  return s;
}

// A whole number from a text the user typed (numbers in the locale's form).
std::optional<double> numberIn(const QString& text) {
  // An empty result means blank or unreadable text, which callers can then tell apart from a real
  // 0. That matters because a retention of 0 is a setting of its own.
  double n = 0;
  if (text.trimmed().isEmpty() || !runtime::parseNumber(text.trimmed(), n)) return std::nullopt;
  return n;
}

}  // namespace

frmLogSettings::frmLogSettings(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmLogSettings"), QStringLiteral("Log Settings on "), 0);
  auto* content = new QWidget(this);
  lstLogTypes = new QComboBox(content);
  lstLogTypes->setObjectName(QStringLiteral("lstLogTypes"));
  lstLogTypes->setAccessibleName(QStringLiteral("Log Type"));
  // The code is stored with the entry because VerifyLogTypes removes entries, after which
  // positions no longer match codes.
  for (qint32 code = 1; code <= 6; ++code) lstLogTypes->addItem(frmLogView::logName(code), code);
  // The activated signal follows a user's choice and not setCurrentIndex, so the selection made in
  // InitForm does not cause a second registry read.
  QObject::connect(lstLogTypes, qOverload<int>(&QComboBox::activated), this, [this] { lstLogTypes_Click(); });

  auto* fraFileSize = form::frame(content, QStringLiteral("fraFileSize"), QStringLiteral("&File Size (in 64 kilobyte increments):"));
  txtFileSize = form::text(fraFileSize, QStringLiteral("txtFileSize"), QStringLiteral("File Size"));
  txtFileSize->setMaxLength(7);
  txtFileSize->setText(QStringLiteral("256"));
  udFileSize = upDown(fraFileSize, QStringLiteral("udFileSize"), QStringLiteral("File Size"), int(kMinSizeKB), int(kMaxSizeKB), 64);
  udFileSize->setValue(256);
  // The link runs one way, from spin box to text. The text field holds the value that gets checked
  // and saved, so a typed number does not need the spin box.
  QObject::connect(udFileSize, qOverload<int>(&QSpinBox::valueChanged), txtFileSize, [this](int v) { txtFileSize->setText(QString::number(v)); });
  QObject::connect(txtFileSize, &QLineEdit::editingFinished, this, [this] { txtFileSize_LostFocus(); });
  auto* sizeRow = new QHBoxLayout(fraFileSize);
  sizeRow->addWidget(txtFileSize);
  sizeRow->addWidget(udFileSize);
  sizeRow->addWidget(new QLabel(QStringLiteral("KB"), fraFileSize));

  auto* fraLogRetention = form::frame(content, QStringLiteral("fraLogRetention"), QStringLiteral("Event Log Retention:"));
  optSecurity[0] = form::option(fraLogRetention, QStringLiteral("optSecurity"), 0,
                                QStringLiteral("&Record over all events when the log is full (Low Security)"));
  optSecurity[1] = form::option(fraLogRetention, QStringLiteral("optSecurity"), 1, QStringLiteral("&Only record over events "));
  optSecurity[2] = form::option(fraLogRetention, QStringLiteral("optSecurity"), 2,
                                QStringLiteral("&Do not record over any events (High Security - Recommended)"));
  txtDaysOld = form::text(fraLogRetention, QStringLiteral("txtDaysOld"), QStringLiteral("Days old"));
  txtDaysOld->setMaxLength(3);
  txtDaysOld->setText(QStringLiteral("1"));
  udDaysOld = upDown(fraLogRetention, QStringLiteral("udDaysOld"), QStringLiteral("Days old"), 1, 365, 1);
  QObject::connect(udDaysOld, qOverload<int>(&QSpinBox::valueChanged), txtDaysOld, [this](int v) { txtDaysOld->setText(QString::number(v)); });
  QObject::connect(txtDaysOld, &QLineEdit::editingFinished, this, [this] { txtDaysOld_LostFocus(); });
  // The clicked signal is not sent by setChecked, which is why showLogValues calls the handler
  // itself after marking an option.
  for (int i = 0; i < 3; ++i) QObject::connect(optSecurity[i], &QRadioButton::clicked, this, [this, i] { optSecurity_Click(i); });
  auto* retention = new QVBoxLayout(fraLogRetention);
  retention->addWidget(optSecurity[0]);
  auto* daysRow = new QHBoxLayout;
  daysRow->addWidget(optSecurity[1]);
  daysRow->addWidget(txtDaysOld);
  daysRow->addWidget(udDaysOld);
  daysRow->addWidget(new QLabel(QStringLiteral("days old or older (Medium Security)"), fraLogRetention));
  retention->addLayout(daysRow);
  retention->addWidget(optSecurity[2]);

  auto* layout = new QFormLayout(content);
  layout->addRow(form::label(content, QStringLiteral("Log &Type:"), lstLogTypes), lstLogTypes);
  layout->addRow(fraFileSize);
  layout->addRow(fraLogRetention);
  form::addOkCancel(*this, content, cmdOK, cmdCancel);
  QObject::connect(cmdOK, &QPushButton::clicked, this, &frmLogSettings::cmdOK_Click);
}

// Stops the service just when this dialog's flag says it was started here, so one that was already
// running is left alone.
frmLogSettings::~frmLogSettings() {
  if (startedRemoteRegistry_) {
    modMain::StopRemoteRegistry(computer_);
    startedRemoteRegistry_ = false;
  }
}

QString frmLogSettings::keyOf(qint32 logType) const {
  return QStringLiteral("System\\CurrentControlSet\\Services\\EventLog\\") + frmLogView::logName(logType);
}

qint32 frmLogSettings::chosenLog() const { return lstLogTypes->currentData().toInt(); }

// Returns 0 on failure. Any other result is a handle the caller must give to CloseKeyHandle on
// every way out.
quint32 frmLogSettings::openHive() {
  QString server = QStringLiteral("\\\\") + computer_;
  return Didovov::OpenRemoteReg(server, Didovov::HKEY_LOCAL_MACHINE);
}

// False means the dialog should not be shown: the registry was out of reach, the log does not
// exist, or its values could not be read.
bool frmLogSettings::InitForm(frmLogSettings*, const QString& ComputerName, qint32 LogType) {
  computer_ = ComputerName;
  logType_ = LogType;
  setWindowTitle(QStringLiteral("Log Settings on ") + ComputerName);
  // Comes before openHive because opening the hive depends on the service; the flag is remembered
  // for the destructor.
  modMain::ensureRemoteRegistry(computer_, startedRemoteRegistry_);
  const quint32 hive = openHive();
  if (hive == 0) {
    form::warn(kCannotObtain);
    return false;
  }
  if (!VerifyLogTypes()) {
    Didovov::CloseKeyHandle(hive);
    return false;
  }
  // Looks the entry up by code, after the removals, since its position may have shifted.
  lstLogTypes->setCurrentIndex(lstLogTypes->findData(LogType));
  const bool shown = showLogValues(hive);
  Didovov::CloseKeyHandle(hive);
  return shown;
}

// The requested log must exist, otherwise the list is left untouched. The other logs are then
// tested one by one and those not found are taken out, so the user cannot select them.
bool frmLogSettings::VerifyLogTypes() {
  if (!modMain::EventLogExists(computer_, frmLogView::logName(logType_))) {
    form::warn(QStringLiteral("This event log does not exist on the computer.  This can occur if you are trying to view Windows 2000 log "
                              "settings (e.g. DNS Server, Directory Service, File Replication Service) on an NT 4.0 machine."));
    return false;
  }
  for (qint32 code = 6; code >= 1; --code)
    if (!modMain::EventLogExists(computer_, frmLogView::logName(code))) lstLogTypes->removeItem(lstLogTypes->findData(code));
  return true;
}

// False when the log's key holds no size or retention to show.
bool frmLogSettings::showLogValues(quint32 hive) {
  // Both values are read before any field changes, so a missing one leaves the display as it was.
  const QString key = keyOf(chosenLog());
  const auto maxSize = numberIn(Didovov::GetRemoteKeyValue(key, QStringLiteral("MaxSize"), hive));
  const auto retention = numberIn(Didovov::GetRemoteKeyValue(key, QStringLiteral("Retention"), hive));
  if (!maxSize || !retention) return false;
  // A size above 2147483647 comes back negative as a signed value, so 2^32 is added: -65536
  // becomes 4294901760 bytes, shown as 4194240 KB.
  const double bytes = *maxSize < 0 ? *maxSize + 4294967296.0 : *maxSize;
  txtFileSize->setText(runtime::formatPicture(bytes / 1024.0, QStringLiteral("#######")));
  // -1 means events are not overwritten, 0 means they are overwritten as needed, and other values
  // are an age in seconds: 604800 / 86400 shows 7 days.
  if (*retention == -1) {
    optSecurity[2]->setChecked(true);
    optSecurity_Click(2);
  } else if (*retention == 0) {
    optSecurity[0]->setChecked(true);
    optSecurity_Click(0);
  } else {
    optSecurity[1]->setChecked(true);
    txtDaysOld->setText(runtime::formatPicture(*retention / double(kDay), QStringLiteral("###")));
    optSecurity_Click(1);
  }
  return true;
}

// Opens its own handle, because InitForm has closed the one it used. If the computer can no longer
// be reached, the dialog closes after the warning.
void frmLogSettings::lstLogTypes_Click() {
  const quint32 hive = openHive();
  if (hive == 0) {
    form::warn(kCannotObtain);
    close();
    return;
  }
  showLogValues(hive);   // a key without the values leaves the fields as they were
  Didovov::CloseKeyHandle(hive);
}

// The day fields apply to the middle option alone and are greyed out for the other two.
void frmLogSettings::optSecurity_Click(int index) {
  const bool days = index == 1;
  txtDaysOld->setEnabled(days);
  udDaysOld->setEnabled(days);
  txtDaysOld->setBackgroundRole(days ? QPalette::Base : QPalette::Button);
}

// Corrects silently: blank, unreadable or out-of-range text becomes 7, so "0" and "400" both do.
// The rounded number is used for the range test, and accepted text stays as typed.
void frmLogSettings::txtDaysOld_LostFocus() {
  const auto days = numberIn(txtDaysOld->text());
  const double whole = days ? runtime::roundHalfEven(*days) : 0;
  if (!days || whole < 1 || whole > 365) txtDaysOld->setText(QStringLiteral("7"));
}

// Returns false just for text that is no number or is above the limit, which also stops OK. Small
// sizes are raised to 64, and others are rounded down to a multiple of 64: 300 / 64 is 4 in whole
// numbers, giving 256.
bool frmLogSettings::txtFileSize_LostFocus() {
  const auto size = numberIn(txtFileSize->text());
  if (!size || *size > kMaxSizeKB) {
    form::warn(QStringLiteral("You must type in a number between 64 and 4194240 to continue."));
    txtFileSize->setFocus();
    return false;
  }
  if (*size < kMinSizeKB) txtFileSize->setText(QStringLiteral("64"));
  else txtFileSize->setText(QString::number(qint64(runtime::roundHalfEven(*size)) / 64 * 64));
  return true;
}

void frmLogSettings::cmdOK_Click() {
  // Enter in a field reaches OK without the field's check: OK makes it.
  txtDaysOld_LostFocus();
  // After this check the text is plain digits, which the toLongLong below can read.
  if (!txtFileSize_LostFocus()) return;
  const quint32 hive = openHive();
  if (hive == 0) {
    form::warn(kCannotObtain);
    close();
    return;
  }
  qint64 bytes = txtFileSize->text().toLongLong() * 1024;
  // Reverses the conversion in showLogValues: 4194240 KB is 4294901760 bytes, which does not fit a
  // signed 32-bit value and is passed as -65536 with the same bits.
  if (bytes > 2147483647) bytes -= 4294967296LL;
  // Starts with the value for never overwriting, which stands when the third option is marked. The
  // first option gives 0, and the days option gives seconds, so 7 days become 604800. The longest
  // age, 365 days, is 31536000 and fits the 32-bit cast.
  qint64 retention = -1;
  if (optSecurity[0]->isChecked()) retention = 0;
  else if (!optSecurity[2]->isChecked()) retention = qint64(runtime::roundHalfEven(numberIn(txtDaysOld->text()).value_or(7) * kDay));
  const QString key = keyOf(chosenLog());
  // Both values go under the key of the log now selected in the list, which may differ from the
  // one InitForm was given.
  Didovov::SetRemoteKeyValue(key, QStringLiteral("Retention"), qint32(retention), Didovov::REG_DWORD, hive);
  Didovov::SetRemoteKeyValue(key, QStringLiteral("MaxSize"), qint32(bytes), Didovov::REG_DWORD, hive);
  Didovov::CloseKeyHandle(hive);
  accept();
}
