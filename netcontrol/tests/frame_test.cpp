/*
 * Covers what the members of the control have in common, and the parts around them. Methods that
 * are only stubs, boolean arguments, text conversion, failed calls and bad computer names are
 * tried against one sample world. The about box and the property page need a running Qt
 * application, which their tests create first. The remaining tests turn SIDs into account text and
 * write the class registration into the registry, read it back and remove it.
 */
#include "netcontrol/accounttext.h"
#include "netcontrol/aboutbox.h"
#include "netcontrol/lanbridge.h"
#include "netcontrol/registration.h"
#include "platform/com/classregistry.h"
#include "platform/security/lookup.h"
#include "platform/registry/regtools.h"
#include "platform/ui/script.h"

#include "testsupport/classregistry.h"
#include "testsupport/testsupport.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class Frame : public ::testing::Test {
protected:
  std::unique_ptr<test::World> world = test::worldFrom(QStringLiteral("lanbridge-frame.json"));
  CLanbridgeCtrl ctl;
};

}  // namespace

TEST_F(Frame, StubsAnswerWithoutTouchingTheirArguments) {
  QString list = QStringLiteral("kept");
  EXPECT_FALSE(ctl.RaiseAlert(QStringLiteral("src"), QStringLiteral("msg")));
  EXPECT_FALSE(ctl.GetAlertList(QStringLiteral("FS1"), list));
  EXPECT_FALSE(ctl.AddMessageAlias(QStringLiteral("FS1"), QStringLiteral("alias")));
  EXPECT_FALSE(ctl.DeleteMessageAlias(QStringLiteral("FS1"), QStringLiteral("alias")));
  QString user = QStringLiteral("as passed");
  // This stub differs from the others: it reports success, yet the user name is still exactly what
  // the caller passed in.
  EXPECT_TRUE(ctl.GetLoggedOnUser(QStringLiteral("FS1"), user));
  EXPECT_EQ(list, QStringLiteral("kept"));
  EXPECT_EQ(user, QStringLiteral("as passed"));
}

TEST_F(Frame, AnyNonzeroBooleanIsTrue) {
  // A test against 1 alone would treat -1, the usual automation TRUE, and 7 as false, and the
  // server would stay listed.
  for (qint32 truth : {1, -1, 7}) {
    ASSERT_TRUE(ctl.SetServerShowHide(QStringLiteral("FS1"), truth)) << truth;
    QString name;
    bool listed = false;
    for (bool more = ctl.EnumServers(QStringLiteral("CORP"), name, -1, 1); ; more = ctl.EnumServers(QStringLiteral("CORP"), name, -1, 0)) {
      // The name is checked before the loop may end, because the last server arrives with FALSE.
      // Testing the result first would miss FS1 in that place.
      listed = listed || name == QLatin1String("FS1");
      if (!more) break;
    }
    EXPECT_FALSE(listed) << truth;
    // The server is made visible again, so each value has to hide it anew and can't profit from
    // the round before.
    ASSERT_TRUE(ctl.SetServerShowHide(QStringLiteral("FS1"), 0));
  }
}

TEST_F(Frame, TextOutsideTheCodePageArrivesAsItsReplacement) {
  // Of these characters only the omega is missing from the code page. The accented e and the euro
  // sign survive, so the conversion replaces single characters and doesn't reject the text.
  ASSERT_TRUE(ctl.SetShareComment(QStringLiteral("FS1"), QStringLiteral("Apps"), QStringLiteral("Ω café €")));
  QString comment;
  ASSERT_TRUE(ctl.GetShareComment(QStringLiteral("FS1"), QStringLiteral("Apps"), comment));
  EXPECT_EQ(comment, QStringLiteral("? café €"));
}

