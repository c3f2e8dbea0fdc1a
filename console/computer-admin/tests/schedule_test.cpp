// The scheduled-jobs window: how it words a job, adding, changing and
// deleting jobs through the Lanbridge control, and the Schedule service
// check when it opens.
#include "console/computer-admin/tests/inventorytest.h"

#include "console/computer-admin/frmschedule.h"
#include "console/computer-admin/reportlist.h"
#include "console/computer-admin/scheduletexts.h"

#include "platform/net/schedule.h"
#include "platform/runtime/locale.h"
#include "platform/scm/manager.h"
#include "platform/scm/service.h"
#include "platform/ui/ui.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>

namespace {

namespace ui = platform::ui;
using inventorynetx::ATJob;
using test::InventoryTest;

// Job times are milliseconds after midnight: 47109000 is 1:05:09 PM. Days are bit masks starting
// at bit 0, so 65 (0x41) is Monday and Sunday and 1073741825 (0x40000001) is the 1st and the 31st.
// Flags 17 (0x11) means periodic and not interactive. The services differ as well: running on NONE
// and ONE, stopped on TWO, and stopped and disabled on STOPPED.
const char* const kJobs = R"({
  "local": {"computer": "ADMIN01", "domain": "CORP"},
  "computers": [
    {"name": "ADMIN01"},
    {"name": "NONE", "services": [{"name": "Schedule", "state": 4, "start": 2}]},
    {"name": "ONE", "services": [{"name": "Schedule", "state": 4, "start": 2}],
     "atJobs": [{"jobId": 7, "jobTime": 47109000, "flags": 17, "command": "C:\\Scripts\\backup.cmd"}]},
    {"name": "TWO", "services": [{"name": "Schedule", "state": 1, "start": 3}],
     "atJobs": [{"jobId": 1, "jobTime": 0, "flags": 0, "command": "notepad.exe"},
                {"jobId": 2, "jobTime": 3600000, "daysOfWeek": 65, "daysOfMonth": 1073741825, "flags": 3, "command": "C:\\x.bat"}]},
    {"name": "STOPPED", "services": [{"name": "Schedule", "state": 1, "start": 4}]}]})";

