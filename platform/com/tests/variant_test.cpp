/*
 * Checks the conversion rules of coerce with a table of inputs, target types and expected
 * outcomes, then the sorting of values and types into kinds. No objects or servers are needed.
 */
#include "platform/com/variant.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::com;

TEST(Coerce, ConvertsAsLateBoundAutomation) {
  // One conversion. The out column counts only in rows that want S_OK; in the others it is a
  // placeholder that is not compared. Rows worth knowing: true becomes -1 as an integer, an empty
  // value becomes 0, and null is refused as a number or text but passes unchanged into a QVariant.
  struct Case {
    QVariant in;
    QMetaType to;
    HRESULT want;
    QVariant out;
  } cases[] = {
      {QStringLiteral(" 42 "), QMetaType::fromType<qint32>(), S_OK, QVariant(qint32(42))},
      {QStringLiteral("2.5"), QMetaType::fromType<qint32>(), S_OK, QVariant(qint32(2))},    // halves to even
      {QStringLiteral("3.5"), QMetaType::fromType<qint16>(), S_OK, QVariant::fromValue(qint16(4))},
      {QStringLiteral("abc"), QMetaType::fromType<qint32>(), DISP_E_TYPEMISMATCH, QVariant()},
      {QVariant(qint32(40000)), QMetaType::fromType<qint16>(), DISP_E_OVERFLOW, QVariant()},
      {QVariant(qint32(-32768)), QMetaType::fromType<qint16>(), S_OK, QVariant::fromValue(qint16(-32768))},
      {QVariant(1e12), QMetaType::fromType<qint32>(), DISP_E_OVERFLOW, QVariant()},
      {QVariant(true), QMetaType::fromType<qint32>(), S_OK, QVariant(qint32(-1))},
      {QVariant(), QMetaType::fromType<qint32>(), S_OK, QVariant(qint32(0))},
      {null(), QMetaType::fromType<qint32>(), DISP_E_TYPEMISMATCH, QVariant()},
      {null(), QMetaType::fromType<QString>(), DISP_E_TYPEMISMATCH, QVariant()},
      {null(), QMetaType::fromType<QVariant>(), S_OK, null()},
      {QVariant(qint32(7)), QMetaType::fromType<QString>(), S_OK, QVariant(QStringLiteral("7"))},
      {QVariant(false), QMetaType::fromType<QString>(), S_OK, QVariant(QStringLiteral("False"))},
      {QVariant(0.1), QMetaType::fromType<QString>(), S_OK, QVariant(QStringLiteral("0.1"))},
      {QStringLiteral("TRUE"), QMetaType::fromType<bool>(), S_OK, QVariant(true)},
      {QStringLiteral("0"), QMetaType::fromType<bool>(), S_OK, QVariant(false)},
      {QStringLiteral("yes"), QMetaType::fromType<bool>(), DISP_E_TYPEMISMATCH, QVariant()},
      {QVariant(qint32(3)), QMetaType::fromType<double>(), S_OK, QVariant(3.0)},
      {QStringLiteral("x"), QMetaType::fromType<QByteArray>(), DISP_E_TYPEMISMATCH, QVariant()},
      {QStringLiteral("2024-05-01T10:00:00Z"), QMetaType::fromType<QDateTime>(), S_OK,
       QVariant(QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC))},
      {QStringLiteral("soon"), QMetaType::fromType<QDateTime>(), DISP_E_TYPEMISMATCH, QVariant()},
  };
  for (const Case& c : cases) {
    QVariant out;
    const std::string what = c.in.toString().toStdString() + " -> " + c.to.name();
    // The status is asserted first, because out has no meaning after a failed conversion.
    ASSERT_EQ(coerce(c.in, c.to, out), c.want) << what;
    if (c.want != S_OK) continue;
    // Equality alone would accept a number of another width, so the type is checked as well: "3.5"
    // must arrive as a qint16 holding 4.
    EXPECT_EQ(out.metaType(), c.out.metaType()) << what;
    EXPECT_EQ(out, c.out) << what;
  }
}

// Empty and null are separate kinds: an invalid QVariant is Empty and not null, while null() is
// Null. The last line asks about a type alone, without a value.
TEST(Kind, NamesEveryModelType) {
  EXPECT_EQ(kindOf(QVariant()), Kind::Empty);
  EXPECT_EQ(kindOf(null()), Kind::Null);
  EXPECT_TRUE(isNull(null()));
  EXPECT_FALSE(isNull(QVariant()));
  EXPECT_EQ(kindOf(QVariant::fromValue(qint16(1))), Kind::Integer);
  EXPECT_EQ(kindOf(QVariant(QVariantList{})), Kind::List);
  EXPECT_EQ(kindOf(QMetaType::fromType<QObject*>()), Kind::Object);
}
