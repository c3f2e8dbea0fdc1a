// The toolbar and File-menu dispatch: domain buttons by caption, the view's
// procedure and submenu, and the synchronization rule.
#include "console/toolbar-state/adjusttoolbar.h"
#include "console/toolbar-state/toolbarbuttons.h"

#include <gtest/gtest.h>

using namespace toolbar;

namespace {

// A toolbar with its submenus; the tests make a new one for each case so that no state carries
// over. on() asks for visible and enabled together, so a button that is enabled but hidden does
// not count as on.
struct Toolbar {
  ToolbarState buttons;
  FileSubmenuState menus;
  void adjust(const AdjustInputs& in) { AdjustToolbar(buttons, menus, in); }
  bool on(const char* key) const {
    const ButtonState s = buttons.button(QString::fromLatin1(key));
    return s.visible && s.enabled;
  }
};

// The defaults are hide mode and a category other than BDCs, which keeps the BDC synchronization
// buttons out of cases that are not about them.
AdjustInputs inputs(int view, const char* caption, int domainType, const char* category = "User Accounts", bool hide = true) {
  AdjustInputs in;
  in.hideInactiveButtons = hide;
  in.viewType = view;
  in.domainCaption = QString::fromLatin1(caption);
  in.consoleDomainType = domainType;
  in.categoryText = QString::fromLatin1(category);
  // Single-computer mode is derived from the caption, so a case cannot set the two in conflict.
  in.singleComputerMode = QLatin1String(caption) == QLatin1String("Computer:");
  return in;
}

}  // namespace

// The lower-case "workgroup:" expects true because the comparison is exact: another spelling
// counts as a caption other than the workgroup's.
TEST(AdjustToolbar, DomainButtonsFollowTheCaptionExactly) {
  struct Case { const char* caption; bool on; } cases[] = {
      {"Workgroup:", false}, {"Domain:", true}, {"Computer:", true}, {"workgroup:", true}};
  for (const Case& c : cases) {
    Toolbar t;
    t.adjust(inputs(1, c.caption, 1));
    EXPECT_EQ(t.on("domain"), c.on) << c.caption;
    EXPECT_EQ(t.on("audit"), c.on) << c.caption;
  }
}

TEST(AdjustToolbar, EachViewEnablesItsOwnFileSubmenuOnly) {
  // Views 4 and 8 share a submenu, so the nine views cover eight names. Going through all the
  // submenus below checks that the others are off as well as that the right one is on.
  const std::map<int, QString> own{{1, "mnuFileUserOps"},        {2, "mnuFileGroupOps"},       {4, "mnuFileComputerOps"},
                                   {8, "mnuFileComputerOps"},    {16, "mnuFileComputerAccOps"}, {32, "mnuFileContactOps"},
                                   {64, "mnuFileShareOps"},      {128, "mnuFilePrinterOps"},   {256, "mnuFileOrgUnitOps"}};
  for (const auto& [view, name] : own) {
    Toolbar t;
    t.adjust(inputs(view, "Domain:", 2));
    for (const FileSubmenuDef& m : fileSubmenus())
      EXPECT_EQ(t.menus.enabled(QString::fromLatin1(m.name)), QString::fromLatin1(m.name) == name) << view << " " << m.name;
  }
}

TEST(AdjustToolbar, AViewOutsideTheNineTouchesOnlyDomainAndSyncButtons) {
  Toolbar t;
  // These two are switched off by hand, while connect and mnuFileGroupOps keep their initial
  // enabled state. A pass that wrongly applied a view's table or submenus could then show up in
  // either direction.
  t.buttons.setEnabled(QStringLiteral("adduser"), false);
  t.menus.setEnabled(QStringLiteral("mnuFileUserOps"), false);
  t.adjust(inputs(0, "Workgroup:", 0));
  EXPECT_FALSE(t.buttons.button(QStringLiteral("adduser")).enabled);
  EXPECT_TRUE(t.buttons.button(QStringLiteral("connect")).enabled);
  EXPECT_FALSE(t.menus.enabled(QStringLiteral("mnuFileUserOps")));
  EXPECT_TRUE(t.menus.enabled(QStringLiteral("mnuFileGroupOps")));
  EXPECT_FALSE(t.on("domain"));
}

