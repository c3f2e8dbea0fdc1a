/*
 * Builds the dialog that shows and edits one user's terminal-server settings, and moves the values
 * between its controls and the library. The constructor makes the controls and ends with
 * buildSettings, which ties a library setting to a pair of functions in settings_: one shows a
 * stored value, the other gives the value to write. InitForm takes the server and user names and
 * runs LoadTerminalSettings, which reads along that list; OK runs SaveTerminalSettings, which
 * writes along the same list. Both stop at the first call that fails. InitForm must come before
 * OK, since the load sets library_.
 */
#include "console/accounts/frmuserterminal.h"

#include "console/accounts/terminaltables.h"
#include "console/core/formbuilder.h"

#include "platform/outside/jqttserv.h"
#include "platform/runtime/codepage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jqttserv = platform::outside::jqttserv;
namespace runtime = platform::runtime;

namespace {

const QString kLocalDrive = QStringLiteral("<local>");

// Makes a combo box that starts with no entry chosen. With typed set, the user may enter free
// text, which chosen() later looks up among the entries; NoInsert keeps Enter from adding that
// text as a new entry.
QComboBox* list(QWidget* parent, const char* name, const QString& accessibleName, const QStringList& entries, bool typed) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(QLatin1String(name));
  combo->setAccessibleName(accessibleName);
  combo->setEditable(typed);
  if (typed) combo->setInsertPolicy(QComboBox::NoInsert);
  combo->addItems(entries);
  // Qt selects the first entry when items are added to an empty combo box; -1 undoes that, so an
  // unread setting does not look like the first choice.
  combo->setCurrentIndex(-1);
  return combo;
}

bool shown(QComboBox* combo, int entry) {
  combo->setCurrentIndex(entry);
  return true;
}

bool checked(QAbstractButton* button, bool on) {
  button->setChecked(on);
  return true;
}

// The chosen entry of a list whose text can be typed: a typed text that is
// no entry leaves none chosen (-1).
int chosen(const QComboBox* combo) {
  // In an editable list currentIndex() can still name the last picked entry while other text is
  // typed, so the text itself is looked up. With entry 2 picked and then overtyped with unknown
  // text, this gives -1, not 2.
  return combo->isEditable() ? combo->findText(combo->currentText(), Qt::MatchExactly) : combo->currentIndex();
}

// The local entry has to stay at index 0, where LoadTerminalSettings selects it by number. The
// letters follow, so A: is at 1, C: at 3 and Z: at 26.
QStringList driveEntries() {
  QStringList drives{kLocalDrive};
  for (char c = 'A'; c <= 'Z'; ++c) drives << QStringLiteral("%1:").arg(QLatin1Char(c));
  return drives;
}

// Limits the input to the length the library gives for configClass. Pass the class that
// buildSettings binds to the same box, or the limit belongs to another setting.
QLineEdit* textBox(QWidget* parent, const char* name, const QString& caption, qint32 configClass) {
  QLineEdit* box = form::text(parent, QLatin1String(name), caption);
  box->setMaxLength(jqttserv::maxTextLength(configClass));
  return box;
}

// Stacks the rows from top to bottom in the order given. Making them children of the frame also
// matters for the option buttons: Qt makes radio buttons exclusive among siblings, so each pair
// needs a frame of its own, or the two pairs on the connections page would act as one group of
// four.
QGroupBox* frameWith(QWidget* parent, const QString& caption, std::initializer_list<QWidget*> rows) {
  auto* frame = new QGroupBox(caption, parent);
  auto* column = new QVBoxLayout(frame);
  for (QWidget* row : rows) {
    row->setParent(frame);
    column->addWidget(row);
  }
  return frame;
}

}  // namespace