TEST_F(Frame, FailuresLeaveOutputsAsPassed) {
  QString path = QStringLiteral("p"), comment = QStringLiteral("c");
  qint32 limit = 42, major = 1, minor = 2;
  // Four different failures are tried: a computer that is offline, a share that doesn't exist, the
  // computer LOCKDOWN and a name made of backslashes only. Callers may rely on their own defaults
  // staying in place in each case.
  EXPECT_FALSE(ctl.GetSharePath(QStringLiteral("OFFLINE"), QStringLiteral("Public"), path));
  EXPECT_FALSE(ctl.GetShareComment(QStringLiteral("FS1"), QStringLiteral("Nope"), comment));
  EXPECT_FALSE(ctl.GetShareUserLimit(QStringLiteral("LOCKDOWN"), QStringLiteral("Public"), limit));
  EXPECT_FALSE(ctl.GetOSVersion(QStringLiteral("\\\\"), major, minor));
  EXPECT_EQ(path, QStringLiteral("p"));
  EXPECT_EQ(comment, QStringLiteral("c"));
  EXPECT_EQ(limit, 42);
  EXPECT_EQ(major, 1);
  EXPECT_EQ(minor, 2);
}

TEST_F(Frame, BadComputerNamesAnswerFalse) {
  // The cases are backslashes with no name, a name of 300 characters, one with a backslash inside,
  // and a well-formed name that no computer has.
  const QString names[] = {QStringLiteral("\\\\"), QString(300, QLatin1Char('A')), QStringLiteral("\\\\A\\B"), QStringLiteral("NOSUCH")};
  for (const QString& name : names) {
    qint32 major = 0, minor = 0;
    EXPECT_FALSE(ctl.GetOSVersion(name, major, minor)) << name.left(20).toStdString();
    EXPECT_FALSE(ctl.DeleteShare(name, QStringLiteral("Public"))) << name.left(20).toStdString();
    // GetDCName returns its answer directly, so an empty text takes the place of FALSE.
    EXPECT_TRUE(ctl.GetDCName(name).isEmpty()) << name.left(20).toStdString();
  }
}

TEST_F(Frame, AboutBoxIsShownModally) {
  test::ensureApplication();
  ui::Script script;
  QString title, text;
  // The answer must be set up before AboutBox is called, since a modal dialog returns only when it
  // is closed. Title and version are copied inside the handler, while the box is at hand.
  script.dialog(QDialog::Accepted, [&](QDialog& box) {
    title = box.windowTitle();
    text = box.findChild<QLabel*>(QStringLiteral("lblVersion"))->text();
    EXPECT_TRUE(box.findChild<QPushButton*>(QStringLiteral("cmdOK"))->isDefault());
  });
  ctl.AboutBox();
  // The record shows a single dialog, run with exec and so modal.
  ASSERT_EQ(script.kinds(), QStringList({"exec"}));
  EXPECT_EQ(script.shown()[0].text, QStringLiteral("LanbridgeAboutBox"));
  EXPECT_EQ(title, QStringLiteral("About Lanbridge Control"));
  EXPECT_EQ(text, QStringLiteral("Lanbridge Control, Version 1.0"));
}

TEST_F(Frame, PropertyPageNamesTheControl) {
  test::ensureApplication();
  // The page is a widget, and Qt requires an application object before any widget is constructed;
  // hence the call above.
  CLanbridgePropPage page;
  EXPECT_EQ(page.windowTitle(), QStringLiteral("General"));
  EXPECT_TRUE(page.findChild<QLabel*>(QStringLiteral("lblNotice"))->text().startsWith(QLatin1String("Lanbridge Control")));
}

