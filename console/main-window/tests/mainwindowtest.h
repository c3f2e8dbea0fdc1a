// A main window on a small world for the tests of this folder: the world, a
// fresh console context whose Lanbridge control is the control itself, and
// the window that context loads.
#pragma once

#include "console/core/consolecontext.h"
#include "console/main-window/frmmain.h"
#include "console/main-window/tests/mainwindowpeer.h"

#include "console/main-window/mainwindow.h"
#include "console/main-window/tests/windowsteps.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

// One NT 4 domain with its controller and one user: enough for the surface.
inline constexpr char kOneNt4DomainWorld[] = R"({
  "local": { "computer": "ADMIN01", "domain": "LEGACY" },
  "domains": [ { "netbios": "LEGACY", "kind": "nt4", "controllers": ["NTPDC"], "accounts": [ { "name": "alice" } ] } ],
  "computers": [ { "name": "NTPDC", "os": "4.0", "domain": "LEGACY", "roles": ["nt", "pdc"] } ]
})";

// A world of one native directory domain, CORP (corp.test, DC=corp,DC=test,
// controller DC1), whose directory holds the entries given (JSON objects,
// comma separated), with more computers after DC1 when given.
std::string corpDirectoryWorld(const char* directoryEntries, const char* moreComputers = "");

class MainWindowTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ensureApplication(); }
  // The settings tests usually change before the window loads.
  virtual void configure(Settings& settings) { settings.VerifyIP = false; }

  // Builds the world and the context; the window loads on first use.
  void open(const char* fixture);
  void TearDown() override;
  // Ends the context with its window and makes a fresh one on the same
  // world, as the console's next start does.
  void restart();

  ConsoleContext& context() { return *context_; }
  frmMain& window() { return MainWindow(); }
  // Chooses a domain entry (by its text before " (") and then a category, as the user does.
  void chooseDomain(const QString& name) { test::chooseDomain(window(), name); }
  void chooseCategory(const QString& text) { test::chooseCategory(window(), text); }
  // Makes the domain current as choosing it does, the chooser holding it alone.
  void useDomain(const QString& name, qint32 domainType, const QString& dn) {
    test::useDomain(context(), name, domainType, dn);
  }
  // Opens a corpDirectoryWorld with the directory query provider registered
  // and CORP current, on a Windows 2000 host that asks the directory-services
  // component for a domain's names; the window exactly as wide as the list's
  // fixed column widths allow.
  void openCorpDirectory(const std::string& world);
  // The same on the world open now (after a restart).
  void useCorpDirectory();
  // The listed items' texts, in list order.
  QStringList texts();
  // The first listed item of that text, or nullptr.
  const ListItem* listed(const QString& text) { return test::listed(window(), text); }
  QString panel(int n);
  // Whether the directory or the network has an object at this ADsPath.
  static bool exists(const QString& path);

private:
  std::unique_ptr<World> world_;
  std::unique_ptr<ConsoleContext> context_;
};

}  // namespace test