frmUserTerminal::frmUserTerminal(QWidget* parent) : QDialog(parent) {
  form::setUpDialog(*this, QStringLiteral("frmUserTerminal"), QStringLiteral("Terminal Server Properties for"), 0);
  auto* content = new QWidget(this);
  auto* column = new QVBoxLayout(content);
  chkPermitLogon = form::check(content, QStringLiteral("chkPermitLogon"), QStringLiteral("&Permit logon to Terminal Server(s)"));
  column->addWidget(chkPermitLogon);
  tabMain = new QTabWidget(content);
  tabMain->setObjectName(QStringLiteral("tabMain"));
  column->addWidget(tabMain);

  // Connections and time-outs.
  auto* connections = new QWidget;
  auto* c = new QVBoxLayout(connections);
  // Puts a caption and its input in one row widget. The input is made by the caller first, on the
  // page, and moves into the row; the label made here is the row's only QLabel, which is what the
  // later findChild calls rely on.
  auto labelled = [](QWidget* parent, const QString& caption, QWidget* input) {
    auto* row = new QWidget(parent);
    auto* form = new QFormLayout(row);
    form->addRow(form::label(row, caption, input), input);
    input->setParent(row);
    return row;
  };
  lstActiveSessions = list(connections, "lstActiveSessions", QStringLiteral("Once connected, this user may remain connected"),
                           terminaltables::TimeoutTexts(QStringLiteral("Forever")), true);
  lstIdleSessions = list(connections, "lstIdleSessions", QStringLiteral("Disconnect idle/quiet sessions"),
                         terminaltables::TimeoutTexts(QStringLiteral("Never")), true);
  lstDisconnectedSessions = list(connections, "lstDisconnectedSessions", QStringLiteral("Reset (terminate) disconnected sessions"),
                                 terminaltables::TimeoutTexts(QStringLiteral("Never")), true);
  c->addWidget(frameWith(connections, QStringLiteral("Active Sessions"),
                         {labelled(connections, QStringLiteral("&Once connected, this user may remain connected:"), lstActiveSessions)}));
  c->addWidget(frameWith(connections, QStringLiteral("Idle Sessions"),
                         {labelled(connections, QStringLiteral("Disconnect idle/&quiet sessions:"), lstIdleSessions)}));
  c->addWidget(frameWith(connections, QStringLiteral("Disconnected Sessions"),
                         {labelled(connections, QStringLiteral("&Reset (terminate) disconnected sessions:"), lstDisconnectedSessions)}));
  optAfterDisconnection[0] = form::option(connections, QStringLiteral("optAfterDisconnection"), 0, QStringLiteral("Preser&ve session"));
  optAfterDisconnection[1] = form::option(connections, QStringLiteral("optAfterDisconnection"), 1, QStringLiteral("&Terminate session"));
  c->addWidget(frameWith(connections, QStringLiteral("When this user is disconnected"), {optAfterDisconnection[0], optAfterDisconnection[1]}));
  optReconnectLogon[0] = form::option(connections, QStringLiteral("optReconnectLogon"), 0, QStringLiteral("An&y client computer"));
  optReconnectLogon[1] = form::option(connections, QStringLiteral("optReconnectLogon"), 1, QStringLiteral("Only the ori&ginal client machine"));
  c->addWidget(frameWith(connections, QStringLiteral("When this user reconnects, allow logon from"), {optReconnectLogon[0], optReconnectLogon[1]}));
  tabMain->addTab(connections, QStringLiteral("&Connections && Timeouts"));

  // Remote control and modem callbacks.
  auto* remote = new QWidget;
  auto* r = new QVBoxLayout(remote);
  lstRemoteControl = list(remote, "lstRemoteControl", QStringLiteral("Allow remote control of this user"),
                          terminaltables::RemoteControlTexts(), true);
  r->addWidget(frameWith(remote, QStringLiteral("Remote Control Options"),
                         {labelled(remote, QStringLiteral("Allow remote control of this &user:"), lstRemoteControl)}));
  // The position of an entry in this list is the stored callback value itself, with no table
  // between them, so reordering the texts would change what is saved.
  lstCallback = list(remote, "lstCallback", QStringLiteral("Call the client back"), terminaltables::CallbackTexts(), true);
  txtCallbackNumber = textBox(remote, "txtCallbackNumber", QStringLiteral("Default or mandatory number"),
                              jqttserv::ModemCallbackPhoneNumber);
  QWidget* numberRow = labelled(remote, QStringLiteral("De&fault or mandatory number:"), txtCallbackNumber);
  lblCallbackNumber = numberRow->findChild<QLabel*>();
  lblCallbackNumber->setObjectName(QStringLiteral("lblCallbackNumber"));
  r->addWidget(frameWith(remote, QStringLiteral("Modem Callbacks (Citrix clients only)"),
                         {labelled(remote, QStringLiteral("Call the client back (Citri&x):"), lstCallback), numberRow}));
  tabMain->addTab(remote, QStringLiteral("Remote Control && Modem Callbac&ks"));

  // Environment.
  auto* environment = new QWidget;
  auto* e = new QVBoxLayout(environment);
  chkInheritClientProgram = form::check(environment, QStringLiteral("chkInheritClientProgram"),
                                        QStringLiteral("Override client settings and start the program specified &below:"));
  txtInitialProgram = textBox(environment, "txtInitialProgram", QStringLiteral("Initial program path"), jqttserv::InitialProgram);
  txtWorkingDirectory = textBox(environment, "txtWorkingDirectory", QStringLiteral("Working directory"), jqttserv::WorkingDirectory);
  QWidget* programRow = labelled(environment, QStringLiteral("&Initial program path:"), txtInitialProgram);
  QWidget* directoryRow = labelled(environment, QStringLiteral("&Working directory:"), txtWorkingDirectory);
  lblInitialProgram = programRow->findChild<QLabel*>();
  lblInitialProgram->setObjectName(QStringLiteral("lblInitialProgram"));
  lblWorkingDirectory = directoryRow->findChild<QLabel*>();
  lblWorkingDirectory->setObjectName(QStringLiteral("lblWorkingDirectory"));
  e->addWidget(frameWith(environment, QStringLiteral("Initial Program"), {chkInheritClientProgram, programRow, directoryRow}));
  txtProfilePath = textBox(environment, "txtProfilePath", QStringLiteral("Profile path"), jqttserv::TerminalServerProfilePath);
  lstHomeDrive = list(environment, "lstHomeDrive", QStringLiteral("Mapped drive"), driveEntries(), false);
  txtHomeDir = textBox(environment, "txtHomeDir", QStringLiteral("Home directory"), jqttserv::TerminalServerHomeDir);
  auto* note = new QLabel(QStringLiteral("Choose <local> for a home directory on a local path, and a drive letter for a UNC path."),
                          environment);
  note->setWordWrap(true);
  e->addWidget(frameWith(environment, QStringLiteral("Profile Path and Home Directory"),
                         {labelled(environment, QStringLiteral("Profile p&ath:"), txtProfilePath),
                          labelled(environment, QStringLiteral("Mapped &drive:"), lstHomeDrive), note,
                          labelled(environment, QStringLiteral("&Home directory:"), txtHomeDir)}));
  const char* mappings[] = {"Connect c&lient drives", "Co&nnect client printers", "&Make client printer the default printer"};
  for (int i = 0; i < 3; ++i) {
    chkMappings[i] = form::check(environment, QStringLiteral("chkMappings"), i, QString::fromLatin1(mappings[i]));
    e->addWidget(chkMappings[i]);
  }
  tabMain->addTab(environment, QStringLiteral("&Environment"));

  // Has to come before the connects: cmdOK is null until this call fills it in.
  form::addOkCancel(*this, content, cmdOK, cmdCancel);
  connect(cmdOK, &QPushButton::clicked, this, &frmUserTerminal::cmdOK_Click);
  // clicked and activated report user actions only, not setChecked or setCurrentIndex. The show
  // functions that set these two controls therefore call the handlers themselves.
  connect(chkInheritClientProgram, &QCheckBox::clicked, this, &frmUserTerminal::chkInheritClientProgram_Click);
  connect(lstCallback, &QComboBox::activated, this, &frmUserTerminal::lstCallback_Click);
  // Last, because the functions it builds copy control pointers, which must all be set by now.
  buildSettings();
}

