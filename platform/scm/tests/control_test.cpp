/*
 * Checks what starting a service, sending it controls and listing its dependents do to a world of
 * services loaded from a fixture. Table rows give a service, the answer expected and the state it
 * must be left in, and the loops reload the world before each row because a successful call
 * changes it for the calls that follow. States are read back through a newly opened handle, so the
 * check does not rest on what the tested call returned. Missing rights are tested apart, with
 * handles opened for a different right.
 */
#include "platform/scm/tests/scmfixture.h"
#include "platform/world/db.h"
#include "platform/world/internal.h"

using namespace platform;
using namespace platform::scm;

TEST_F(ScmWorld, StartingChangesStateAndStartsDependencies) {
  const struct {
    const char* service;
    Status want;
    // Lists dependencies too, so that the NeedsGamma row can prove Gamma was started along with
    // it.
    std::vector<std::pair<const char*, quint32>> after;
  } cases[] = {
      {"Gamma", ERROR_SUCCESS, {{"Gamma", SERVICE_RUNNING}}},
      {"NeedsGamma", ERROR_SUCCESS, {{"NeedsGamma", SERVICE_RUNNING}, {"Gamma", SERVICE_RUNNING}}},
      {"Alpha", ERROR_SERVICE_ALREADY_RUNNING, {{"Alpha", SERVICE_RUNNING}}},
      {"Paused", ERROR_SERVICE_ALREADY_RUNNING, {{"Paused", SERVICE_PAUSED}}},
      {"Off", ERROR_SERVICE_DISABLED, {{"Off", SERVICE_STOPPED}}},
      {"NeedsOff", ERROR_SERVICE_DEPENDENCY_FAIL, {{"NeedsOff", SERVICE_STOPPED}}},
      {"NeedsGhost", ERROR_SERVICE_DEPENDENCY_DELETED, {{"NeedsGhost", SERVICE_STOPPED}}},
  };
  for (const auto& c : cases) {
    // Without the reload the first row would leave Gamma running, and the NeedsGamma row would
    // pass even if dependencies were not started.
    fresh();
    EXPECT_EQ(StartService(service(c.service, SERVICE_START), {QStringLiteral("-a"), QString()}), c.want) << c.service;
    for (const auto& [name, st] : c.after) EXPECT_EQ(state(name), st) << c.service << ": " << name;
  }
  fresh();
  // The refused call must leave Gamma stopped; otherwise the start below would answer
  // ERROR_SERVICE_ALREADY_RUNNING.
  EXPECT_EQ(StartService(service("Gamma", SERVICE_STOP), {}), ERROR_ACCESS_DENIED);
  ASSERT_EQ(StartService(service("Gamma", SERVICE_START), {QStringLiteral("-a"), QString()}), ERROR_SUCCESS);
  world::Stmt q(world::db(), "SELECT startArgs FROM services WHERE name = 'Gamma'");
  ASSERT_TRUE(q.step());
  // The null string given as second argument is stored as an empty one and keeps its place in the
  // list.
  EXPECT_EQ(q.text(0), QStringLiteral("[\"-a\",\"\"]"));
}

TEST_F(ScmWorld, ControlsFollowStateAcceptedControlsAndDependents) {
  const struct {
    const char* service;
    quint32 control;
    Status want;
    quint32 after;
  } cases[] = {
      {"Delta", SERVICE_CONTROL_STOP, ERROR_SUCCESS, SERVICE_STOPPED},
      {"Alpha", SERVICE_CONTROL_STOP, ERROR_DEPENDENT_SERVICES_RUNNING, SERVICE_RUNNING},
      {"Beta", SERVICE_CONTROL_STOP, ERROR_SUCCESS, SERVICE_STOPPED},   // Gamma depends on it but is stopped
      {"Gamma", SERVICE_CONTROL_STOP, ERROR_SERVICE_NOT_ACTIVE, SERVICE_STOPPED},
      {"Pending", SERVICE_CONTROL_STOP, ERROR_SERVICE_CANNOT_ACCEPT_CTRL, SERVICE_START_PENDING},
      {"NoStop", SERVICE_CONTROL_STOP, ERROR_INVALID_SERVICE_CONTROL, SERVICE_RUNNING},
      {"Alpha", SERVICE_CONTROL_PAUSE, ERROR_SUCCESS, SERVICE_PAUSED},
      {"Paused", SERVICE_CONTROL_CONTINUE, ERROR_SUCCESS, SERVICE_RUNNING},
      {"Beta", SERVICE_CONTROL_PAUSE, ERROR_INVALID_SERVICE_CONTROL, SERVICE_RUNNING},
      {"Beta", SERVICE_CONTROL_INTERROGATE, ERROR_SUCCESS, SERVICE_RUNNING},
      {"Kdrv", SERVICE_CONTROL_STOP, ERROR_SUCCESS, SERVICE_STOPPED},
      {"Alpha", SERVICE_CONTROL_SHUTDOWN, ERROR_INVALID_PARAMETER, SERVICE_RUNNING},
      {"Alpha", 99, ERROR_INVALID_PARAMETER, SERVICE_RUNNING},
  };
  for (const auto& c : cases) {
    fresh();
    ServiceStatus st;
    // Opened with full access, so a refusal comes from the state, the accepted controls, the
    // dependents or the control code, not from the handle.
    EXPECT_EQ(ControlService(service(c.service), c.control, st), c.want) << c.service << " " << c.control;
    EXPECT_EQ(state(c.service), c.after) << c.service << " " << c.control;
    if (c.want == ERROR_SUCCESS) { EXPECT_EQ(st.currentState, c.after) << c.service; }
  }
  ServiceStatus st;
  EXPECT_EQ(ControlService(service("Delta", SERVICE_START), SERVICE_CONTROL_STOP, st), ERROR_ACCESS_DENIED);
}

