// A small world with the test classes registered: the in-process one through
// its module, the local server through its own --regserver.
#pragma once

#include "testsupport/testsupport.h"

#include "platform/com/error.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <functional>
#include <ostream>
#include <memory>

namespace comtest {

inline constexpr char kInprocProgId[] = "CorvanaTest.Inproc.1";
inline constexpr char kServerProgId[] = "CorvanaTest.Server.1";

class ComWorld : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  std::unique_ptr<test::World> world_;
};

// The error number fn raises, or S_OK when it raises none.
platform::HRESULT raised(const std::function<void()>& fn);

}  // namespace comtest

// Readable values in test failures.
inline void PrintTo(const QVariant& v, std::ostream* os) {
  *os << (v.isValid() ? v.typeName() : "Empty") << "(" << v.toString().toStdString() << ")";
}