TEST(ScheduleTexts, WordAJobsFrequencyStatusAndSchedule) {
  // Set here because this test does not use the fixture, and the expected times such as "1:05:09
  // PM" depend on the locale.
  platform::runtime::setLocale(QStringLiteral("en-US"));
  struct Case {
    // Here the time is in seconds, unlike the milliseconds of the fixture. The day-of-month mask
    // comes before the day-of-week mask: in the last case 2 is bit 1, the 2nd of the month, and 4
    // is bit 2, Wednesday.
    ATJob job;
    // Tells whether the job is the only one on the computer. It decides the exact wording for a
    // job without days: "Next Occurance" when true, "Next Occurrence" when false.
    bool only;
    const char* frequency;
    const char* status;
    const char* when;
  } cases[] = {
      {{7, 47109, 0, 0, 0x11, "a"}, true, "Next Occurance", "OK", "Runs non-interactively, perpetually at 1:05:09 PM on days"},
      {{7, 0, 0, 0, 0, "a"}, false, "Next Occurrence", "OK", "Runs interactively, once at 12:00:00 AM on days"},
      {{7, 3600, 0x40000001, 0, 0x3, "a"}, true, "Monthly", "Error", "Runs interactively, perpetually at 1:00:00 AM on days 1 31"},
      {{7, 3600, 0, 0x41, 0x1, "a"}, true, "Weekly", "OK", "Runs interactively, perpetually at 1:00:00 AM on Mon Sun days"},
      {{7, 3600, 2, 4, 0, "a"}, false, "Monthly and Weekly", "OK", "Runs interactively, once at 1:00:00 AM on Wed days 2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scheduletexts::frequencyText(c.job, c.only), QString::fromUtf8(c.frequency)) << c.when;
    // Only the flag bit 0x2 turns the status into "Error", as in the third case, where 0x3 is that
    // bit together with the periodic one.
    EXPECT_EQ(scheduletexts::statusText(c.job), QString::fromUtf8(c.status)) << c.when;
    EXPECT_EQ(scheduletexts::whenText(c.job), QString::fromUtf8(c.when));
  }
}

class ScheduleWindow : public InventoryTest {
protected:
  void SetUp() override { open(kJobs); }
  // Replaces the window of an earlier load. If the computer's Schedule service is stopped, opening
  // asks a question, so its answer must be queued before this call.
  frmSchedule& load(const char* computer) {
    window_ = std::make_unique<frmSchedule>();
    EXPECT_TRUE(window_->InitForm(window_.get(), QString::fromUtf8(computer)));
    return *window_;
  }
  ReportList& tasks() { return *window_->findChild<ReportList*>(QStringLiteral("lvwTasks")); }
  QPushButton& button(const char* name) { return *window_->findChild<QPushButton*>(QString::fromUtf8(name)); }
  QCheckBox& check(const QString& name) { return *window_->findChild<QCheckBox*>(name); }
  QString when() { return window_->findChild<QPlainTextEdit*>(QStringLiteral("txtWhen"))->toPlainText(); }
  // Reads the jobs from the computer itself, so the tests see what was really scheduled and not
  // what the list shows. The length 0xFFFFFFFF asks for all jobs in one call.
  static std::vector<platform::net::AtEnum> jobsOn(const char* computer) {
    std::vector<platform::net::AtEnum> jobs;
    quint32 total = 0, resume = 0;
    platform::net::NetScheduleJobEnum(QString::fromUtf8(computer), 0xFFFFFFFF, jobs, total, resume);
    return jobs;
  }
  std::unique_ptr<frmSchedule> window_;
};

TEST_F(ScheduleWindow, ListsAndShowsTheJobs) {
  load("ONE");
  EXPECT_EQ(window_->windowTitle(), "Tasks Scheduled on \\\\ONE");
  ASSERT_EQ(tasks().rows().count(), 1);
  EXPECT_EQ(tasks().rows().row(0).texts, QStringList({"C:\\Scripts\\backup.cmd", "Next Occurance", "OK", "7"}));
  // The key joins the computer's name and the job number.
  EXPECT_EQ(tasks().rows().row(0).key, "ONE_7");
  EXPECT_EQ(window_->findChild<QTimeEdit*>(QStringLiteral("dtTime"))->time(), QTime(13, 5, 9));
  // Flags 0x11 have the non-interactive bit and the periodic bit set, so both boxes stay clear.
  EXPECT_FALSE(check(QStringLiteral("chkRunInteractively")).isChecked());
  EXPECT_FALSE(check(QStringLiteral("chkRunOnce")).isChecked());
  // The fields only display the selected job until Add or Edit is pressed, and until then the
  // submit button is hidden as well.
  EXPECT_FALSE(window_->findChild<QLineEdit*>(QStringLiteral("txtCommand"))->isEnabled());
  EXPECT_TRUE(button("cmdSubmit").isHidden());
  EXPECT_FALSE(button("cmdSubmit").isEnabled());

  newScript();
  // The service is stopped on TWO, so opening it asks whether to start it; the No leaves it
  // stopped, and the jobs are listed all the same.
  script->answer(ui::vbNo);
  load("TWO");
  ASSERT_EQ(tasks().rows().count(), 2);
  EXPECT_EQ(tasks().rows().row(0).texts.value(1), "Next Occurrence");
  EXPECT_EQ(tasks().rows().row(1).texts.value(1), "Monthly and Weekly");
  EXPECT_EQ(tasks().rows().row(1).texts.value(2), "Error");

  load("NONE");
  EXPECT_EQ(tasks().rows().count(), 0);
  EXPECT_EQ(when(), "");
}

TEST_F(ScheduleWindow, AddsAJobWithTheTickedDays) {
  load("NONE");
  button("cmdAdd").click();
  // While a job is being entered the same two buttons change their meaning: Close becomes Abort
  // and the submit button reads "Schedule". The list is disabled meanwhile, so the selection
  // cannot change under the entry.
  EXPECT_EQ(button("cmdClose").text(), "Abort");
  EXPECT_EQ(button("cmdSubmit").text(), "Schedule");
  EXPECT_FALSE(tasks().isEnabled());
  window_->findChild<QTimeEdit*>(QStringLiteral("dtTime"))->setTime(QTime(23, 30));
  window_->findChild<QLineEdit*>(QStringLiteral("txtCommand"))->setText(QStringLiteral("C:\\Scripts\\nightly.cmd"));
  // The boxes count from zero: weekday boxes 0 and 6 give 0x01 + 0x40 = 0x41, and month boxes 0
  // and 30 give the 1st and the 31st, 0x40000001.
  for (const char* box : {"chkDayOfWeek(0)", "chkDayOfWeek(6)", "chkDayOfMonth(0)", "chkDayOfMonth(30)", "chkRunInteractively"})
    check(QString::fromUtf8(box)).setChecked(true);
  button("cmdSubmit").click();
  const auto jobs = jobsOn("NONE");
  ASSERT_EQ(jobs.size(), 1u);
  // 23:30 is 84600 seconds after midnight, stored as 84600000 milliseconds.
  EXPECT_EQ(jobs[0].jobTime, 84600000u);
  EXPECT_EQ(jobs[0].daysOfWeek, 0x41);
  EXPECT_EQ(jobs[0].daysOfMonth, 0x40000001u);
  // The mask looks at the periodic and non-interactive bits only, because an enumeration can set
  // further bits, such as the one for a job that runs today.
  EXPECT_EQ(jobs[0].flags & 0x11, 0x01);   // periodic, interactive
  EXPECT_EQ(tasks().rows().count(), 1);
  EXPECT_TRUE(tasks().isEnabled());
  EXPECT_EQ(button("cmdClose").text(), "&Close");
  EXPECT_TRUE(messages().isEmpty());
}

// The scheduling interface can add and delete a job but not change one, so an edit is stored as a
// new job in place of the old. Aborting must therefore leave job 7 alone, while submitting gives
// another number.
TEST_F(ScheduleWindow, ReplacesAnEditedJobAndKeepsOneLeftAlone) {
  load("ONE");
  button("cmdEdit").click();
  button("cmdClose").click();   // Abort: the job stays as it was
  EXPECT_EQ(jobsOn("ONE").size(), 1u);
  EXPECT_EQ(jobsOn("ONE")[0].jobId, 7u);
  EXPECT_EQ(button("cmdClose").text(), "Close");

  button("cmdEdit").click();
  window_->findChild<QLineEdit*>(QStringLiteral("txtCommand"))->setText(QStringLiteral("C:\\Scripts\\backup2.cmd"));
  button("cmdSubmit").click();
  const auto jobs = jobsOn("ONE");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_NE(jobs[0].jobId, 7u);   // the changed job comes back under a new number
  EXPECT_EQ(jobs[0].command, "C:\\Scripts\\backup2.cmd");
  // The time was not touched in the edit, so it must survive the way through the time field:
  // 13:05:09 becomes 47109000 milliseconds again.
  EXPECT_EQ(jobs[0].jobTime, 47109000u);
  EXPECT_EQ(tasks().rows().row(0).texts.value(0), "C:\\Scripts\\backup2.cmd");
}

TEST_F(ScheduleWindow, RefusesAJobWithoutACommand) {
  load("NONE");
  button("cmdAdd").click();
  // Cleared explicitly, so the test does not depend on what the Add button puts into the field.
  window_->findChild<QLineEdit*>(QStringLiteral("txtCommand"))->clear();
  button("cmdSubmit").click();
  EXPECT_EQ(messages(), QStringList({"The new task could not be scheduled.  You may not have permission to schedule a task on this "
                                     "computer, or the schedule service may not be started."}));
  EXPECT_TRUE(jobsOn("NONE").empty());
}

TEST_F(ScheduleWindow, DeletesTheSelectedJobAfterAsking) {
  // This No answers the question about the stopped service on opening. The new script after the
  // load then keeps that question out of the messages checked below.
  script->answer(ui::vbNo);
  load("TWO");
  newScript();
  tasks().selectRow(1);
  script->answer(ui::vbNo).answer(ui::vbYes);
  button("cmdDelete").click();
  EXPECT_EQ(jobsOn("TWO").size(), 2u);
  // Selected again so that the second click does not depend on what the refused deletion left
  // selected. Row 1 is job 2, which is why job 1 is the one that remains.
  tasks().selectRow(1);
  button("cmdDelete").click();
  const auto jobs = jobsOn("TWO");
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0].jobId, 1u);
  EXPECT_EQ(messages().value(0), "Are you sure you want to remove the selected task?");
}

