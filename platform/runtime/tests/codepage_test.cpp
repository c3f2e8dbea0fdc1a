/*
 * Checks the conversions between UTF-16 and the ANSI code page, and from UTF-16 to UTF-8. Tables
 * of characters and expected bytes cover mapped, undefined and unmappable characters, and
 * surrogate halves. The expected ANSI bytes hold for code page 1252, which the tests rely on being
 * in use and leave in place.
 */
#include "platform/runtime/codepage.h"

#include <gtest/gtest.h>

namespace rt = platform::runtime;

namespace {

TEST(CodePage, Windows1252Specials) {
  // Stops the test at once under another code page, where the table would not hold.
  ASSERT_EQ(rt::ansiCodePage(), 1252);
  const std::pair<char16_t, uchar> cases[] = {
      {u'A', 0x41},    {0x20AC, 0x80}, {0x201A, 0x82}, {0x0192, 0x83}, {0x2026, 0x85}, {0x02C6, 0x88},
      {0x0160, 0x8A},  {0x017D, 0x8E}, {0x2018, 0x91}, {0x201D, 0x94}, {0x2014, 0x97}, {0x2122, 0x99},
      {0x0178, 0x9F},  {0x00A0, 0xA0}, {0x00E9, 0xE9}, {0x00FF, 0xFF},
      // undefined in the code page: the control character of the same value
      {0x0081, 0x81},  {0x008D, 0x8D}, {0x008F, 0x8F}, {0x0090, 0x90}, {0x009D, 0x9D},
  };
  for (const auto& [ch, byte] : cases) {
    const QString text(QChar{ch});
    EXPECT_EQ(rt::toAnsi(text), QByteArray(1, char(byte))) << int(ch);
    EXPECT_EQ(rt::fromAnsi(QByteArray(1, char(byte))), text) << int(byte);
  }
}

TEST(CodePage, EveryByteSurvivesTheRoundTrip) {
  QByteArray all;
  for (int b = 0; b < 256; ++b) all += char(b);
  // Holds for the undefined bytes too, as each maps to the control character of its own value and
  // back.
  EXPECT_EQ(rt::toAnsi(rt::fromAnsi(all)), all);
}

TEST(CodePage, UnmappableCharactersBecomeQuestionMarks) {
  // The first literal is split before "5" because a hex escape takes every hex digit after it:
  // \x805 would be one escape.
  const std::pair<QString, const char*> cases[] = {
      {QStringLiteral(u"caf\u00e9 \u20ac5"), "caf\xe9 \x80" "5"},
      {QStringLiteral(u"\u03a9mega"), "?mega"},                  // Greek capital omega
      {QStringLiteral(u"\u0080"), "?"},                           // C1 control 0x80 is not the euro
      {QStringLiteral(u"a\U0001F600b"), "a?b"},                   // one '?' for a surrogate pair
      {QString(QChar(0xD800)) + QLatin1Char('x'), "?x"},           // a lone surrogate
  };
  for (const auto& [text, bytes] : cases) EXPECT_EQ(rt::toAnsi(text), QByteArray(bytes)) << text.toStdString();
  EXPECT_EQ(rt::roundTripAnsi(QStringLiteral(u"\u0141\u00f3d\u017a")), QStringLiteral(u"?\u00f3d?"));
}

TEST(CodePage, UnknownCodePagesAreRefused) {
  EXPECT_FALSE(rt::setAnsiCodePage(65001));
  EXPECT_EQ(rt::ansiCodePage(), 1252);
  EXPECT_TRUE(rt::setAnsiCodePage(1252));
}

TEST(Utf8, AppendsUtf16AsUtf8) {
  const std::pair<std::u16string, const char*> cases[] = {
      {u"", ""},
      {u"plain ASCII\r\n", "plain ASCII\r\n"},
      {u"caf\u00e9 \u20ac \u0800\uFFFF", "caf\xc3\xa9 \xe2\x82\xac \xe0\xa0\x80\xef\xbf\xbf"},
      {u"a\U0001F600b", "a\xf0\x9f\x98\x80" "b"},                                // a surrogate pair
      {u"a\xD800" u"b\xDC00" u"c", "a\xef\xbf\xbd" "b\xef\xbf\xbd" "c"},          // lone halves
      {u"\xDC00\xD800", "\xef\xbf\xbd\xef\xbf\xbd"},                            // in the wrong order
      {u"end\xD800", "end\xef\xbf\xbd"},                                          // half a pair at the very end
  };
  for (const auto& [text, utf8] : cases) {
    // Text already in place shows that appendUtf8() adds to the string and does not overwrite it.
    std::string out = "before:";
    rt::appendUtf8(out, text);
    EXPECT_EQ(out, std::string("before:") + utf8) << utf8;
  }
  std::string nul;
  rt::appendUtf8(nul, std::u16string(1, u'\0') + u"x");
  // The length 2 is given because a plain C string would end at the NUL.
  EXPECT_EQ(nul, std::string("\0x", 2));
}

TEST(CodePage, AnsiBytesAsUtf16) {
  EXPECT_EQ(rt::ansiToUtf16("a\x80\xe9\x81"), std::u16string(u"a\u20ac\u00e9\u0081"));
  EXPECT_EQ(rt::ansiToUtf16(""), std::u16string());
}

}  // namespace
