/*
 * Calls a CComTestObject directly through invoke, getProperty and putProperty, without a class
 * registry lookup or a plug-in module. The fixture declares the class's number table before each
 * test, and each test then makes its own objects on the stack, so captions and cursors do not
 * carry over. Checks cover the error number, the result and what the call left in the argument
 * list.
 */
#include "platform/com/tests/comfixture.h"
#include "platform/com/tests/testobject.h"

#include "platform/com/dispatcher.h"
#include "platform/com/dispatchtable.h"
#include "platform/com/error.h"
#include "platform/com/variant.h"

#include <gtest/gtest.h>

#include <optional>

using namespace platform;
using namespace platform::com;

namespace {

// What one call left behind. After an error, number holds its code and result stays invalid, so a
// table row can expect {} there.
struct Outcome {
  HRESULT number = S_OK;
  QVariant result;
  QVariantList args;
};

// Works on its own copy of the arguments, into which invoke writes the by-reference outputs. The
// copy is stored after the try block, so a failed call's arguments can be examined too.
Outcome call(QObject* o, const Member& m, QVariantList args) {
  Outcome out;
  try {
    out.result = invoke(o, m, args);
  } catch (const Error& e) {
    out.number = e.number;
  }
  out.args = args;
  return out;
}

// An uninitialised variable. Passed by reference it takes the parameter's type on return, so the
// parts argument of Split comes back as a qint16.
const QVariant kEmpty;

// The test class is made here rather than by its module: its table is
// declared as any program that links a class declares it.
class Dispatcher : public ::testing::Test {
protected:
  void SetUp() override {
    const ClassDispatch tables[] = {{&CComTestObject::staticMetaObject, testDispatchTable()}};
    declareDispatchTables(tables);
  }
};

}  // namespace

TEST_F(Dispatcher, CallsByNameAndByDispidWithByReferenceOutputs) {
  CComTestObject o;
  // One call and everything expected of it. In the rows that expect an error, argsAfter equals
  // args, because a refused call must leave the caller's variables as they were.
  struct Case {
    const char* what;
    Member member;
    QVariantList args;
    HRESULT want;
    QVariant result;
    QVariantList argsAfter;
  } cases[] = {
      {"by name", "Split", {QStringLiteral("Jane Q Doe"), QString(), QString(), QVariant::fromValue(qint16(0))}, S_OK, true,
       {QStringLiteral("Jane Q Doe"), QStringLiteral("Jane"), QStringLiteral("Doe"), QVariant::fromValue(qint16(3))}},
      {"by DISPID into empty variables", 1, {QStringLiteral("Solo"), kEmpty, kEmpty, kEmpty}, S_OK, true,
       {QStringLiteral("Solo"), QStringLiteral("Solo"), QStringLiteral("Solo"), QVariant::fromValue(qint16(1))}},
      {"name in other case", "sPLIT", {QStringLiteral("a b"), kEmpty, kEmpty, kEmpty}, S_OK, true,
       {QStringLiteral("a b"), QStringLiteral("a"), QStringLiteral("b"), QVariant::fromValue(qint16(2))}},
      {"integer by reference into qint16&", "Split", {QStringLiteral("a"), kEmpty, kEmpty, QVariant(qint32(9))}, S_OK, true,
       {QStringLiteral("a"), QStringLiteral("a"), QStringLiteral("a"), QVariant::fromValue(qint16(1))}},
      {"by-value argument coerced", "Split", {qint32(12), kEmpty, kEmpty, kEmpty}, S_OK, true,
       {qint32(12), QStringLiteral("12"), QStringLiteral("12"), QVariant::fromValue(qint16(1))}},
      {"number where text is by reference", "Split", {QStringLiteral("a b"), qint32(5), kEmpty, kEmpty}, DISP_E_TYPEMISMATCH, {},
       {QStringLiteral("a b"), qint32(5), kEmpty, kEmpty}},
      {"text where an integer is by reference", "Split", {QStringLiteral("a b"), kEmpty, kEmpty, QStringLiteral("2")},
       DISP_E_TYPEMISMATCH, {}, {QStringLiteral("a b"), kEmpty, kEmpty, QStringLiteral("2")}},
      {"too few arguments", "Split", {QStringLiteral("a")}, DISP_E_BADPARAMCOUNT, {}, {QStringLiteral("a")}},
      {"unknown name", "Splat", {}, DISP_E_UNKNOWNNAME, {}, {}},
      {"unknown DISPID", 99, {}, DISP_E_MEMBERNOTFOUND, {}, {}},
      {"DISPID of a member the class lacks", 5, {}, DISP_E_MEMBERNOTFOUND, {}, {}},
      {"property through call", "Count", {}, S_OK, qint32(3), {}},
      {"property given arguments", "Count", {qint32(1)}, DISP_E_BADPARAMCOUNT, {}, {qint32(1)}},
      {"the member's own error", -552, {}, E_ACCESSDENIED, {}, {}},
  };
  for (const Case& c : cases) {
    const Outcome got = call(&o, c.member, c.args);
    EXPECT_EQ(got.number, c.want) << c.what;
    EXPECT_EQ(got.result, c.result) << c.what;
    // A length mismatch has to stop the test here, since the loop below indexes both lists.
    ASSERT_EQ(got.args.size(), c.argsAfter.size()) << c.what;
    for (qsizetype i = 0; i < got.args.size(); ++i) {
      EXPECT_EQ(got.args[i], c.argsAfter[i]) << c.what << " argument " << i;
      // QVariant compares numbers of different types by value, so qint32(3) equals qint16(3). The
      // type needs its own check to show that an output has the parameter's type.
      EXPECT_EQ(got.args[i].metaType(), c.argsAfter[i].metaType()) << c.what << " argument " << i;
    }
  }
}