TEST(AdjustToolbar, SynchronizationRule) {
  // With "Domain:", type 1 and BDCs, the caption turns on fullpdcsync and the category turns on
  // both BDC buttons; with type 3 neither rule applies, whatever the caption and category.
  struct Case { int view; const char* caption; int type; const char* category; bool pdc, bdc; } cases[] = {
      {1, "Domain:", 1, "User Accounts", true, false},
      {1, "Domain:", 2, "User Accounts", true, false},
      {1, "Domain:", 3, "User Accounts", false, false},
      {4, "Domain:", 1, "BDCs", true, true},
      {4, "Domain:", 3, "BDCs", false, false},
      {4, "Domain:", 1, "bdcs", true, false},
      {4, "Workgroup:", 0, "BDCs", false, true},   // only fullpdcsync depends on the caption
      {1, "Computer:", 1, "User Accounts", false, false},
      {8, "Domain:", 2, "All Computers", true, false},
  };
  for (const Case& c : cases) {
    for (bool hide : {true, false}) {
      Toolbar t;
      // A dim pass sets no visibility, so only a hide-mode pass with the same inputs can bring
      // about the visibility checked at the end of the loop.
      if (!hide) t.adjust(inputs(c.view, c.caption, c.type, c.category, true));  // hidden first: dim must not show them
      t.adjust(inputs(c.view, c.caption, c.type, c.category, hide));
      const auto enabled = [&](const char* k) { return t.buttons.button(QString::fromLatin1(k)).enabled; };
      EXPECT_EQ(enabled("fullpdcsync"), c.pdc) << c.caption << c.category << hide;
      EXPECT_EQ(enabled("fullbdcsync"), c.bdc) << c.caption << c.category << hide;
      EXPECT_EQ(enabled("partialbdcsync"), c.bdc) << c.caption << c.category << hide;
      // Dim mode keeps the visibility the hide-mode pass before it left.
      EXPECT_EQ(t.buttons.button(QStringLiteral("fullpdcsync")).visible, c.pdc);
    }
  }
}

TEST(AdjustToolbar, DimModeNeverChangesVisibilityAndShowAllBringsEveryButtonBack) {
  Toolbar t;
  t.adjust(inputs(1, "Workgroup:", 0));
  EXPECT_FALSE(t.buttons.button(QStringLiteral("connect")).visible);
  std::map<QString, bool> visible;
  for (const ButtonDef& b : buttons()) visible[QString::fromLatin1(b.key)] = t.buttons.button(QString::fromLatin1(b.key)).visible;
  // This pass enables domain, which the "Workgroup:" pass above hid, so a dim pass that also
  // showed what it enables would fail here.
  t.adjust(inputs(4, "Domain:", 1, "BDCs", false));
  for (const ButtonDef& b : buttons()) EXPECT_EQ(t.buttons.button(QString::fromLatin1(b.key)).visible, visible[QString::fromLatin1(b.key)]) << b.key;
  // Switching the preference to dimming: every button shown first, then the pass.
  t.buttons.showAll();
  t.adjust(inputs(4, "Domain:", 1, "BDCs", false));
  for (const ButtonDef& b : buttons()) EXPECT_TRUE(t.buttons.button(QString::fromLatin1(b.key)).visible) << b.key;
  // Being shown is not being enabled: after showAll() the table of view 4 still decides, with
  // reboot on and adduser dimmed.
  EXPECT_TRUE(t.buttons.button(QStringLiteral("reboot")).enabled);
  EXPECT_FALSE(t.buttons.button(QStringLiteral("adduser")).enabled);
}
