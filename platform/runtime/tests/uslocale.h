// Tests of locale texts run in en-US, whatever the machine's locale, and put
// it back when a test switched to another.
#pragma once

#include "platform/runtime/locale.h"

#include <gtest/gtest.h>

class UsLocale : public ::testing::Test {
protected:
  void SetUp() override { platform::runtime::setLocale(QStringLiteral("en-US")); }
  void TearDown() override { platform::runtime::setLocale(QStringLiteral("en-US")); }
};
