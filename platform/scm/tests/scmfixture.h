// The service-control tests' world and handle openers.
#pragma once

#include "platform/scm/service.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

// The service names of an enumeration, in order.
inline QStringList names(const std::vector<platform::scm::EnumServiceStatus>& list) {
  QStringList out;
  for (const auto& e : list) out << e.serviceName;
  return out;
}

class ScmWorld : public ::testing::Test {
protected:
  void SetUp() override { fresh(); }

  // A new copy of the world (the old one closes first: one world is open at a time).
  void fresh() {
    world_.reset();
    world_ = test::worldFrom(QStringLiteral("scm-services.json"));
  }

  static platform::scm::ScManager manager(const char* machine = "", quint32 access = platform::scm::SC_MANAGER_ALL_ACCESS) {
    platform::scm::ScManager m;
    EXPECT_EQ(platform::scm::OpenSCManager(QString::fromLatin1(machine), QString(), access, m), platform::ERROR_SUCCESS) << machine;
    return m;
  }

  static platform::scm::ScService service(const char* name, quint32 access = platform::scm::SERVICE_ALL_ACCESS) {
    platform::scm::ScService s;
    EXPECT_EQ(platform::scm::OpenService(manager(), QString::fromLatin1(name), access, s), platform::ERROR_SUCCESS) << name;
    return s;
  }

  static quint32 state(const char* name) {
    platform::scm::ServiceStatus st;
    EXPECT_EQ(platform::scm::QueryServiceStatus(service(name), st), platform::ERROR_SUCCESS) << name;
    return st.currentState;
  }

  std::unique_ptr<test::World> world_;
};