TEST_F(Dispatcher, PassesTwelveArgumentsInOrder) {
  CComTestObject o;
  // Every value differs, so a swapped pair would show in the joined text. The text "3" goes to a
  // qint16 parameter and must be coerced on the way.
  QVariantList args{QStringLiteral("a"), qint32(2), QStringLiteral("3"), true, 5.5, QStringLiteral("f"),
                    qint32(7), qint32(8), qint32(9), qint32(10), qint32(11), QString()};
  EXPECT_EQ(invoke(&o, 2, args), QVariant(true));
  EXPECT_EQ(args[11], QVariant(QStringLiteral("a|2|3|T|5.5|f|7|8|9|10|11")));
  args[2] = qint32(70000);   // does not fit the qint16 parameter: refused, not truncated
  // Clears the output of the first call. Otherwise the last check could not tell whether the
  // refused call had run the method.
  args[11] = QString();
  EXPECT_EQ(comtest::raised([&] { invoke(&o, "Twelve", args); }), DISP_E_OVERFLOW);
  EXPECT_EQ(args[11], QVariant(QString()));
}

TEST_F(Dispatcher, ReadsAndWritesProperties) {
  CComTestObject o;
  putProperty(&o, "caption", QStringLiteral("Hello"));
  EXPECT_EQ(getProperty(&o, "Caption"), QVariant(QStringLiteral("Hello")));
  EXPECT_EQ(getProperty(&o, 3), QVariant(QStringLiteral("Hello")));
  // The property is a text, so the number 5 is coerced and stored as "5".
  putProperty(&o, "Caption", qint32(5));
  EXPECT_EQ(o.caption(), QStringLiteral("5"));
  // Count exists but has no setter, which is reported as member not found. A name the class does
  // not have at all gives unknown name instead.
  EXPECT_EQ(comtest::raised([&] { putProperty(&o, "Count", qint32(4)); }), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(comtest::raised([&] { putProperty(&o, "Nothing", qint32(4)); }), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(comtest::raised([&] { putProperty(&o, "Caption", null()); }), DISP_E_TYPEMISMATCH);
  // A method without parameters answers a property read.
  EXPECT_EQ(getProperty(&o, "Recall").metaType(), QMetaType::fromType<QString>());
}

TEST_F(Dispatcher, BindsNumbersThroughTheNearestDeclaredClass) {
  CComTestServer derived;   // no table of its own: its base's serves
  QVariantList args{QStringLiteral("a b"), kEmpty, kEmpty, kEmpty};
  EXPECT_EQ(call(&derived, 1, args).result, QVariant(true));
  QObject undeclared;       // no table anywhere: no member has a number
  EXPECT_EQ(call(&undeclared, 1, {}).number, DISP_E_MEMBERNOTFOUND);
  // Names are looked up in the Qt meta-object and need no table, so QObject's own objectName
  // property answers even here.
  EXPECT_EQ(call(&undeclared, "objectName", {}).number, S_OK);
}