// One Yes has two effects, both read back from the service manager: the service runs (state 4),
// and its start type changes from 3, manual, to automatic.
TEST_F(ScheduleWindow, OffersToStartAStoppedScheduleService) {
  script->answer(ui::vbYes);
  load("TWO");
  EXPECT_EQ(messages().value(0), "The Schedule service is not running on TWO.  Would you like to start it now and set it to run "
                                 "automatically?");
  platform::scm::ScManager manager;
  platform::scm::ScService service;
  // Zero is success here. Both calls are asserted because the queries below need a valid service
  // handle.
  ASSERT_EQ(platform::scm::OpenSCManager(QStringLiteral("\\\\TWO"), QString(), platform::scm::SC_MANAGER_CONNECT, manager), 0u);
  ASSERT_EQ(platform::scm::OpenService(manager, QStringLiteral("Schedule"), platform::scm::GENERIC_READ, service), 0u);
  platform::scm::ServiceStatus status;
  platform::scm::QueryServiceStatus(service, status);
  EXPECT_EQ(status.currentState, 4u);
  platform::scm::ServiceConfig config;
  quint32 needed = 0;
  platform::scm::QueryServiceConfig(service, 8192, config, needed);
  EXPECT_EQ(config.startType, platform::scm::SERVICE_AUTO_START);

  // A disabled service cannot be started: the user is told.
  newScript();
  script->answer(ui::vbYes);
  // The window still opens when the start fails, since load() expects InitForm to succeed. The
  // question is message 0 and the failure is message 1.
  load("STOPPED");
  EXPECT_EQ(messages().value(1), "The Schedule service could not be started.  You may not be able to add, edit, or delete tasks.");
}

TEST_F(ScheduleWindow, BrowsesTheComputersDriveShare) {
  load("NONE");
  auto* command = window_->findChild<QLineEdit*>(QStringLiteral("txtCommand"));
  command->setText(QStringLiteral("notepad"));
  // A bare "notepad" names no drive to browse, so the user gets a message and no file dialog, as
  // the single recorded kind shows.
  button("cmdBrowse").click();
  EXPECT_EQ(messages().size(), 1);
  EXPECT_EQ(script->kinds(), QStringList({"MsgBox"}));

  command->setText(QStringLiteral("C:\\Scripts"));
  // Queues the file to be picked in the dialog. The dialog opens on the share that matches
  // C:\Scripts, and the choice is turned back into a local path, because the job will run on that
  // computer itself.
  script->choose(QStringLiteral("\\\\NONE\\C$\\Scripts\\weekly.vbs"));
  button("cmdBrowse").click();
  EXPECT_EQ(script->shown().back().value, "\\\\NONE\\C$\\Scripts");
  EXPECT_EQ(command->text(), "C:\\Scripts\\weekly.vbs");
}

}  // namespace