frmUserTerminal::~frmUserTerminal() = default;

void frmUserTerminal::buildSettings() {
  using jqttserv::ConfigClass;
  const auto timeout = [](QComboBox* combo) {
    return Setting{0, false, [combo](const QVariant& v) { return shown(combo, terminaltables::SelectTimeoutEntry(v.toInt())); },
                   [combo]() -> std::optional<QVariant> { return terminaltables::TimeoutEntryToMilliseconds(chosen(combo)); }};
  };
  // The first option stands for 0, the second for any other value.
  const auto options = [](QRadioButton* (&pair)[2]) {
    return Setting{0, false, [&pair](const QVariant& v) { return checked(pair[v.toInt() == 0 ? 0 : 1], true); },
                   [&pair]() -> std::optional<QVariant> { return pair[0]->isChecked() ? 0 : 1; }};
  };
  const auto text = [](QLineEdit* box) {
    return Setting{0, true, [box](const QVariant& v) { box->setText(v.toString()); return true; },
                   [box]() -> std::optional<QVariant> { return box->text(); }};
  };
  const auto mapping = [](QCheckBox* box) {
    // Any value but 0 checks the box, and a checked box gives 1. Logon permission in the list
    // below is stricter: only 1 checks it.
    return Setting{0, false, [box](const QVariant& v) { return checked(box, v.toInt() != 0); },
                   [box]() -> std::optional<QVariant> { return box->isChecked() ? 1 : 0; }};
  };
  const auto with = [](qint32 configClass, Setting s) {
    s.configClass = configClass;
    return s;
  };
  // Load and save run through this list from top to bottom. The home directory has to stand before
  // the home drive, because homeDriveKind() decides from txtHomeDir whether the drive is read at
  // all.
  settings_ = {
      with(jqttserv::TimeoutSettingsConnections, timeout(lstActiveSessions)),
      with(jqttserv::TimeoutSettingsIdle, timeout(lstIdleSessions)),
      with(jqttserv::TimeoutSettingsDisconnections, timeout(lstDisconnectedSessions)),
      with(jqttserv::BrokenTimeoutSettings, options(optAfterDisconnection)),
      with(jqttserv::ReconnectSettings, options(optReconnectLogon)),
      {jqttserv::fAllowLogonTerminalServer, false, [this](const QVariant& v) { return checked(chkPermitLogon, v.toInt() == 1); },
       [this]() -> std::optional<QVariant> { return chkPermitLogon->isChecked() ? 1 : 0; }},
      {jqttserv::ShadowingSettings, false,
       [this](const QVariant& v) { return shown(lstRemoteControl, terminaltables::RemoteControlEntry(v.toInt())); },
       [this]() -> std::optional<QVariant> {
         // A negative result is turned into no value, so the save skips the setting and the stored
         // one stays.
         const qint32 value = terminaltables::RemoteControlValue(chosen(lstRemoteControl));
         return value < 0 ? std::nullopt : std::optional<QVariant>(value);
       }},
      {jqttserv::fInheritInitialProgram, false,
       [this](const QVariant& v) {
         // The box says override, the stored flag says inherit, so the two are opposites: a stored
         // 0 checks the box and enables the program and directory fields, a stored 1 unchecks it
         // and greys them.
         chkInheritClientProgram->setChecked(v.toInt() == 0);
         chkInheritClientProgram_Click();
         return true;
       },
       [this]() -> std::optional<QVariant> { return chkInheritClientProgram->isChecked() ? 0 : 1; }},
      with(jqttserv::InitialProgram, text(txtInitialProgram)),
      with(jqttserv::WorkingDirectory, text(txtWorkingDirectory)),
      with(jqttserv::TerminalServerProfilePath, text(txtProfilePath)),
      with(jqttserv::TerminalServerHomeDir, text(txtHomeDir)),
      {jqttserv::TerminalServerHomeDirDrive, true,
       [this](const QVariant& v) {
         const QString drive = v.toString();
         // Only the first characters are compared, without regard to case, so h:, H: and H all
         // pick entry 8. An empty drive never enters the loop, which also keeps at(0) within
         // bounds; the list then stays as it was.
         for (int i = 0; i < lstHomeDrive->count() && !drive.isEmpty(); ++i)
           if (lstHomeDrive->itemText(i).at(0).toUpper() == drive.at(0).toUpper()) return shown(lstHomeDrive, i);
         return true;
       },
       [this]() -> std::optional<QVariant> {
         // For a local path this returns an empty text, not a missing value, so the save does
         // write the setting, as an empty drive.
         return homeDriveKind() == HomeDrive::Remote ? lstHomeDrive->currentText() : QString();
       }},
      with(jqttserv::fDeviceClientDrives, mapping(chkMappings[0])),
      with(jqttserv::fDeviceClientPrinters, mapping(chkMappings[1])),
      with(jqttserv::fDeviceClientDefaultPrinter, mapping(chkMappings[2])),
      {jqttserv::ModemCallbackSettings, false,
       [this](const QVariant& v) {
         // A value the list has no entry for fails the load.
         if (v.toInt() < 0 || v.toInt() >= lstCallback->count()) return false;
         lstCallback->setCurrentIndex(v.toInt());
         lstCallback_Click();
         return true;
       },
       [this]() -> std::optional<QVariant> {
         const int entry = chosen(lstCallback);
         return entry < 0 ? std::nullopt : std::optional<QVariant>(entry);
       }},
      with(jqttserv::ModemCallbackPhoneNumber, text(txtCallbackNumber)),
  };
}