TEST_F(ScmWorld, InjectedFaultsChangeNothing) {
  // The old world must close before the next line builds its successor; assignment alone would
  // create the new one while the old is still open.
  world_.reset();
  // State 4 is SERVICE_RUNNING and controls 1 is SERVICE_ACCEPT_STOP, so nothing but the fault
  // stands in the way of a stop.
  world_ = test::worldFromJson(R"({"local": {"computer": "WS1"}, "computers": [{"name": "WS1",
      "services": [{"name": "Slow", "state": 4, "controls": 1}]}], "faults": [{"computer": "WS1", "call": "ControlService", "code": 1053, "count": 1}]})");
  ServiceStatus st;
  EXPECT_EQ(ControlService(service("Slow"), SERVICE_CONTROL_STOP, st), ERROR_SERVICE_REQUEST_TIMEOUT);
  EXPECT_EQ(state("Slow"), SERVICE_RUNNING);
  // The same call now succeeds, since the fault had a count of 1 and the first call used it up.
  EXPECT_EQ(ControlService(service("Slow"), SERVICE_CONTROL_STOP, st), ERROR_SUCCESS);
  EXPECT_EQ(state("Slow"), SERVICE_STOPPED);
}

TEST_F(ScmWorld, DependentsComeDeepestFirstAndByState) {
  const ScService alpha = service("Alpha", SERVICE_ENUMERATE_DEPENDENTS);
  std::vector<EnumServiceStatus> list;
  quint32 needed = 0;
  ASSERT_EQ(EnumDependentServices(alpha, SERVICE_STATE_ALL, 4096, list, needed), ERROR_SUCCESS);
  // Gamma depends on Beta and NeedsGamma on Gamma, so stopping in this order never meets a running
  // dependent.
  EXPECT_EQ(names(list), (QStringList{QStringLiteral("NeedsGamma"), QStringLiteral("Gamma"), QStringLiteral("Beta"),
                                      QStringLiteral("Delta")}));
  // The list still holds four entries from the call above; the two expected here show that a call
  // replaces its contents.
  ASSERT_EQ(EnumDependentServices(alpha, SERVICE_ACTIVE, 4096, list, needed), ERROR_SUCCESS);
  EXPECT_EQ(names(list), (QStringList{QStringLiteral("Beta"), QStringLiteral("Delta")}));

  // An empty buffer asks the size and writes nothing.
  list.clear();
  ASSERT_EQ(EnumDependentServices(alpha, SERVICE_ACTIVE, 0, list, needed), ERROR_MORE_DATA);
  // Beta takes 36 + 2 * (5 + 13) = 72 bytes and Delta 36 + 2 * (6 + 14) = 76, terminators counted,
  // 148 in all.
  EXPECT_EQ(needed, 36u + 2 * (5 + 13) + 36u + 2 * (6 + 14));
  EXPECT_TRUE(list.empty());
  // Gamma's dependent is stopped, so nothing matches, and an empty result fits even a buffer of 0
  // bytes.
  ASSERT_EQ(EnumDependentServices(service("Gamma", SERVICE_ENUMERATE_DEPENDENTS), SERVICE_ACTIVE, 0, list, needed), ERROR_SUCCESS);
  EXPECT_EQ(needed, 0u);
  EXPECT_EQ(EnumDependentServices(service("Alpha", SERVICE_QUERY_STATUS), SERVICE_ACTIVE, 0, list, needed), ERROR_ACCESS_DENIED);
}
