// The LSA tests' world and a policy opener.
#pragma once

#include "platform/lsa/policy.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

class LsaWorld : public ::testing::Test {
protected:
  // gtest builds a new fixture for each test, so changes made by one test do not reach the next.
  void SetUp() override { world_ = test::worldFrom(QStringLiteral("lsa-policy.json")); }

  static platform::lsa::Policy open(const char* server, quint32 access) {
    platform::lsa::Policy p;
    // EXPECT is used because ASSERT needs a void function; after a failure the returned policy is
    // null.
    EXPECT_EQ(platform::lsa::LsaOpenPolicy(QString::fromLatin1(server), access, p), platform::STATUS_SUCCESS) << server;
    return p;
  }

  static platform::security::Sid sid(const char* text) { return *platform::security::Sid::parse(QString::fromLatin1(text)); }

  std::unique_ptr<test::World> world_;
};