TEST_F(Frame, AccountTextFromSid) {
  security::AccountLookup alice;
  // The SID comes from a lookup by name, so the test goes from name to SID and back without
  // relying on a number in the sample world.
  ASSERT_EQ(security::LookupAccountName(QString(), QStringLiteral("CORP\\alice"), alice), ERROR_SUCCESS);
  EXPECT_EQ(lanbridge::AccountTextFromSid(QStringLiteral("\\\\FS1"), alice.sid), QStringLiteral("CORP\\alice"));
  // An empty optional means that no text could be found. That holds for a SID without an account,
  // and also for Everyone when the server asked is offline: a well-known SID is not answered
  // locally in its place.
  struct Case {
    const char* server;
    const char* sid;
    std::optional<QString> want;
  } cases[] = {
      {"", "S-1-1-0", QStringLiteral("Everyone")},
      {"", "S-1-5-32-544", QStringLiteral("BUILTIN\\Administrators")},
      {"", "S-1-5-18", QStringLiteral("NT AUTHORITY\\SYSTEM")},
      {"", "S-1-5-21-1-2-3-99999", std::nullopt},
      {"\\\\OFFLINE", "S-1-1-0", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto sid = security::Sid::parse(QString::fromLatin1(c.sid));
    ASSERT_TRUE(sid) << c.sid;
    EXPECT_EQ(lanbridge::AccountTextFromSid(QString::fromLatin1(c.server), *sid), c.want) << c.sid;
  }
}

TEST_F(Frame, RegistersAndUnregistersBothClasses) {
  namespace reg = platform::registry;
  // The keys of the control and its property page differ in a single digit, FA3 and FA4; the type
  // library has FA0.
  const QString ctlKey = QStringLiteral("CLSID\\{96359FA3-5610-46AB-BAF8-B6E5922CACD2}");
  const QString pageKey = QStringLiteral("CLSID\\{96359FA4-5610-46AB-BAF8-B6E5922CACD2}");
  // The path is only recorded under InprocServer32, as the check below shows; registration
  // succeeds for whatever location it is given.
  ASSERT_EQ(lanbridge::registerServer(QStringLiteral("/opt/corvana/lib/corvana/libLanbridge.so")), S_OK);
  EXPECT_EQ(test::classesRootText(ctlKey), QStringLiteral("Lanbridge Control"));
  EXPECT_EQ(test::classesRootText(ctlKey + QStringLiteral("\\InprocServer32")), QStringLiteral("/opt/corvana/lib/corvana/libLanbridge.so"));
  EXPECT_EQ(test::classesRootText(ctlKey + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel")), QStringLiteral("Apartment"));
  EXPECT_EQ(test::classesRootText(ctlKey + QStringLiteral("\\ProgID")), QStringLiteral("LANBRIDGE.LanbridgeCtrl.1"));
  EXPECT_EQ(test::classesRootText(ctlKey + QStringLiteral("\\TypeLib")), QStringLiteral("{96359FA0-5610-46AB-BAF8-B6E5922CACD2}"));
  EXPECT_EQ(test::classesRootText(ctlKey + QStringLiteral("\\Version")), QStringLiteral("1.0"));
  // Registry values are compared as text, so this number is expected in decimal digits.
  EXPECT_EQ(test::classesRootText(ctlKey + QStringLiteral("\\MiscStatus\\1")), QStringLiteral("132497"));
  EXPECT_EQ(test::classesRootText(QStringLiteral("TypeLib\\{96359FA0-5610-46AB-BAF8-B6E5922CACD2}\\1.0")), QStringLiteral("LANBRIDGELib"));
  EXPECT_EQ(test::classesRootText(pageKey), QStringLiteral("Lanbridge Property Page"));
  EXPECT_EQ(test::classesRootText(pageKey + QStringLiteral("\\ProgID")), QStringLiteral("LANBRIDGE.LanbridgePropPage.1"));
  QString clsid;
  // Beyond reading single keys, this resolves the ProgID the way a client would and must arrive at
  // the class of the page, not of the control.
  ASSERT_EQ(com::CLSIDFromProgID(QStringLiteral("LANBRIDGE.LanbridgePropPage.1"), clsid), S_OK);
  EXPECT_EQ(clsid, QStringLiteral("{96359FA4-5610-46AB-BAF8-B6E5922CACD2}"));

  ASSERT_EQ(lanbridge::unregisterServer(), S_OK);
  // Removal has to take away five keys: both classes, both ProgIDs and the type library. A ProgID
  // left behind would still point to a class that is gone.
  for (const QString& key : {ctlKey, pageKey, QStringLiteral("LANBRIDGE.LanbridgeCtrl.1"), QStringLiteral("LANBRIDGE.LanbridgePropPage.1"),
                             QStringLiteral("TypeLib\\{96359FA0-5610-46AB-BAF8-B6E5922CACD2}")})
    EXPECT_FALSE(reg::keyExists(reg::HKEY_CLASSES_ROOT, key)) << key.toStdString();
}

TEST_F(Frame, RegistrationFailsAsAClassWithoutAPath) {
  // Without a module path there is nothing to enter as the server of the class, so registration
  // reports the standard self-registration error for classes and not a general failure.
  EXPECT_EQ(lanbridge::registerServer(QString()), SELFREG_E_CLASS);
}