// Judges the home directory box as it stands now: the loaded path during a load, the edited one
// during a save. Empty gives Skipped, \\srv\home gives Remote and C:\home gives Local.
frmUserTerminal::HomeDrive frmUserTerminal::homeDriveKind() const {
  const QString home = txtHomeDir->text();
  if (home.isEmpty()) return HomeDrive::Skipped;
  return home.startsWith(QStringLiteral("\\\\")) ? HomeDrive::Remote : HomeDrive::Local;
}

// The names are stored first because the load reads them from the members. When it returns false,
// fields read before the failure keep their values.
bool frmUserTerminal::InitForm(const QString& ServerName, const QString& Username) {
  ServerName_ = ServerName;
  Username_ = Username;
  setWindowTitle(QStringLiteral("Terminal Server Settings for ") + Username_ + QStringLiteral(" on ") + ServerName_);
  tabMain->setCurrentIndex(0);
  if (LoadTerminalSettings()) return true;
  form::warn(QStringLiteral(
      "There was an error obtaining information about this user's terminal services configuration.  You may have "
      "insufficient rights to administer these settings, the current member server or domain controller server may not be "
      "running terminal services, or you may not have the appropriate management .DLLs installed (e.g. WTSAPI32.DLL)."));
  return false;
}

// Stops at the first failure: no library, a server that cannot be opened, a setting that cannot be
// read or a value that show rejects. The library calls report failure as 0.
bool frmUserTerminal::LoadTerminalSettings() {
  library_ = jqttserv::Load();
  if (!library_) return false;
  const QByteArray server = runtime::toAnsi(ServerName_), user = runtime::toAnsi(Username_);
  if (!library_->OpenTerminalServer(server.constData())) return false;
  for (const Setting& s : settings_) {
    // Without a UNC home directory the drive is not read. A local path selects the local entry,
    // and an empty path leaves the list untouched.
    if (s.configClass == jqttserv::TerminalServerHomeDirDrive && homeDriveKind() != HomeDrive::Remote) {
      if (homeDriveKind() == HomeDrive::Local) lstHomeDrive->setCurrentIndex(0);
      continue;
    }
    if (s.text) {
      char buffer[jqttserv::kStringBufferSize] = {};
        if (!library_->GetTSStringProperty(server.constData(), user.constData(), s.configClass, buffer)) return false;
        // qstrnlen stops at the end of the buffer, so a text that fills it without a terminating
        // zero is not read past its end.
        if (!s.show(runtime::fromAnsi(QByteArray(buffer, int(qstrnlen(buffer, sizeof buffer)))))) return false;
      } else {
        qint32 value = 0;
        if (!library_->GetTSNumericProperty(server.constData(), user.constData(), s.configClass, &value)) return false;
        if (!s.show(value)) return false;
      }
  }
  return true;
}

