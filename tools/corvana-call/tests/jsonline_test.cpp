// The call lines are written straight as bytes: each value must read exactly
// as Qt's own compact JSON writes it, which the lines were first made with.
#include "tools/corvana-call/jsonline.h"

#include "platform/com/variant.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Qt's compact text of one JSON value.
QByteArray qtText(const QJsonValue& v) {
  // A QJsonDocument holds an array or an object, not a bare value, so the value is wrapped in an
  // array and the brackets are cut off again: [4.5] gives 4.5.
  const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
  return wrapped.mid(1, wrapped.size() - 2);
}

QByteArray written(const QVariant& v) {
  QByteArray out;
  corvana_call::appendJson(out, v);
  return out;
}

}  // namespace

TEST(JsonLine, TextReadsAsQtWritesIt) {
  QString every;
  // All 128 ASCII characters in one text, so the control characters, NUL included, are compared
  // along with the quote and the backslash.
  for (char16_t c = 0; c < 0x80; ++c) every += QChar(c);
  // The texts with 0xD800, 0xDBFF and 0xDC00 hold surrogates without a partner or in the wrong
  // order, which have no UTF-8 form of their own; Qt's output decides what they become.
  const QString texts[] = {
      QString(), QStringLiteral("plain"), every, QStringLiteral("a \"quoted\" \\ path\\"), QStringLiteral("Zoë, Łódź, 東京"),
      QString::fromUtf16(u"\U0001F600 smile"), QString(QChar(0xD800)) + QStringLiteral("lone"),
      QStringLiteral("end") + QChar(0xDBFF), QString(QChar(0xDC00)) + QChar(0xD800), QStringLiteral("\u2028\u2029\u007f\u0080"),
  };
  for (const QString& t : texts) EXPECT_EQ(written(t), qtText(t)) << t.toStdString();
}

TEST(JsonLine, NumbersReadAsQtWritesThem) {
  // Infinity and NaN have no JSON number, and 9007199254740992 is 2^53, past which a double no
  // longer holds every integer.
  const double doubles[] = {0.0, -0.0, 4.5, -1.25, 0.1, 1.0 / 3, 1e21, 1e-7, 123456789.0, 9007199254740991.0, 9007199254740992.0,
                            1e300, -2.5e-300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()};
  for (const double d : doubles) EXPECT_EQ(written(d), qtText(d)) << d;
  // The largest qint64, 9223372036854775807, would turn into 9223372036854775808 on a way through
  // double.
  const qint64 integers[] = {0, -1, 2147483647, -2147483648LL, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()};
  for (const qint64 n : integers) EXPECT_EQ(written(QVariant(n)), qtText(QJsonValue(n))) << n;
  // QVariant keeps qint32 and qint16 as types apart from qint64, so they are tried separately.
  EXPECT_EQ(written(QVariant(qint32(-7))), "-7");
  EXPECT_EQ(written(QVariant(qint16(12))), "12");
}

TEST(JsonLine, OtherValues) {
  // The 89 milliseconds must be padded to three digits and UTC marked: 2026-03-04T05:06:07.089Z.
  const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC);
  const struct {
    QVariant value;
    QByteArray text;
  } cases[] = {
      {QVariant(), "null"},
      {platform::com::null(), "null"},
      {true, "true"},
      {false, "false"},
      {QByteArray("\xff\x00\x80", 3), "\"ff0080\""},
      {QByteArray(), "\"\""},
      {when, qtText(when.toString(Qt::ISODateWithMs))},
      {QVariantList{QStringLiteral("a"), 1, QVariantList{true, QVariant()}}, "[\"a\",1,[true,null]]"},
      {QVariantList{}, "[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(written(c.value), c.text) << c.text.toStdString();
}

TEST(JsonLine, OneLinePerCall) {
  QByteArray out;
  corvana_call::appendJsonLine(out, 3, {QStringLiteral("x"), 2}, std::nullopt);
  // A result of 3 is passed along with the error and must still print as null; the line is added
  // after the first one in out.
  corvana_call::appendJsonLine(out, 3, {}, platform::com::Error::with(platform::HRESULT(0x80020006), QStringLiteral("Unknown \"name\"")));
  EXPECT_EQ(out, "{\"result\": 3, \"byref\": [\"x\", 2], \"error\": null}\n"
                 "{\"result\": null, \"byref\": [], \"error\": {\"number\": -2147352570, \"description\": \"Unknown \\\"name\\\"\"}}\n");
}