bool frmUserTerminal::SaveTerminalSettings() {
  const QByteArray server = runtime::toAnsi(ServerName_), user = runtime::toAnsi(Username_);
  for (const Setting& s : settings_) {
    if (s.configClass == jqttserv::TerminalServerHomeDirDrive && homeDriveKind() == HomeDrive::Skipped) continue;
    const std::optional<QVariant> value = s.value();
    if (!value) continue;
    // The temporary from toAnsi lives until the end of this full expression, so its pointer stays
    // valid during the call.
    const bool written =
        s.text ? library_->SetTSStringProperty(server.constData(), user.constData(), s.configClass,
                                               runtime::toAnsi(value->toString()).constData()) != 0
               : library_->SetTSNumericProperty(server.constData(), user.constData(), s.configClass, value->toInt()) != 0;
    if (!written) return false;
  }
  return true;
}

// Closes the dialog only when the save went through. A second OK starts again from the first
// setting, so those already written are written again.
void frmUserTerminal::cmdOK_Click() {
  if (SaveTerminalSettings()) return accept();
  // The settings before the refused one are written; the user is told so and
  // may try again or cancel.
  form::warn(QStringLiteral("The terminal services settings of ") + Username_ + QStringLiteral(" could not all be written to ") +
             ServerName_ +
             QStringLiteral(".  The settings before the one that failed were saved; the others keep their stored values.  You "
                            "may have insufficient rights to administer these settings."));
}

// Only enables or disables: the texts stay and are still written by OK while greyed.
void frmUserTerminal::chkInheritClientProgram_Click() {
  const bool on = chkInheritClientProgram->isChecked();
  for (QWidget* w : {static_cast<QWidget*>(txtInitialProgram), static_cast<QWidget*>(lblInitialProgram),
                     static_cast<QWidget*>(txtWorkingDirectory), static_cast<QWidget*>(lblWorkingDirectory)})
    w->setEnabled(on);
}

// Only entry 0 greys the number. Text that is no entry gives -1 and leaves it enabled.
void frmUserTerminal::lstCallback_Click() {
  const bool on = chosen(lstCallback) != 0;
  lblCallbackNumber->setEnabled(on);
  txtCallbackNumber->setEnabled(on);
}
